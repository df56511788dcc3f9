#pragma once
// The full, read-only view of one finished planned task, opened from the
// task detail panel: a status card with the completion and the planned time,
// the title, virtual human and publish accounts, and the stored result with
// the numbered log in its keyword colours. Its only control closes it.
#include "planned_creation/models/task_draft.h"

#include "kit/dialogs/dialog_card.h"

#include <QCoro/QCoroTask>

#include <QList>

#include <optional>

class QScrollArea;

namespace mofan {

class GeneralText;
class SelectableText;
class TaskLogList;
class TaskResultCard;
class TaskStatusSummary;
class TaskVirtualHumanCard;
class TooltipIconButton;

// Only for a task that names a virtual human: the one with that id, else an
// empty one (shown as "V" and "虚拟助手").
std::optional<VirtualHuman> taskDialogVirtualHuman(const ScheduledTask& task, const QList<VirtualHuman>& humans);
// Only for a task that publishes: its accounts in the order of its ids, an
// empty account for an id the list lacks.
QList<PlatformEntity> taskDialogAccounts(const ScheduledTask& task, const QList<PlatformEntity>& accounts);

class TaskBasicInfoSection : public QWidget {
    Q_OBJECT
public:
    TaskBasicInfoSection(const ScheduledTask& task, const std::optional<VirtualHuman>& human,
                         const QList<PlatformEntity>& accounts, QWidget* parent = nullptr);
    SelectableText* titleText() const { return title_; }
    // Null without a virtual human.
    TaskVirtualHumanCard* virtualHumanCard() const { return human_; }
    // Null without accounts.
    QWidget* accountChips() const { return chips_; }

private:
    SelectableText* title_ = nullptr;
    TaskVirtualHumanCard* human_ = nullptr;
    QWidget* chips_ = nullptr;
};

class TaskExecutionSection : public QWidget {
    Q_OBJECT
public:
    explicit TaskExecutionSection(const ScheduledTask& task, QWidget* parent = nullptr);
    // Null without a result that has entries.
    TaskResultCard* resultCard() const { return result_; }
    TaskLogList* logList() const { return logs_; }

private:
    TaskResultCard* result_ = nullptr;
    TaskLogList* logs_ = nullptr;
};

class TaskDetailDialog : public DialogCard {
    Q_OBJECT
public:
    // Of the window's width and height.
    static constexpr double kWindowShare = 0.8;
    static inline const QString kTitle = QStringLiteral("任务详情");

    TaskDetailDialog(const ScheduledTask& task, const QList<VirtualHuman>& virtualHumans,
                     const QList<PlatformEntity>& accounts, QWidget* parent = nullptr);

    GeneralText* taskTitle() const { return taskTitle_; }
    TooltipIconButton* closeButton() const { return close_; }
    TaskStatusSummary* statusCard() const { return status_; }
    TaskBasicInfoSection* basicInfo() const { return info_; }
    TaskExecutionSection* execution() const { return execution_; }
    QScrollArea* body() const { return body_; }

private:
    GeneralText* taskTitle_ = nullptr;
    TooltipIconButton* close_ = nullptr;
    TaskStatusSummary* status_ = nullptr;
    TaskBasicInfoSection* info_ = nullptr;
    TaskExecutionSection* execution_ = nullptr;
    QScrollArea* body_ = nullptr;
};

// Shows the dialog over the window of `context`, sized to 80 % of it; a tap
// beside it, Escape or "关闭" closes it. Completes when it has closed.
QCoro::Task<> showTaskDetailDialog(QWidget* context, ScheduledTask task, QList<VirtualHuman> virtualHumans,
                                   QList<PlatformEntity> accounts);

} // namespace mofan
