#pragma once
// The read-only preview of one of today's tasks in the runner panel's detail
// area: its status and progress, planned time, title, virtual human, publish
// accounts, the result of its last run and its execution log. Its only action
// is closing, which clears the controller's previewed task.
#include "scheduled_tasks/models/scheduled_task.h"
#include "scheduled_tasks/models/task_view_sources.h"
#include "scheduled_tasks/views/task_detail_parts.h"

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
class TaskResultBody;
class TapArea;
class TaskRunnerController;
struct AppTheme;

// The account's platform key in words ("wechat" -> "微信"); a key the table
// does not hold, the empty one included, is shown as it is.
QString platformLabelOf(const QString& platformKey);

// The colours of a log line's text and number badge; an invalid one is the
// theme's text colour.
struct TaskLogLineColors {
    QColor text;
    QColor badge;
    bool operator==(const TaskLogLineColors&) const = default;
};
// The preview's: by the line's tone, else grey text on a blue-grey badge.
TaskLogLineColors logLineColor(const QString& line, const AppTheme& theme);
using TaskLogColorsOf = std::function<TaskLogLineColors(const QString& line, const AppTheme& theme)>;

// The bar's value: 1 for a completed task, else the progress clamped to 0..1.
double previewProgressValue(const ScheduledTask& task);
// The value in whole per cent followed by "%".
QString previewPercentText(double value);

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

// The status, the completion bar and the planned time in a framed box.
class TaskStatusSummary : public QWidget {
    Q_OBJECT
public:
    // inlineLabel: the glyph and "状态: " with the label on one line (the
    // preview); captioned: the glyph on a tinted square beside "任务状态" over
    // the label.
    enum class Heading { inlineLabel, captioned };
    explicit TaskStatusSummary(const ScheduledTask& task, QWidget* parent = nullptr);
    TaskStatusSummary(const ScheduledTask& task, Heading heading, QWidget* parent = nullptr);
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

// A card framed in the status colour: the status glyph and label, then the
// result (TaskResultBody) when the map has entries.
class TaskResultCard : public QWidget {
    Q_OBJECT
public:
    enum class Content { none, markdown, printed };
    // The result in the sizes that follow `fontSize`, the label one larger.
    TaskResultCard(TaskStatus status, const Json& result, int fontSize, QWidget* parent = nullptr);
    TaskResultCard(TaskStatus status, const Json& result, int labelSize, const TaskResultType& type,
                   QWidget* parent = nullptr);
    Content content() const;
    // The markdown view (markdown content) or the printed map's text.
    MarkdownView* markdownView() const;
    QString printedText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    TaskResultBody* body_ = nullptr;
};

class TaskLogLine : public QWidget {
    Q_OBJECT
public:
    TaskLogLine(int number, const QString& text, TaskLogLineColors colors, QWidget* parent = nullptr);
    QString text() const { return text_; }
    TaskLogLineColors colors() const { return colors_; }
    // The text's colour as painted now.
    QColor shownTextColor() const;

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyTextColor();

    int number_;
    QString text_;
    TaskLogLineColors colors_;
    QLabel* label_ = nullptr;
};

// Every line of the log, numbered, in a framed box; "暂无执行日志" without
// lines. Coloured by `colorsOf` (the preview's logLineColor unless told).
class TaskLogList : public QWidget {
    Q_OBJECT
public:
    explicit TaskLogList(const QStringList& logs, QWidget* parent = nullptr);
    TaskLogList(const QStringList& logs, const TaskLogColorsOf& colorsOf, QWidget* parent = nullptr);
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
