#pragma once
// The quick view of one planned task on the planned-creation page: its
// status, planned time, progress, title, virtual human, publish accounts,
// result and log, with buttons to edit it, show the runner panel, open the
// full read-only dialog, delete it and close. Opened beside the element the
// user tapped (a 380 by 400 popover over a dimmed window) when the opener
// knows where that lies, else as a dialog centred in the window. It shows the
// task as it was when opened.
#include "planned_creation/models/task_draft.h"

#include "kit/dialogs/dialog_card.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <functional>
#include <memory>
#include <optional>

class QScrollArea;

namespace mofan {

class KeyValueStore;
class LazyRowList;
class PointsBloc;
class ScaleFadeIn;
class TaskResultBody;
class TaskVirtualHumanCard;
class ToastPresenter;
class TooltipIconButton;

// What the task editor opened from a task view takes besides the draft.
struct TaskEditorServices {
    // The remembered choices of instant creation.
    std::shared_ptr<KeyValueStore> store;
    // Where the editor's errors go; the app's toasts when none.
    std::shared_ptr<ToastPresenter> toasts;
    // The points balance the template editor shows.
    std::shared_ptr<PointsBloc> points;
};

// Where the popover's top-left corner goes in a window of `window` size for
// an anchor in window coordinates: 8 px right of the anchor when the card
// fits there, else 8 px left of it, else centred; its middle level with the
// anchor's, kept 8 px inside the window's top and bottom.
QPoint taskDetailPopoverPosition(const QRect& anchor, const QSize& window);

// The virtual human the panel shows: the one with the task's id, else the
// first of the list; none for an empty list.
std::optional<VirtualHuman> taskPanelVirtualHuman(const ScheduledTask& task, const QList<VirtualHuman>& humans);

class TaskDetailPanel : public DialogCard {
    Q_OBJECT
public:
    static constexpr QSize kPopoverSize {380, 400};
    static constexpr int kPopoverGap = 8;
    static constexpr int kDialogInset = 24;
    static constexpr int kLogBoxMaxHeight = 120;
    static constexpr qint64 kEntranceMs = 250;
    static constexpr double kEntranceScale = 0.95;

    static inline const QString kEditTip = QStringLiteral("编辑任务");
    static inline const QString kRunnerTip = QStringLiteral("显示任务执行面板");
    static inline const QString kDetailsTip = QStringLiteral("查看任务详情");
    static inline const QString kCloseTip = QStringLiteral("关闭");
    static inline const QString kNoResult = QStringLiteral("无执行结果");
    static inline const QString kUnreadableResult = QStringLiteral("执行结果解析失败: ");

    struct Params {
        ScheduledTask task;
        QList<VirtualHuman> virtualHumans;
        QList<PlatformEntity> accounts;
        // Hears the task rebuilt from the editor after the user saved it.
        std::function<void(ScheduledTask)> onTaskSaved {};
        // Hears the shown task when the user deletes it here or in the editor.
        std::function<void(ScheduledTask)> onDelete {};
        // The tapped element in window coordinates; none: a centred dialog.
        std::optional<QRect> anchorRect {};
        // Brings up the runner panel of today's tasks.
        std::function<void()> onShowRunnerPanel {};
        TaskEditorServices editor {};
    };

    explicit TaskDetailPanel(Params params, QWidget* parent = nullptr);
    ~TaskDetailPanel() override;

    bool isPopover() const { return params_.anchorRect.has_value(); }
    const ScheduledTask& task() const { return params_.task; }

    // The header's buttons; null where the task has none.
    TooltipIconButton* editButton() const { return edit_; }
    TooltipIconButton* runnerButton() const { return runner_; }
    TooltipIconButton* detailsButton() const { return details_; }
    TooltipIconButton* deleteButton() const { return delete_; }
    TooltipIconButton* closeButton() const { return close_; }

    // "进度: N%" while shown, else empty.
    QString progressText() const;
    // Null without a virtual human to show.
    TaskVirtualHumanCard* virtualHumanCard() const { return human_; }
    // Null unless a result is shown; "无执行结果" is shown without one.
    TaskResultBody* resultBody() const { return result_; }
    bool showsNoResult() const { return noResult_; }
    // Null without log lines.
    LazyRowList* logList() const { return logs_; }
    QString logCountText() const { return logCount_; }
    QScrollArea* body() const { return body_; }
    ScaleFadeIn* entrance() const { return entrance_; }

    // Closes the popover or dialog the panel is shown in.
    void closePanel();
    // Set by whoever shows the panel.
    void setCloser(std::function<void()> closer) { closer_ = std::move(closer); }

    // What the buttons do, as a tap on them does.
    void editTask();
    void showRunnerPanel();
    void showDetails();
    void askToDelete();
    // The user confirmed the delete: the panel closes, then the opener hears it.
    void deleteConfirmed();

private:
    QWidget* buildHeader();
    QWidget* buildBody();

    Params params_;
    std::function<void()> closer_;
    ScaleFadeIn* entrance_ = nullptr;
    TooltipIconButton* edit_ = nullptr;
    TooltipIconButton* runner_ = nullptr;
    TooltipIconButton* details_ = nullptr;
    TooltipIconButton* delete_ = nullptr;
    TooltipIconButton* close_ = nullptr;
    QString progress_;
    TaskVirtualHumanCard* human_ = nullptr;
    TaskResultBody* result_ = nullptr;
    bool noResult_ = false;
    LazyRowList* logs_ = nullptr;
    QString logCount_;
    QScrollArea* body_ = nullptr;
};

// Shows the panel over the window of `context`: as a popover at
// taskDetailPopoverPosition when the params hold an anchor, else as a dialog
// with 24 px insets, as wide as the window allows and as high as its content
// up to the window's height. A tap beside it and Escape close it.
TaskDetailPanel* showTaskDetailPanel(QWidget* context, TaskDetailPanel::Params params);

} // namespace mofan
