#pragma once
// The read-only preview of one of today's tasks in the runner panel's detail
// area: its status and progress, planned time, title, virtual human, publish
// accounts, the result of its last run and its execution log. Its only action
// is closing, which clears the controller's previewed task.
#include "scheduled_tasks/models/scheduled_task.h"
#include "scheduled_tasks/views/task_view_sources.h"

#include "records/json_fwd.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace mofan {

class GeneralText;
class MarkdownView;
class TapArea;
class TaskRunnerController;

// The account's platform key in words ("wechat" -> "微信"); a key the table
// does not hold, the empty one included, is shown as it is.
QString platformLabelOf(const QString& platformKey);

// The colours of a log line, by the first of its words that matches: failure,
// warning, success, else grey text on a blue-grey badge.
struct TaskLogLineColors {
    QColor text;
    QColor badge;
    bool operator==(const TaskLogLineColors&) const = default;
};
TaskLogLineColors logLineColor(const QString& line);

// The bar's value: 1 for a completed task, else the progress clamped to 0..1.
double previewProgressValue(const ScheduledTask& task);
// The value in whole per cent followed by "%".
QString previewPercentText(double value);

// A map in the standard printed form: "{key: value, other: [1, 2]}".
QString printedResultMap(const Json& map);

// The virtual human of the preview, or the stand-ins for a missing one.
struct PreviewVirtualHuman {
    QString name;     // "未知虚拟人" when missing
    QString subtitle; // "虚拟助手" when missing or without title
    QString initial;  // the name's first character, "V" without a name
    QString animation;
};
PreviewVirtualHuman previewVirtualHumanOf(const QList<TaskVirtualHuman>& humans, const QString& id);

// The task's accounts in the order of its ids; an id the list lacks gives an
// empty account.
QList<TaskPublishAccount> previewAccountsOf(const ScheduledTask& task, const QList<TaskPublishAccount>& accounts);

class TaskPreviewHeader : public QWidget {
    Q_OBJECT
public:
    explicit TaskPreviewHeader(std::function<void()> onClose, QWidget* parent = nullptr);
    TapArea* closeButton() const { return close_; }

private:
    TapArea* close_ = nullptr;
};

class TaskStatusSummary : public QWidget {
    Q_OBJECT
public:
    explicit TaskStatusSummary(const ScheduledTask& task, QWidget* parent = nullptr);
    QString statusText() const;
    QString percentText() const;
    double barValue() const { return value_; }
    QColor statusColor() const { return color_; }
    QString plannedTimeText() const;

private:
    double value_ = 0;
    QColor color_;
    GeneralText* status_ = nullptr;
    GeneralText* percent_ = nullptr;
    GeneralText* planned_ = nullptr;
};

class TaskInfoSection : public QWidget {
    Q_OBJECT
public:
    TaskInfoSection(const ScheduledTask& task, const QList<TaskVirtualHuman>& humans,
                    const QList<TaskPublishAccount>& accounts, QWidget* parent = nullptr);
    QString titleText() const;
    bool hasVirtualHumanBlock() const { return human_.has_value(); }
    const std::optional<PreviewVirtualHuman>& virtualHuman() const { return human_; }
    // Whether the avatar plays the animation (else it shows the initial).
    bool avatarPlaysAnimation() const { return avatarAnimated_; }
    bool hasPublishBlock() const { return !chips_.isEmpty(); }
    // Each chip as read: label, "(name)" when there is one, and its badge.
    QStringList accountChipTexts() const { return chips_; }

private:
    QLabel* title_ = nullptr;
    std::optional<PreviewVirtualHuman> human_;
    bool avatarAnimated_ = false;
    QStringList chips_;
};

class TaskResultCard : public QWidget {
    Q_OBJECT
public:
    enum class Content { none, markdown, printed };
    TaskResultCard(TaskStatus status, const Json& result, QWidget* parent = nullptr);
    Content content() const { return content_; }
    // The markdown view (markdown content) or the printed map's text.
    MarkdownView* markdownView() const { return markdown_; }
    QString printedText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    Content content_ = Content::none;
    MarkdownView* markdown_ = nullptr;
    QLabel* printed_ = nullptr;
};

class TaskLogLine : public QWidget {
    Q_OBJECT
public:
    TaskLogLine(int number, const QString& text, QWidget* parent = nullptr);
    QString text() const { return text_; }
    TaskLogLineColors colors() const { return colors_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int number_;
    QString text_;
    TaskLogLineColors colors_;
};

class TaskLogList : public QWidget {
    Q_OBJECT
public:
    explicit TaskLogList(const QStringList& logs, QWidget* parent = nullptr);
    bool isEmptyLog() const { return lines_.isEmpty(); }
    const QList<TaskLogLine*>& lines() const { return lines_; }

private:
    QList<TaskLogLine*> lines_;
};

class TaskOutcomeSection : public QWidget {
    Q_OBJECT
public:
    explicit TaskOutcomeSection(const ScheduledTask& task, QWidget* parent = nullptr);
    // Null when the task has no result to show.
    TaskResultCard* resultCard() const { return result_; }
    TaskLogList* logList() const { return logs_; }

private:
    TaskResultCard* result_ = nullptr;
    TaskLogList* logs_ = nullptr;
};

class TaskDetailContent : public QWidget {
    Q_OBJECT
public:
    TaskDetailContent(const ScheduledTask& task, const QList<TaskVirtualHuman>& humans,
                      const QList<TaskPublishAccount>& accounts, QWidget* parent = nullptr);
    TaskStatusSummary* summary() const { return summary_; }
    TaskInfoSection* info() const { return info_; }
    TaskOutcomeSection* outcome() const { return outcome_; }

private:
    TaskStatusSummary* summary_ = nullptr;
    TaskInfoSection* info_ = nullptr;
    TaskOutcomeSection* outcome_ = nullptr;
};

class TaskDetailPreview : public QWidget {
    Q_OBJECT
public:
    TaskDetailPreview(const ScheduledTask& task, std::shared_ptr<TaskRunnerController> controller,
                      const QList<TaskVirtualHuman>& humans, const QList<TaskPublishAccount>& accounts,
                      QWidget* parent = nullptr);
    TaskPreviewHeader* header() const { return header_; }
    TaskDetailContent* content() const { return content_; }

private:
    std::shared_ptr<TaskRunnerController> controller_;
    TaskPreviewHeader* header_ = nullptr;
    TaskDetailContent* content_ = nullptr;
};

} // namespace mofan
