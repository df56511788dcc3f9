/*
 * Builds the task page, with the filter panel, the card list and the selected task's preview side
 * by side, or the creation wizard in their place. States from the cubit reach onState(), which
 * copies the tasks, finds the held selection again by id and calls render() to hand the values
 * down to the views. Taps and filter changes come back through callbacks that change the page's
 * fields, render and start cubit work detached. Such work can outlast the page, so its coroutines
 * keep their own hold on the cubit and check alive_ after waiting before they touch a member.
 */
#include "studio_tasks/views/global_task_manager.h"

#include "studio_tasks/state/global_task_cubit.h"
#include "studio_tasks/state/global_task_selection_state.h"
#include "studio_tasks/state/task_creation_cubit.h"
#include "studio_tasks/state/task_preview_poller.h"
#include "studio_tasks/views/global_task_list_pane.h"
#include "studio_tasks/views/task_creation_view.h"
#include "studio_tasks/views/task_preview_panel.h"
#include "studio_tasks/views/task_tinted_chip.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/icons/material_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/text/general_text.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_task_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"

#include <QDebug>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {

// Bounds for previewPanelWidth(). The lower one decides in windows narrower than 700: at 600 the
// share is 0.4 * 600 = 240, which is raised to 280.
constexpr int kManagerPreviewMin = 280;
constexpr int kManagerPreviewMax = 420;

void managerLog(const QString& line)
{
    // Without noquote() QDebug would print the string in quotes and escape characters in it.
    qDebug().noquote() << QStringLiteral("GlobalTaskManager: ") + line;
}

// A thin vertical rule between the panes.
class ManagerRule : public QWidget {
public:
    explicit ManagerRule(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The colour is looked up at paint time, so a repaint after a theme change uses the new
        // palette.
        QPainter p(this);
        p.fillRect(rect(), StudioTaskPalette::of(this).rule);
    }
};

// What a question is about: the type's icon, the title and four chips; with
// a progress line for a pause.
std::function<QWidget*(QWidget*)> managerTaskBox(const GlobalTask& task, bool withProgress)
{
    // The task is captured by value because the dialog calls this builder later, when the list it
    // came from may have been replaced. The widgets are children of box and go with it.
    return [task, withProgress](QWidget* parent) -> QWidget* {
        auto* box = new QWidget(parent);
        box->setObjectName(QStringLiteral("taskBox"));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(spaceStep::kSm);
        auto* head = new QHBoxLayout;
        head->setSpacing(spaceStep::kSm);
        head->addWidget(materialIcon(taskTypeIcon(task.type), 18, taskTypeColor(task.type), box), 0, Qt::AlignTop);
        // The stretch of 1 gives the title the width the icon leaves. The icon is aligned to the
        // top so that it stays beside the first line when the title takes two.
        head->addWidget(new GeneralText({.text = task.title, .fontSize = typeStep::kBody,
                                         .fontWeight = int(QFont::DemiBold), .maxLines = 2,
                                         .overflow = GeneralText::Overflow::ellipsis},
                                        box),
                        1);
        column->addLayout(head);
        auto* chips = new QWidget(box);
        // Chips that don't fit the dialog's width flow onto a further line.
        auto* wrap = new WrapLayout(spaceStep::kXsSm, spaceStep::kXsSm, chips);
        wrap->addWidget(taskTintedChip(QStringLiteral("优先级：") + taskPriorityLabel(task.priority),
                                       studioTaskRole::priority(int(task.priority)), QStringLiteral("taskBoxChip"),
                                       chips));
        wrap->addWidget(taskTintedChip(globalTaskStatusLabel(task.status), studioTaskRole::taskStatus(int(task.status)),
                                       QStringLiteral("taskBoxChip"), chips));
        wrap->addWidget(taskTintedChip(taskTypeLabel(task.type), studioTaskRole::taskType(int(task.type)),
                                       QStringLiteral("taskBoxChip"), chips));
        wrap->addWidget(taskTintedChip(QStringLiteral("复杂度：") + taskComplexityLabel(task.complexity),
                                       studioTaskRole::complexity(int(task.complexity)), QStringLiteral("taskBoxChip"),
                                       chips));
        column->addWidget(chips);
        // A task without assignments gets no progress line, even for a pause. The number has one
        // decimal, so 50 reads as "50.0%".
        if (withProgress && !task.assignments.empty()) {
            auto* progress =
                new GeneralText({.text = QStringLiteral("当前进度: ")
                                         + QString::number(task.progressPercentage(), 'f', 1) + QStringLiteral("%")},
                                TextFormat{studioTaskRole::accent, typeStep::kBodySmall, QFont::Medium}, box);
            progress->setObjectName(QStringLiteral("taskBoxProgress"));
            column->addWidget(progress);
        }
        return box;
    };
}

// The question an action asks before it is sent (all but start and resume).
DecisionDialog::Params actionQuestion(const GlobalTask& task, TaskAction action)
{
    // The last branch takes whatever is neither pause nor cancel. runAction() keeps start and
    // resume away from here, which leaves delete; a new action would get the delete question until
    // it has a branch of its own.
    DecisionDialog::Params question;
    question.cancelText = QStringLiteral("取消");
    if (action == TaskAction::pause) {
        question.title = QStringLiteral("暂停任务");
        question.message = QStringLiteral("任务将被暂停，已完成的进度将被保存，可以随时重新启动。");
        question.confirmText = QStringLiteral("暂停任务");
        question.content = managerTaskBox(task, true);
    } else if (action == TaskAction::cancel) {
        question.title = QStringLiteral("确认取消");
        // The message names the task itself, so this question has no task box.
        question.message = QStringLiteral("确定要取消任务\"") + task.title + QStringLiteral("\"吗？");
        question.confirmText = QStringLiteral("取消任务");
        question.destructive = true;
    } else {
        question.title = QStringLiteral("删除任务");
        question.message = QStringLiteral("此操作无法撤销，任务及其所有相关数据将被永久删除。");
        question.confirmText = QStringLiteral("删除任务");
        question.destructive = true;
        question.content = managerTaskBox(task, false);
    }
    return question;
}

// What an action's toasts say: before the failure's reason, and on success
// (nothing for start and resume, whose task shows that it runs).
struct ActionToasts {
    QString failurePrefix;
    QString success;
};

// The switch has no default, so a compiler can warn when TaskAction gains a value that is not
// handled here. The return after it serves a value outside the enumerators and gives two empty
// texts.
ActionToasts actionToasts(TaskAction action)
{
    switch (action) {
    case TaskAction::start:
    case TaskAction::resume:
        return {QStringLiteral("启动任务失败: "), {}};
    case TaskAction::pause:
        return {QStringLiteral("暂停任务失败: "), QStringLiteral("任务已暂停")};
    case TaskAction::cancel:
        return {QStringLiteral("取消任务失败: "), QStringLiteral("任务已取消")};
    case TaskAction::delete_:
        return {QStringLiteral("删除任务失败: "), QStringLiteral("任务已删除")};
    }
    return {};
}

// Sends the action and reloads the list; a failure throws.
QCoro::Task<> sendAction(std::shared_ptr<GlobalTaskCubit> cubit, QString taskId, TaskAction action)
{
    // The parameters are taken by value since they must live in the coroutine's frame across the
    // waits; a reference to the caller's id could dangle by then.
    if (action == TaskAction::start || action == TaskAction::resume)
        co_await cubit->startTask(taskId);
    else if (action == TaskAction::pause)
        co_await cubit->changeTaskStatus(taskId, GlobalTaskStatus::paused);
    else if (action == TaskAction::cancel)
        co_await cubit->changeTaskStatus(taskId, GlobalTaskStatus::cancelled);
    else
        co_await cubit->deleteTask(taskId);
    // Reached after the write has gone through; an exception from it skips the reload and goes
    // straight to the caller.
    co_await cubit->loadTasks(true);
}

} // namespace

// api_ and cubit_ are read from params_, as the params argument has been moved from by then.
GlobalTaskManager::GlobalTaskManager(GlobalTaskManagerParams params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), api_(params_.taskApi), cubit_(params_.taskCubit),
      fade_(std::make_unique<ClockAnimation>(kFadeMs))
{
    setObjectName(QStringLiteral("globalTaskManager"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    listView_ = new QWidget(this);
    listView_->setObjectName(QStringLiteral("taskListView"));
    auto* row = new QHBoxLayout(listView_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The callbacks below hold this guarded pointer instead of a bare this, so one that fires
    // after the page is gone finds null and does nothing.
    QPointer<GlobalTaskManager> self(this);
    filterPanel_ = new GlobalTaskFilterPanel(params_.studioCubit, filterCallbacks(), filters_, listView_);
    row->addWidget(filterPanel_);
    row->addWidget(new ManagerRule(listView_));
    listPane_ = new GlobalTaskListPane({.onTaskSelected =
                                            [self](int index) {
                                                if (self)
                                                    self->selectTaskAt(index);
                                            },
                                        .onTaskAction =
                                            [self](const QString& id, TaskAction action) {
                                                if (self)
                                                    self->dispatchTaskAction(id, action);
                                            },
                                        .onLoadMore =
                                            [self] {
                                                if (self)
                                                    runDetached(self->cubit_->loadMoreTasks());
                                            }},
                                       listView_);
    row->addWidget(listPane_, 1);
    column->addWidget(listView_);

    // Listening starts before reload(), so that the states of the first load reach onState().
    subscription_ = cubit_->listen([self](const GlobalTaskListState& state) {
        if (self)
            self->onState(state);
    });
    fadeIn();
    runDetached(reload());
    followQuickTask();
    const Nullable<QString>& held = selection().selectedTaskId();
    managerLog(QStringLiteral("Init - Global selected task ID: ") + held.valueOr(QStringLiteral("null")));
    // Draws the page from what the cubit holds now, without waiting for the load to answer.
    render();
}

// Each filter change renders and applies the filters; a value that is the
// current one changes nothing.
GlobalTaskFilterCallbacks GlobalTaskManager::filterCallbacks()
{
    // store() takes a pointer to one field of the filter values and returns the handler for it, so
    // the handlers share one body. The field is written before render() and applyCurrentFilters(),
    // which both read filters_.
    QPointer<GlobalTaskManager> self(this);
    const auto store = [self](auto member) {
        return [self, member](auto value) {
            // Choosing the same status twice sends one request, and a control that reports back
            // the value render() has just set can't start another round.
            if (!self || self->filters_.*member == value)
                return;
            self->filters_.*member = value;
            self->render();
            self->applyCurrentFilters();
        };
    };
    return {
        .onStatusChanged = store(&GlobalTaskFilterValues::status),
        .onTypeChanged = store(&GlobalTaskFilterValues::type),
        .onPriorityChanged = store(&GlobalTaskFilterValues::priority),
        .onComplexityChanged = store(&GlobalTaskFilterValues::complexity),
        .onStudioChanged = store(&GlobalTaskFilterValues::studio),
        .onModelChanged = store(&GlobalTaskFilterValues::model),
        .onClearFilters =
            [self] {
                if (self)
                    self->clearAllFilters();
            },
        .onSearchChanged = store(&GlobalTaskFilterValues::searchText),
        .onCreateTask =
            [self] {
                if (self)
                    self->openTaskCreation();
            },
    };
}

// The page fades in once, then draws without the effect.
void GlobalTaskManager::fadeIn()
{
    // The effect starts at opacity 0 before it is installed, so the page isn't painted at full
    // strength ahead of the first tick.
    QPointer<GlobalTaskManager> self(this);
    auto* effect = new QGraphicsOpacityEffect(this);
    effect->setOpacity(0);
    setGraphicsEffect(effect);
    // The effect is looked up on each tick rather than captured, because the widget owns it and
    // deletes it when it is replaced.
    fade_->setOnTick([self] {
        if (self)
            if (auto* e = qobject_cast<QGraphicsOpacityEffect*>(self->graphicsEffect()))
                e->setOpacity(self->fade_->value());
    });
    // Setting a null effect deletes the old one and ends the detour through an offscreen image
    // that a graphics effect costs on each repaint.
    fade_->forward([self] {
        if (self)
            self->setGraphicsEffect(nullptr);
    });
}

// A quick task request opens the wizard: one that comes later, and one
// already open once the page has shown.
void GlobalTaskManager::followQuickTask()
{
    // The listener reports changes, so a request that was open before it was added has to be read
    // from value() separately. That call is queued, which lets the constructor finish first; Qt
    // drops it if the page is destroyed before its turn.
    QPointer<GlobalTaskManager> self(this);
    if (params_.quickTask)
        quickListener_ = params_.quickTask->addListener([self](const QuickCreateTaskData& value) {
            if (self)
                self->takeQuickRequest(value);
        });
    if (params_.quickTask && params_.quickTask->value().showDialog) {
        // Once the page has shown.
        QMetaObject::invokeMethod(
            this,
            [self] {
                if (self)
                    self->openTaskCreation();
            },
            Qt::QueuedConnection);
    }
}

// The flag falls first, so a coroutine that resumes from here on stops before it uses the page.
// The shared selection is left as it is, and a later page that uses the same one restores it in
// onState().
GlobalTaskManager::~GlobalTaskManager()
{
    *alive_ = false;
    if (params_.quickTask && quickListener_) {
        // An exception that left a destructor would end the program, so this one is caught here.
        try {
            params_.quickTask->removeListener(quickListener_);
        } catch (const std::logic_error&) {
            // Gone while the home tells its listeners: the listener's guard holds.
        }
    }
    managerLog(QStringLiteral("Dispose - Keeping global selection state: ")
               + selection().selectedTaskId().valueOr(QStringLiteral("null")));
    // Cancelled before close(), so that a state sent while closing can't call onState() on a page
    // that is being destroyed.
    subscription_.cancel();
    // Closing the holder drops the answers still on their way.
    runDetached(cubit_->close());
}

// The selection lives outside the page, in the given object or else in the shared instance, which
// is why it can outlast the page.
GlobalTaskSelectionState& GlobalTaskManager::selection() const
{
    return params_.selection ? *params_.selection : GlobalTaskSelectionState::instance();
}

// Takes the window's width and returns the panel's, cut to a whole number and then clamped. A
// window of 500 gives 225 and so 280, 800 gives 320, 899 gives 359, 1000 gives 350 and 1600 gives
// 420. The width drops a little at 900, where the share gives way to fixed steps.
int GlobalTaskManager::previewPanelWidth(int w)
{
    double width = 420;
    if (w < 600)
        width = 0.45 * w;
    else if (w < 900)
        width = 0.4 * w;
    else if (w < 1200)
        width = 350;
    else if (w < 1600)
        width = 400;
    return std::clamp(int(width), kManagerPreviewMin, kManagerPreviewMax);
}

// Returns the number of tasks by status, keyed by the status's wire name. Counts that came with
// the state win; without them the loaded tasks are counted, which covers just the pages fetched so
// far.
QHash<QString, std::int64_t> GlobalTaskManager::statusCountsForFilters(const GlobalTaskListState& state)
{
    QHash<QString, std::int64_t> counts;
    if (state.statusCounts.is_object() && !state.statusCounts.empty()) {
        // Entries that aren't numbers are skipped, since get() would throw on them. A status
        // absent here is absent from the result too, while the count below inserts a 0 for it.
        for (auto it = state.statusCounts.begin(); it != state.statusCounts.end(); ++it)
            if (it.value().is_number())
                counts.insert(QString::fromStdString(it.key()), it.value().get<std::int64_t>());
        return counts;
    }
    for (const GlobalTaskStatus status : enumValues<GlobalTaskStatus>()) {
        std::int64_t n = 0;
        for (const GlobalTask& task : state.items)
            n += task.status == status ? 1 : 0;
        counts.insert(QString::fromLatin1(enumWire(kGlobalTaskStatusWire, status)), n);
    }
    return counts;
}

// Matches the selection by id, as a new list can move a task: with one task added on top, a
// selected index 0 becomes 1. An id that is missing from a list with tasks is cleared. An empty
// list leaves the selection alone, so the held id survives states that come before the first
// tasks.
void GlobalTaskManager::onState(const GlobalTaskListState& state)
{
    tasks_ = state.items;
    const Nullable<QString> held = selection().selectedTaskId();
    if (!held) {
        selectedIndex_.reset();
        selectedTask_ = {};
    } else if (!tasks_.isEmpty()) {
        const auto found = std::find_if(tasks_.cbegin(), tasks_.cend(), [&held](const GlobalTask& t) { return t.id == *held; });
        if (found != tasks_.cend()) {
            selectedIndex_ = int(found - tasks_.cbegin());
            selectedTask_ = *found;
            managerLog(QStringLiteral("Restored selection - Title: %1, Index: %2").arg(found->title).arg(*selectedIndex_));
        } else {
            managerLog(QStringLiteral("Held task %1 not in the %2 tasks, clearing selection").arg(*held).arg(tasks_.size()));
            selection().clearSelection();
            selectedIndex_.reset();
            selectedTask_ = {};
        }
    }
    // The counts travel to the filter panel inside filters_, so they must be set before render().
    filters_.statusCounts = statusCountsForFilters(state);
    render();
    if (state.errorMessage)
        showErrorToast(this, *state.errorMessage);
}

// Loads the list and shows a toast on failure. The locals live in the coroutine's frame and stay
// valid if the page is destroyed during the wait, whereas members would not.
QCoro::Task<> GlobalTaskManager::reload()
{
    const std::shared_ptr<bool> alive = alive_;
    const std::shared_ptr<GlobalTaskCubit> cubit = cubit_;
    QPointer<GlobalTaskManager> self(this);
    QString failure;
    bool failed = false;
    try {
        co_await cubit->loadTasks(true);
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromUtf8(e.what());
    }
    // The alive check comes after the wait and before this is used; a failure that arrives after
    // the page has gone is dropped.
    if (failed && *alive && self)
        showErrorToast(this, QStringLiteral("加载数据失败: ") + failure);
}

// Sends the filters together, so the cubit gets the full set whichever one changed. An empty
// search text goes as null, meaning no search.
void GlobalTaskManager::applyCurrentFilters()
{
    const GlobalTaskFilterValues& f = filters_;
    Nullable<QString> search;
    if (!f.searchText.isEmpty())
        search = f.searchText;
    runDetached(cubit_->applyFilters(f.status, f.type, f.priority, f.complexity, f.studio, search, f.model));
}

// With nothing set it returns early, which saves a request and a render.
void GlobalTaskManager::clearAllFilters()
{
    if (filters_.searchText.isEmpty() && !filters_.hasActiveFilters())
        return;
    filters_.searchText.clear();
    // The fields are reset one by one because filters_ also carries statusCounts, which must stay
    // for the panel.
    filters_.status = {};
    filters_.type = {};
    filters_.priority = {};
    filters_.complexity = {};
    filters_.studio = {};
    filters_.model = {};
    render();
    runDetached(cubit_->clearFilters());
}

// Selects the task at index, or clears the selection for no index or one outside the list: with
// three tasks, index 3 clears. selectedIndex_ may then still hold the number, so selectedTask_ is
// what tells whether something is selected.
void GlobalTaskManager::selectTaskAt(std::optional<int> index)
{
    managerLog(QStringLiteral("Task selection changed - Index: %1, Tasks count: %2")
                   .arg(index ? QString::number(*index) : QStringLiteral("null"))
                   .arg(tasks_.size()));
    selectedIndex_ = index;
    if (index && *index >= 0 && *index < tasks_.size())
        selectedTask_ = tasks_[*index];
    else
        selectedTask_ = {};
    if (!selectedTask_) {
        managerLog(QStringLiteral("Clearing selection"));
        selection().clearSelection();
    } else {
        managerLog(QStringLiteral("Selecting task - ID: %1, Title: %2").arg(selectedTask_->id, selectedTask_->title));
        // The id is stored as well as the index, since onState() finds the task again by it after
        // a reload.
        selection().setSelectedTaskId(selectedTask_->id);
    }
    render();
}

// Chooses what to show after a delete; d is the deleted task's position before it went, and tasks_
// must already be the reloaded list. A selected task that still exists is kept, else the one that
// moved into d is taken, else the one before.
void GlobalTaskManager::selectAfterDelete(int d)
{
    managerLog(QStringLiteral("Smart selection after delete - Deleted index: %1, Tasks count: %2").arg(d).arg(tasks_.size()));
    // onState() leaves the selection untouched for an empty list, so the deleted task's id has to
    // be cleared here.
    if (tasks_.isEmpty()) {
        managerLog(QStringLiteral("No tasks left after delete, clearing selection"));
        selection().clearSelection();
        selectedIndex_.reset();
        selectedTask_ = {};
        render();
        return;
    }
    // This is the case of deleting a task other than the selected one. Its index still has to be
    // found again: deleting position 1 moves a selection from 3 to 2.
    if (selectedTask_ && selectedIndex_) {
        const QString id = selectedTask_->id;
        const auto found = std::find_if(tasks_.cbegin(), tasks_.cend(), [&id](const GlobalTask& t) { return t.id == id; });
        if (found != tasks_.cend()) {
            const int i = int(found - tasks_.cbegin());
            managerLog(QStringLiteral("Current selection still exists at index %1, keeping selection").arg(i));
            selectedIndex_ = i;
            selectedTask_ = *found;
            selection().setSelectedTaskId(id);
            render();
            return;
        }
        managerLog(QStringLiteral("Current selection no longer exists, trying smart selection"));
    }
    int index = 0;
    // With five tasks left and d = 2, index 2 is the task that followed the deleted one. The max()
    // keeps a negative d from indexing before the list.
    if (d < tasks_.size()) {
        managerLog(QStringLiteral("Trying to select next task after deleted position %1").arg(d));
        index = std::max(0, d);
        managerLog(QStringLiteral("Selected next task - Index: %1, Title: %2").arg(index).arg(tasks_[index].title));
    } else {
        managerLog(QStringLiteral("Trying to select previous task before deleted position %1").arg(d));
        // Even the one before may lie past a shorter reload: the last task then.
        index = std::clamp(d - 1, 0, int(tasks_.size()) - 1);
        managerLog(QStringLiteral("Selected previous task - Index: %1, Title: %2").arg(index).arg(tasks_[index].title));
    }
    selectedIndex_ = index;
    selectedTask_ = tasks_[index];
    selection().setSelectedTaskId(selectedTask_->id);
    render();
}

void GlobalTaskManager::dispatchTaskAction(const QString& taskId, TaskAction action)
{
    runDetached(runAction(taskId, action));
}

// Carries an action from the tap to its toast: find the task, ask if needed, send, then refresh
// the selection. An id that isn't in the list ends it at once.
QCoro::Task<> GlobalTaskManager::runAction(QString taskId, TaskAction action)
{
    const auto found = std::find_if(tasks_.cbegin(), tasks_.cend(), [&taskId](const GlobalTask& t) { return t.id == taskId; });
    if (found == tasks_.cend())
        co_return;
    // A copy, because a state that arrives while the dialog is open replaces tasks_ and would
    // leave the iterator dangling.
    const GlobalTask task = *found;
    int index = int(found - tasks_.cbegin());
    const std::shared_ptr<bool> alive = alive_;
    const std::shared_ptr<GlobalTaskCubit> cubit = cubit_;
    QPointer<GlobalTaskManager> self(this);

    if (action == TaskAction::start || action == TaskAction::resume) {
        // Start and resume ask nothing and select the task first, so its preview is open while the
        // request runs.
        selectTaskAt(index);
    } else {
        const bool yes = co_await showDecisionDialog(actionQuestion(task, action), this);
        if (!yes || !*alive || !self)
            co_return;
        // A reload while the dialog was open may have moved the task.
        const auto now = std::find_if(tasks_.cbegin(), tasks_.cend(), [&taskId](const GlobalTask& t) { return t.id == taskId; });
        // The index has to be current because selectAfterDelete() gets it. If a new task arrived
        // on top, 1 becomes 2; if the task has left the list, the earlier index stays.
        if (now != tasks_.cend())
            index = int(now - tasks_.cbegin());
    }

    // Noted before sending, because the reload inside sendAction() can run onState(), which clears
    // the selection once the deleted task is missing. It tells that some task was selected, not
    // that it was this one.
    const bool wasSelected = selectedTask_.hasValue();
    const ActionToasts toasts = actionToasts(action);
    QString failureText;
    bool failed = false;
    try {
        co_await sendAction(cubit, taskId, action);
    } catch (const std::exception& e) {
        failed = true;
        failureText = QString::fromUtf8(e.what());
    }
    // Checked ahead of both outcomes, as the error toast needs the page just as the refresh does.
    if (!*alive || !self)
        co_return;
    if (failed) {
        showErrorToast(this, toasts.failurePrefix + failureText);
        co_return;
    }
    if (action == TaskAction::delete_) {
        // Taken straight from the cubit, so that selectAfterDelete() works on the reloaded list
        // whether or not the listener has run yet.
        tasks_ = cubit->state().items;
        if (wasSelected)
            selectAfterDelete(index);
        else
            render();
    } else if (selectedTask_ && selectedIndex_ && selectedTask_->id == taskId) {
        // selectedTask_ is a copy, so it is replaced with the list's entry to show the new status
        // in the preview.
        for (const GlobalTask& now : std::as_const(tasks_))
            if (now.id == taskId) {
                selectedTask_ = now;
                break;
            }
        render();
    }
    if (!toasts.success.isEmpty())
        showSuccessToast(this, toasts.success);
}

// Handles a change of the quick task. A value that isn't open is ignored, so clearing the request
// doesn't close a wizard through this path.
void GlobalTaskManager::takeQuickRequest(const QuickCreateTaskData& request)
{
    if (!request.showDialog)
        return;
    // The test for an open wizard runs in the queued call, not here. Of two requests in quick
    // succession, the second thus finds the wizard the first has opened and leaves it alone.
    QPointer<GlobalTaskManager> self(this);
    // On the next turn, as an open copy of its own.
    QMetaObject::invokeMethod(
        this,
        [self, request] {
            // A wizard already open keeps what the user entered.
            if (!self || self->request_.showDialog)
                return;
            self->setRequest(QuickCreateTaskData::open(request.title, request.description));
        },
        Qt::QueuedConnection);
}

// Opens the wizard with the title and description the quick task holds, whether or not that
// request is marked open. If a wizard is already showing, renderPanes() keeps it and these texts
// go unused.
void GlobalTaskManager::openTaskCreation()
{
    QuickCreateTaskData next = params_.quickTask ? params_.quickTask->value() : QuickCreateTaskData::closed();
    setRequest(QuickCreateTaskData::open(next.title, next.description));
}

void GlobalTaskManager::closeTaskCreation()
{
    setRequest(QuickCreateTaskData::closed());
    if (params_.clearQuickTaskRequest) {
        // Called through a local copy, which stays valid to the end of the call even if the call
        // destroys this page and params_ with it.
        const auto clear = params_.clearQuickTaskRequest;
        clear();
    }
}

// request_ decides between list and wizard in renderPanes(), so a change to it needs a render to
// take effect.
void GlobalTaskManager::setRequest(QuickCreateTaskData request)
{
    request_ = std::move(request);
    render();
}

// Runs as the wizard's create callback. A failure is caught and shown as a toast while request_
// stays open, so the wizard and what was entered in it remain.
QCoro::Task<> GlobalTaskManager::submitNewTask(CreateGlobalTaskRequest request)
{
    const std::shared_ptr<bool> alive = alive_;
    const std::shared_ptr<GlobalTaskCubit> cubit = cubit_;
    QPointer<GlobalTaskManager> self(this);
    QString failure;
    bool failed = false;
    GlobalTask created;
    try {
        auto create = cubit->createTask(std::move(request));
        GlobalTask task = co_await std::move(create);
        created = std::move(task);
        // The reload has to follow the create, since the new task is looked up by id in the list
        // it brings.
        co_await cubit->loadTasks(true);
    } catch (const std::exception& e) {
        failed = true;
        failure = QString::fromUtf8(e.what());
    }
    if (!*alive || !self)
        co_return;
    if (failed) {
        showErrorToast(this, QStringLiteral("创建任务失败: ") + failure);
        co_return;
    }
    tasks_ = cubit->state().items;
    // Set directly instead of through setRequest(), because selectTaskAt() below renders anyway;
    // one pass then closes the wizard and shows the new selection.
    request_ = QuickCreateTaskData::closed();
    std::optional<int> index;
    for (qsizetype i = 0; i < tasks_.size(); ++i)
        if (tasks_[i].id == created.id) {
            index = int(i);
            break;
        }
    // If the reloaded list doesn't hold the new task, index is still empty and the selection is
    // cleared.
    selectTaskAt(index);
    showSuccessToast(this, QStringLiteral("任务创建成功"));
    if (params_.clearQuickTaskRequest) {
        const auto clear = params_.clearQuickTaskRequest;
        clear();
    }
}

// Brings the views in line with the page's fields. Callers change the fields first, then call
// this; views that exist are updated rather than built again.
void GlobalTaskManager::render()
{
    if (filterPanel_)
        filterPanel_->setValues(filters_);
    renderPanes();
}

// Shows either the wizard or the list with its optional preview. The tasks and the selection come
// from the page's own fields, the loading and paging values from the cubit's state.
void GlobalTaskManager::renderPanes()
{
    QPointer<GlobalTaskManager> self(this);
    const GlobalTaskListState& state = cubit_->state();
    if (request_.showDialog) {
        listView_->hide();
        // The detail panel goes while the wizard shows.
        if (preview_) {
            // Hidden at once because deleteLater() waits for the event loop, and the pointer is
            // cleared so that a later render builds a new panel.
            preview_->hide();
            preview_->deleteLater();
            preview_ = nullptr;
        }
        // Built once per opening. Renders that come while it is open, such as those from
        // onState(), leave it alone, so the initial texts are read just this once.
        if (!creation_) {
            auto creation = std::make_shared<TaskCreationCubit>(
                TaskCreationCubitParams{.studioCubit = params_.studioCubit,
                                        .onCreateTask = [self](CreateGlobalTaskRequest r) -> QCoro::Task<> {
                                            // With the page gone the wizard still needs a task to
                                            // wait on, so it gets an empty one. This callback is
                                            // no coroutine itself; it hands on the one from
                                            // submitNewTask(), so no coroutine frame depends on
                                            // its captures.
                                            if (!self)
                                                return []() -> QCoro::Task<> { co_return; }();
                                            return self->submitNewTask(std::move(r));
                                        },
                                        .initialTitle = request_.title.optional(),
                                        .initialDescription = request_.description.optional()},
                Clock::instance());
            creation_ = new TaskCreationView({.onCancel =
                                                  [self] {
                                                      if (self)
                                                          self->closeTaskCreation();
                                                  },
                                              .creation = std::move(creation)},
                                             this);
            layout()->addWidget(creation_);
            creation_->show();
        }
        return;
    }
    if (creation_) {
        creation_->hide();
        // This can run from inside the wizard's own cancel or create callback, so deleting it at
        // once would destroy the object whose code is still running.
        creation_->deleteLater();
        creation_ = nullptr;
    }
    listView_->show();
    listPane_->setInput({.tasks = tasks_,
                         .selectedIndex = selectedTask_ ? selectedIndex_ : std::nullopt,
                         // No further page while a write is on its way: the footer's spinner stands for it.
                         .isLoading = state.isLoading || state.isWriting,
                         .hasMore = state.hasMore,
                         .currentPage = state.page,
                         .totalCount = state.totalCount});
    if (!selectedTask_) {
        if (preview_) {
            preview_->hide();
            // The panel's own close button leads here through selectTaskAt(), so its deletion must
            // wait until that callback has returned.
            preview_->deleteLater();
            preview_ = nullptr;
        }
        return;
    }
    const GlobalTask task = *selectedTask_;
    std::function<void()> openKnowledge;
    // Without artifacts the callback stays empty, which tells the panel there is no knowledge page
    // to open. The id and title are captured by value, as the tap comes long after this method has
    // returned.
    if (task.knowledgeCore && !task.knowledgeCore->artifacts.isEmpty())
        openKnowledge = [id = task.id, title = task.title] {
            goToPage(routes::taskKnowledgeDetail,
                     QVariantMap{{QStringLiteral("taskId"), id}, {QStringLiteral("taskTitle"), title}});
        };
    TaskPreviewPanelParams params{.task = task,
                                  .onClose =
                                      [self] {
                                          if (self)
                                              self->selectTaskAt(std::nullopt);
                                      },
                                  .onOpenKnowledge = std::move(openKnowledge)};
    // A panel that is already open is kept together with its poller and just gets new values, also
    // when another task is selected.
    if (!preview_) {
        preview_ = new TaskPreviewPanel(
            std::move(params), std::make_shared<TaskPreviewPoller>(api_, cubit_, Clock::instance()), listView_);
        listView_->layout()->addWidget(preview_);
        preview_->show();
    } else {
        preview_->setParams(std::move(params));
    }
    // Measured on the whole window, not on this page, so the steps in previewPanelWidth() are
    // window widths.
    preview_->setFixedWidth(previewPanelWidth(window()->width()));
}

// A resize triggers no render, so the open panel's width is set again here by the same rule as in
// renderPanes().
void GlobalTaskManager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (preview_)
        preview_->setFixedWidth(previewPanelWidth(window()->width()));
}

} // namespace mofan
