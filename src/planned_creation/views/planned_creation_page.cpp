/*
 * Shows a month calendar of scheduled tasks beside a task list panel, and opens the editors,
 * detail panels and dialogs that act on those tasks. The page listens to the task, virtual human
 * and platform blocs and redraws on each change, choosing between error view, spinner and calendar
 * body. The body keeps its own tasks per month and reaches the page and the store through hooks
 * and events. What the user changes goes out as an event and comes back as new state through
 * render and setInputs. A body must be disposed before it goes, so that its waits stop and the
 * store's cache is cleared.
 */
#include "planned_creation/views/planned_creation_page.h"

#include "planned_creation/views/planned_calendar.h"
#include "planned_creation/views/planned_creation_guide.h"
#include "planned_creation/views/task_action_sheet.h"
#include "planned_creation/views/task_detail_styles.h"
#include "planned_creation/views/task_editor_dialog.h"
#include "planned_creation/views/task_list_side_panel.h"

#include "scheduled_tasks/state/planned_creation_bloc.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/views/task_execution_views.h"

#include "shell/main_frame/main_frame.h"
#include "shell/router/app_routes.h"

#include "accounts/state/platform_bloc.h"
#include "core/account/points_bloc.h"
#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "core/storage/key_value_store.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {

constexpr int kPlannedPagePadding = spaceStep::kLg;
constexpr int kPlannedPageGap = spaceStep::kLg;
constexpr int kPlannedCardPadding = spaceStep::kMd;
constexpr int kPlannedCardRadius = spaceStep::kLg;
constexpr int kPlannedErrorIcon = spaceStep::k5xl;
constexpr int kPlannedErrorWidth = 360;
constexpr int kPlannedSpinner = spaceStep::k3xl;

const QString kPlannedToutiao = QStringLiteral("toutiao");
const QString kPlannedXiaohongshu = QStringLiteral("xiaohongshu");

// The year counts too: May of one year and May of the next are different months.
bool plannedSameMonth(const QDate& a, const QDate& b)
{
    return a.year() == b.year() && a.month() == b.month();
}

QString plannedMonthKey(const QDate& month)
{
    // The same key names a month in monthTasks_ and in the load event, so both have to be built
    // here. monthKeyOf takes a date with a time, hence the midnight.
    return monthKeyOf(QDateTime(month, QTime(0, 0)));
}

// The accounts the task editor offers: Toutiao and Xiaohongshu, in the
// order given; an account the app cannot read is left out.
QList<PlatformEntity> plannedPublishAccounts(const PlatformState& state)
{
    QList<PlatformEntity> accounts;
    if (!state.paginationResult)
        return accounts;
    for (const Json& item : state.paginationResult->items) {
        // The try sits inside the loop, so an item that throws costs only itself and the items
        // after it are still read.
        try {
            PlatformEntity account = PlatformEntity::fromJson(item);
            if (account.platform == kPlannedToutiao || account.platform == kPlannedXiaohongshu)
                accounts.push_back(std::move(account));
        } catch (const std::exception&) {
        }
    }
    return accounts;
}

QList<ScheduledTask> plannedTaskValues(const PlannedTaskList& tasks)
{
    // Copies the tasks out of their references and skips null ones, so the result can be shorter
    // than the list given.
    QList<ScheduledTask> values;
    values.reserve(tasks.size());
    for (const Ref<ScheduledTask>& task : tasks)
        if (task)
            values.push_back(*task);
    return values;
}

// A rounded card of the theme's surface around the page's regions.
class PlannedCard : public QWidget {
public:
    explicit PlannedCard(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppThemeColors& colors = themeColorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(withOpacity(colors.shader4, 0.25), 1));
        painter.setBrush(colors.surface);
        // The 1 pixel pen is centred on the outline, so half a pixel of inset keeps it inside the
        // widget: at a width of 100 the outline runs from 0.5 to 99.5 and the stroke covers 0 to
        // 100.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPlannedCardRadius,
                                kPlannedCardRadius);
    }
};

// The editor's save for a new task: the saved draft goes to the store at
// once; what the server says shows through the store's state.
QCoro::Task<bool> plannedDraftSaved(std::function<void(const ScheduledTask&)> onCreate, TaskDraft saved)
{
    if (onCreate)
        onCreate(taskFromDraft(saved));
    co_return true;
}

QCoro::Task<> plannedOpenEditor(QPointer<QWidget> context, TaskEditorDialog::Params params)
{
    // The context may have gone before the coroutine gets to run. The parameters are taken by
    // value because the coroutine's frame must still hold them after the caller has returned.
    if (!context)
        co_return;
    QWidget* over = context.data();
    const Nullable<TaskDraft> answer = co_await showTaskEditorDialog(over, std::move(params));
    Q_UNUSED(answer);
}

QCoro::Task<> plannedConfirmDelete(QPointer<QWidget> context, ScheduledTask task,
                                   std::function<void(const ScheduledTask&)> onDelete)
{
    if (!context)
        co_return;
    QWidget* over = context.data();
    const QString title = task.title;
    // The wait can outlast the widget that asked. What follows it uses just the frame's own copies
    // of the task and of onDelete, never the context, so a confirmed deletion still goes out.
    const bool confirmed = co_await confirmTaskDeletion(over, title);
    if (confirmed && onDelete)
        onDelete(task);
}

// The first visit: the guide, then the flag, once the guide has closed.
QCoro::Task<> plannedShowGuideOnce(QPointer<PlannedCreationPage> page, std::shared_ptr<KeyValueStore> store)
{
    if (!store)
        co_return;
    const QString key = PlannedCreationPage::kTutorialKey;
    const Result<QString> stored = co_await store->read(key);
    // Only the exact text "true" counts as shown. A failed read counts as not shown, so the guide
    // comes up again rather than being lost.
    const bool shown = stored.isRight() && stored.value() == QStringLiteral("true");
    // The page is tested after the read because it can be closed while the read is under way. The
    // flag then stays unwritten and the guide is left for a later visit.
    if (shown || !page)
        co_return;
    QWidget* window = page->window();
    auto* guide = new PlannedCreationGuide;
    std::function<void()> noCloseAction;
    co_await showModalDialog(guide, window, noCloseAction, ModalDismissal::byEscape);
    // Written after the dialog's wait has ended, so a run that stops with the guide still open
    // shows it again next time. The shared pointer in the frame keeps the store alive until then.
    co_await store->write(key, QStringLiteral("true"));
}

} // namespace

// ---- error view ----

PlannedCreationErrorView::PlannedCreationErrorView(std::function<void()> onBack, QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    // Equal stretches above and below the card keep it in the vertical middle.
    outer->addStretch(1);
    auto* card = new PlannedCard(this);
    card->setFixedWidth(kPlannedErrorWidth);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl);
    column->setSpacing(spaceStep::kMd);
    column->addWidget(materialIcon(material::kError, kPlannedErrorIcon, themeOf(this).colorScheme().error, card), 0,
                      Qt::AlignHCenter);
    column->addWidget(taskThemedText(kTitle, typeStep::kTitle, true, &AppThemeColors::text, card));
    message_ = taskThemedText(kFallback, typeStep::kBody, false, &AppThemeColors::hint, card);
    column->addWidget(message_);
    GeneralButton::Params back;
    back.text = kBack;
    back.onPressed = std::move(onBack);
    back_ = new GeneralButton(back, card);
    column->addWidget(back_, 0, Qt::AlignHCenter);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

void PlannedCreationErrorView::setMessage(const std::optional<QString>& message)
{
    // The fallback stands in for a missing message only; a message that is present but empty is
    // shown as empty text.
    message_->setText(message ? *message : kFallback);
}

QString PlannedCreationErrorView::messageText() const
{
    return message_->text();
}

// ---- body ----

PlannedCreationBody::PlannedCreationBody(Services services, Hooks hooks, Inputs inputs, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), hooks_(std::move(hooks)), inputs_(std::move(inputs))
{
    const QDate today = Clock::instance().now().date();
    focusedMonth_ = today;
    selectedDate_ = today;

    CalendarActions actions;
    actions.changeMonth = [this](QDate month) { changeMonth(month); };
    actions.goToToday = [this] { goToToday(); };
    actions.selectDay = [this](QDate date) { selectDay(date); };
    actions.handleDayTap = [this](QDate date) { handleDayTap(date); };
    actions.openTaskEditorForDay = [this](QDate date) { openTaskEditorForDay(date); };
    actions.showTaskPopup = [this](const Ref<ScheduledTask>& task, QWidget* anchor) { showTaskPopup(task, anchor); };
    actions.showTaskActions = [this](const Ref<ScheduledTask>& task) { showTaskActions(task); };

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spaceStep::kMd);
    header_ = new CalendarHeader(focusedMonth_, actions, this);
    column->addWidget(header_);
    auto* gridCard = new PlannedCard(this);
    auto* gridColumn = new QVBoxLayout(gridCard);
    gridColumn->setContentsMargins(kPlannedCardPadding, kPlannedCardPadding, kPlannedCardPadding,
                                   kPlannedCardPadding);
    grid_ = new CalendarGrid(focusedMonth_, actions, gridCard);
    gridColumn->addWidget(grid_);
    column->addWidget(gridCard, 1);

    // Tasks the store already holds are filed under today's month, so the first render can draw
    // them before the load started in start() has answered.
    if (!inputs_.tasks.isEmpty()) {
        monthTasks_.insert(plannedMonthKey(focusedMonth_), inputs_.tasks);
        groupTasksByDay();
    }
    render();
    // After the first frame.
    QTimer::singleShot(0, this, [this] { start(); });
}

PlannedCreationBody::~PlannedCreationBody()
{
    dispose();
}

void PlannedCreationBody::dispose()
{
    // The page calls this before it lets the body go and the destructor calls it again. The second
    // call ends here, so the clear event is sent once.
    if (disposed_)
        return;
    // Set before the clear event goes out: the store's answer may lead back into this body, where
    // setInputs and the loaders do nothing once the flag is set.
    disposed_ = true;
    monthWait_.cancel();
    monthCap_.cancel();
    platformWait_.cancel();
    platformCap_.cancel();
    editorCheck_.cancel();
    editorCap_.cancel();
    if (services_.bloc)
        services_.bloc->add(PlannedCreationEventClearCache{});
}

void PlannedCreationBody::setInputs(Inputs inputs)
{
    // Compared before inputs_ is overwritten. Only a change of tasks causes a redraw; new virtual
    // humans or route values are just kept and are read when the next editor or panel opens.
    const bool newTasks = inputs.tasks != inputs_.tasks;
    inputs_ = std::move(inputs);
    if (!newTasks || disposed_)
        return;
    monthTasks_.insert(plannedMonthKey(focusedMonth_), inputs_.tasks);
    groupTasksByDay();
    render();
}

void PlannedCreationBody::start()
{
    // This runs a turn of the event loop after the constructor, and the page may have disposed the
    // body in between.
    if (disposed_)
        return;
    if (hooks_.onMonthShown)
        hooks_.onMonthShown(plannedSameMonth(focusedMonth_, Clock::instance().now().date()));
    loadMonthTasks();
    // Must come before openEditorWhenReady, which polls loadingPlatforms_ and would take a load
    // not yet begun for a finished one.
    loadTaskEditorPlatforms();
    if (inputs_.autoOpenTaskEditor && inputs_.date)
        openEditorWhenReady();
}

void PlannedCreationBody::render()
{
    header_->setFocusedMonth(focusedMonth_);
    grid_->setInputs(focusedMonth_, selectedDate_, tasksByDay_);
}

void PlannedCreationBody::groupTasksByDay()
{
    const QString key = plannedMonthKey(focusedMonth_);
    // The month's own list is preferred, but an empty one counts like a missing one: with nothing
    // stored for the month and three tasks in inputs_, those three are stored under its key and
    // grouped.
    PlannedTaskList source = monthTasks_.contains(key) ? monthTasks_.value(key) : inputs_.tasks;
    if (source.isEmpty() && !inputs_.tasks.isEmpty()) {
        monthTasks_.insert(key, inputs_.tasks);
        source = inputs_.tasks;
    }
    // The qualified name is needed because this method has the same name as the free function and
    // hides it.
    PlannedDayGrouping grouping = mofan::groupTasksByDay(source);
    tasksByDay_ = std::move(grouping.tasksByDay);
    seenTaskIds_ = std::move(grouping.seenTaskIds);
}

void PlannedCreationBody::loadMonthTasks()
{
    if (disposed_ || !services_.bloc)
        return;
    // Captured by value below, so the answer is stored under the month that was asked for.
    const QString key = plannedMonthKey(focusedMonth_);
    // Tasks already stored for the month are drawn at once, while the load below still goes out to
    // refresh them.
    if (!loadingMonth_ && !monthTasks_.value(key).isEmpty()) {
        groupTasksByDay();
        render();
    }
    // One wait at a time: the answer of the newest load is the one awaited,
    // so an older month's wait never takes a newer month's list, nor ends
    // the loading of the month on show.
    loadingMonth_ = true;
    monthWait_ = services_.bloc->listen([this, key](const PlannedCreationState& state) {
        // States sent while the load is running are passed over; the first one that is no longer
        // loading is the answer and ends both the wait and its time limit.
        if (state.isLoadingTasks)
            return;
        const PlannedTaskList tasks = state.tasks;
        monthWait_.cancel();
        monthCap_.cancel();
        monthTasks_.insert(key, tasks);
        groupTasksByDay();
        loadingMonth_ = false;
        render();
    });
    // Without an answer within kLoadCapMs the wait is dropped and the month is drawn from what is
    // at hand, so loadingMonth_ cannot stay set for good.
    monthCap_ = Clock::instance().singleShot(kLoadCapMs, [this] {
        monthWait_.cancel();
        if (!loadingMonth_)
            return;
        groupTasksByDay();
        loadingMonth_ = false;
        render();
    });
    try {
        // Sent after the listener is in place, so an answer given while add is still running is
        // not missed.
        services_.bloc->add(PlannedCreationEventLoadTasksByMonth{key, {}, {}});
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("Error loading tasks for month ") + key + QStringLiteral(": ")
                                  + QString::fromUtf8(e.what());
        // An answer may have arrived before the throw; then the month is already drawn and nothing
        // is left to do.
        if (loadingMonth_) {
            groupTasksByDay();
            loadingMonth_ = false;
            render();
        }
    }
}

void PlannedCreationBody::loadTaskEditorPlatforms()
{
    if (disposed_)
        return;
    loadingPlatforms_ = true;
    // With no bloc there is no answer to wait for. Clearing the flag lets openEditorWhenReady go
    // ahead at its first check, with no accounts.
    if (!services_.platforms) {
        loadingPlatforms_ = false;
        return;
    }
    platformWait_ = services_.platforms->listen([this](const PlatformState& state) {
        // A state without a result is no answer yet. A result without usable accounts is one: it
        // ends the wait and leaves accounts_ empty.
        if (!state.paginationResult)
            return;
        QList<PlatformEntity> accounts = plannedPublishAccounts(state);
        platformWait_.cancel();
        platformCap_.cancel();
        accounts_ = std::move(accounts);
        loadingPlatforms_ = false;
    });
    // Running out of time clears the flag but leaves accounts_ as it was, so an editor opened
    // afterwards offers whatever was known before.
    platformCap_ = Clock::instance().singleShot(kLoadCapMs, [this] {
        platformWait_.cancel();
        loadingPlatforms_ = false;
    });
    try {
        services_.platforms->add(PlatformEventInitial{Nullable<std::int64_t>(0)});
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("Error loading platforms: ") + QString::fromUtf8(e.what());
        // No answer is expected after a throw, so the listener and the time limit are ended here
        // by hand.
        platformWait_.cancel();
        platformCap_.cancel();
        loadingPlatforms_ = false;
    }
}

void PlannedCreationBody::openEditorWhenReady()
{
    if (disposed_ || autoOpened_ || inputs_.virtualHumans.isEmpty() || !inputs_.date)
        return;
    // Set once and never reset, so a body opens the editor by itself at most one time.
    autoOpened_ = true;
    // The day is taken in local time: 18:00 UTC on 31 May is 02:00 on 1 June at UTC+8, so there
    // the calendar shows June and the task is drafted for 1 June.
    const QDate date = inputs_.date->toLocalTime().date();
    const std::optional<QString> title = inputs_.initTitle;
    showRequestedDay(date);
    // Shared by the check and the time limit below. Whichever comes first stops both, so the
    // editor opens once.
    auto open = [this, date, title] {
        editorCheck_.cancel();
        editorCap_.cancel();
        openTaskEditorForDay(date, title);
    };
    // Waits for the accounts because the new draft is built from accounts_ at the moment the
    // editor opens.
    editorCheck_ = Clock::instance().periodic(kEditorCheckMs, [this, open] {
        if (!loadingPlatforms_)
            open();
    });
    // The accounts are not waited for longer than this.
    editorCap_ = Clock::instance().singleShot(kEditorWaitMs, [this, open] {
        if (editorCheck_.isActive())
            open();
    });
}

void PlannedCreationBody::showRequestedDay(QDate date)
{
    if (disposed_ || !date.isValid())
        return;
    // Worked out before focusedMonth_ changes. With 3 May in focus, 20 May only moves the
    // selection, while 2 June also tells the page and loads June.
    const bool otherMonth = !plannedSameMonth(date, focusedMonth_);
    selectedDate_ = date;
    focusedMonth_ = date;
    if (otherMonth) {
        if (hooks_.onMonthShown)
            hooks_.onMonthShown(plannedSameMonth(date, Clock::instance().now().date()));
        loadMonthTasks();
    }
    render();
}

void PlannedCreationBody::goToToday()
{
    const QDate today = Clock::instance().now().date();
    focusedMonth_ = today;
    // Unlike changeMonth, this moves the selected day as well. The month is loaded again even if
    // it is already the one on show.
    selectedDate_ = today;
    if (hooks_.onMonthShown)
        hooks_.onMonthShown(true);
    render();
    loadMonthTasks();
}

void PlannedCreationBody::changeMonth(QDate month)
{
    // Set before the hook is called: the page may render in answer and come straight back through
    // setInputs, which files tasks under the focused month.
    focusedMonth_ = month;
    if (hooks_.onMonthShown)
        hooks_.onMonthShown(plannedSameMonth(month, Clock::instance().now().date()));
    render();
    loadMonthTasks();
}

void PlannedCreationBody::selectDay(QDate date)
{
    selectedDate_ = date;
    render();
}

void PlannedCreationBody::handleDayTap(QDate date)
{
    // A day that has tasks does nothing here; a day missing from the map gives an empty list and
    // so opens the editor.
    if (tasksByDay_.value(date).isEmpty())
        openTaskEditorForDay(date);
}

TaskEditorServices PlannedCreationBody::editorServices() const
{
    // Asked for anew at each use, so an editor gets the services as they are when it opens.
    return services_.editor ? services_.editor() : TaskEditorServices{};
}

void PlannedCreationBody::openTaskEditorForDay(QDate date, std::optional<QString> initTitle,
                                               std::optional<ScheduledTask> existing)
{
    if (disposed_)
        return;
    // An existing task goes to the detail panel without an anchor, and the date and title passed
    // in are then ignored.
    if (existing) {
        showTaskDetailPanel(this, taskPanelParams(*existing, nullptr));
        return;
    }
    const TaskEditorServices editor = editorServices();
    TaskEditorDialog::Params params;
    params.draft = newTaskDraft(accounts_, date, nullptr, inputs_.virtualHumans, initTitle.value_or(QString()),
                                Clock::instance().now());
    params.virtualHumans = inputs_.virtualHumans;
    // Captures a copy of the hook and not the body, because the page can drop this body while the
    // editor is still open.
    params.save = [onCreate = hooks_.onCreateTask](TaskDraft saved) {
        return plannedDraftSaved(onCreate, std::move(saved));
    };
    params.store = editor.store;
    params.toasts = editor.toasts;
    params.points = editor.points;
    // Tied to the window rather than to this body, so replacing the body does not take away the
    // widget the dialog was opened over.
    runDetached(plannedOpenEditor(QPointer<QWidget>(window()), std::move(params)));
}

void PlannedCreationBody::showTaskPopup(const Ref<ScheduledTask>& task, QWidget* anchor)
{
    if (!task || disposed_)
        return;
    if (hooks_.onSelectTask)
        hooks_.onSelectTask(*task);
    showTaskDetailPanel(this, taskPanelParams(*task, anchor));
}

// Gathers what the panel needs from the body's current inputs and accounts. The anchor's box is
// given in the coordinates of its window: an anchor at (40, 30) in a parent at (200, 100) of the
// window yields (240, 130).
TaskDetailPanel::Params PlannedCreationBody::taskPanelParams(const ScheduledTask& task, QWidget* anchor) const
{
    TaskDetailPanel::Params params;
    params.task = task;
    params.virtualHumans = inputs_.virtualHumans;
    params.accounts = accounts_;
    params.onTaskSaved = hooks_.onUpdateTask;
    params.onDelete = hooks_.onDeleteTask;
    // Beside the element when it has a box on screen, else centred.
    if (anchor && anchor->isVisible() && !anchor->size().isEmpty())
        params.anchorRect = QRect(anchor->mapTo(anchor->window(), QPoint(0, 0)), anchor->size());
    params.onShowRunnerPanel = services_.showRunnerPanel;
    params.editor = editorServices();
    return params;
}

void PlannedCreationBody::showTaskActions(const Ref<ScheduledTask>& task)
{
    if (!task || disposed_)
        return;
    // A copy, because the sheet's choices run later, when the store may already hold another list.
    // The guarded pointer covers the body going away in the meantime.
    const ScheduledTask shown = *task;
    QPointer<PlannedCreationBody> self(this);
    showTaskActionSheet(
        this,
        [self, shown] {
            if (self)
                self->openTaskEditorForDay(shown.scheduledTime.toLocalTime().date(), std::nullopt, shown);
        },
        [self, shown] {
            if (self)
                self->askToDelete(shown);
        });
}

void PlannedCreationBody::askToDelete(const ScheduledTask& task)
{
    runDetached(plannedConfirmDelete(QPointer<QWidget>(this), task, hooks_.onDeleteTask));
}

// ---- root ----

PlannedCreationPage::PlannedCreationPage(Services services, std::optional<QVariantMap> extras, QWidget* parent)
    : QWidget(parent), services_(std::move(services)), extras_(std::move(extras))
{
    humans_ = services_.makeVirtualHumans ? services_.makeVirtualHumans() : nullptr;
    platforms_ = services_.makePlatforms ? services_.makePlatforms() : nullptr;
    // Read before the first render, so that the first body already receives the route's date,
    // title and request to open the editor.
    params_.handle(extras_);

    // Two stacks are nested: this one switches the whole page between content_ and error_, and
    // card_ switches the card between spinner, error and body. render() sets both.
    root_ = new QStackedLayout(this);
    content_ = new QWidget(this);
    auto* row = new QHBoxLayout(content_);
    row->setContentsMargins(kPlannedPagePadding, kPlannedPagePadding, kPlannedPagePadding, kPlannedPagePadding);
    row->setSpacing(kPlannedPageGap);

    TaskListSidePanel::Actions sideActions;
    // The callbacks below hold their own reference to the bloc and test it, since a page can be
    // built without one.
    const auto bloc = services_.bloc;
    sideActions.onSelectTask = [bloc](ScheduledTask task) {
        if (bloc)
            bloc->add(PlannedCreationEventSelectTask{Nullable<QString>(task.id)});
    };
    sideActions.onUpdateTask = [bloc](ScheduledTask task) {
        if (bloc)
            bloc->add(PlannedCreationEventUpdateTask{makeRef<ScheduledTask>(std::move(task))});
    };
    sideActions.onDeleteTask = [bloc](ScheduledTask task) {
        if (bloc)
            bloc->add(PlannedCreationEventRemoveTask{task.id});
    };
    sideActions.onShowRunnerPanel = [this] { showRunnerPanel(); };
    side_ = new TaskListSidePanel(std::move(sideActions), {}, content_);
    row->addWidget(side_);

    auto* card = new PlannedCard(content_);
    card_ = new QStackedLayout(card);
    loading_ = new QWidget(card);
    {
        auto* column = new QVBoxLayout(loading_);
        column->addStretch(1);
        column->addWidget(new LoadingSpinner(kPlannedSpinner, themeColorsOf(this).primary, 3, loading_), 0,
                          Qt::AlignHCenter);
        column->addWidget(taskThemedText(kLoadingText, typeStep::kBody, false, &AppThemeColors::hint, loading_));
        column->addStretch(1);
    }
    card_->addWidget(loading_);
    // Used by both error views. It just clears the error in the store; the state that follows
    // makes render() leave the view.
    const auto clearError = [bloc] {
        if (bloc)
            bloc->add(PlannedCreationEventClearError{});
    };
    cardError_ = new PlannedCreationErrorView(clearError, card);
    card_->addWidget(cardError_);
    bodyHost_ = new QWidget(card);
    auto* hostColumn = new QVBoxLayout(bodyHost_);
    hostColumn->setContentsMargins(kPlannedCardPadding, kPlannedCardPadding, kPlannedCardPadding,
                                   kPlannedCardPadding);
    card_->addWidget(bodyHost_);
    row->addWidget(card, 1);

    root_->addWidget(content_);
    error_ = new PlannedCreationErrorView(clearError, this);
    root_->addWidget(error_);

    if (bloc)
        storeChanges_ = bloc->listen([this](const PlannedCreationState&) { render(); });
    if (humans_)
        humanChanges_ = humans_->listen([this](const AIVirtualHumanState&) { render(); });
    if (platforms_)
        platformChanges_ = platforms_->listen([this](const PlatformState&) { render(); });
    // Draws the state the blocs already have instead of waiting for their next change.
    render();

    // After the first frame: the guide on the first visit.
    QPointer<PlannedCreationPage> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            runDetached(plannedShowGuideOnce(self, self->services_.store));
    });
}

PlannedCreationPage::~PlannedCreationPage()
{
    // Nothing the body says as it goes may reach a root that is going.
    storeChanges_.cancel();
    humanChanges_.cancel();
    platformChanges_.cancel();
    // The body goes here, while the page's members still exist; left to the base class, it would
    // be destroyed after them.
    if (body_) {
        body_->dispose();
        delete body_.data();
    }
    // These two blocs came from the page's own factories, so the page closes them, after the body
    // that listens to one of them is gone. The task bloc was handed in and is left open.
    if (humans_)
        humans_->close();
    if (platforms_)
        platforms_->close();
}

void PlannedCreationPage::takeRouteExtra(const RouteExtra& extra)
{
    handlePlannedCreationRouteExtras(plannedCreationExtras(extra));
}

void PlannedCreationPage::handlePlannedCreationRouteExtras(const std::optional<QVariantMap>& extras)
{
    if (!extras)
        return;
    const std::optional<QVariantMap> previous = std::exchange(extras_, extras);
    // The same arguments arriving again change nothing, so a repeated navigation does not open a
    // second editor.
    if (sameRouteArguments(previous, extras))
        return;
    params_.handle(extras);
    // Comes before the timers below, because it creates the body they need or passes it the new
    // values.
    render();
    if (!params_.autoOpenTaskEditor || !params_.date)
        return;
    const QDate date = params_.date->toLocalTime().date();
    const std::optional<QString> title = params_.initTitle;
    QPointer<PlannedCreationPage> self(this);
    // The day is shown in one turn of the event loop and the editor opens in the next. A body made
    // by the render above queued its start() earlier, so that runs first. The pointers are tested
    // each time because the body may go between turns.
    QTimer::singleShot(0, this, [self, date, title] {
        if (!self || !self->body_)
            return;
        QPointer<PlannedCreationBody> body = self->body_;
        body->showRequestedDay(date);
        QTimer::singleShot(0, body, [body, date, title] {
            if (body)
                body->openTaskEditorForDay(date, title);
        });
    });
}

PlannedCreationErrorView* PlannedCreationPage::shownErrorView() const
{
    return root_->currentWidget() == error_ ? error_ : nullptr;
}

bool PlannedCreationPage::showsLoading() const
{
    // Both stacks are asked, as the spinner is in view only while content_ is the page on top.
    return root_->currentWidget() == content_ && card_->currentWidget() == loading_;
}

QList<PlatformEntity> PlannedCreationPage::platformAccounts() const
{
    // Read from the bloc's state on each call, unlike the body's accounts_, which stay as they
    // were when its own wait ended.
    return platforms_ ? plannedPublishAccounts(platforms_->state()) : QList<PlatformEntity>();
}

TaskEditorServices PlannedCreationPage::editorServices() const
{
    TaskEditorServices editor;
    editor.store = services_.store;
    editor.toasts = services_.toasts;
    editor.points = services_.points;
    // Points given to the page come first; otherwise the main frame's are used if the page sits in
    // one that provides them. If neither has any, points stays empty.
    if (!editor.points) {
        if (MainFrame* frame = MainFrame::of(this); frame && frame->holders().provides<PointsBloc>())
            editor.points = frame->holders().read<PointsBloc>();
    }
    return editor;
}

void PlannedCreationPage::showRunnerPanel() const
{
    if (services_.showRunnerPanel)
        services_.showRunnerPanel();
    else
        TaskRunnerController::instance()->showPanel();
}

PlannedCreationBody::Inputs PlannedCreationPage::bodyInputs(const PlannedCreationState& state) const
{
    PlannedCreationBody::Inputs inputs;
    inputs.tasks = state.tasks;
    if (humans_)
        inputs.virtualHumans = humans_->state().virtualHumans;
    inputs.autoOpenTaskEditor = params_.autoOpenTaskEditor;
    inputs.date = params_.date;
    inputs.initTitle = params_.initTitle;
    return inputs;
}

void PlannedCreationPage::render()
{
    // Without the task bloc nothing is drawn, and both stacks stay on the first widget added to
    // them: content_ with the spinner. It also means ensureBody always has a bloc.
    if (!services_.bloc)
        return;
    // A copy: the body's work below may emit a new state and free this one.
    const PlannedCreationState state = services_.bloc->state();
    const bool humansLoading = humans_ && humans_->state().isLoading;

    // The side panel is fed before the choice below, so it holds current data even while an error
    // or the spinner is on show.
    TaskListSidePanel::Inputs side;
    side.tasks = plannedTaskValues(state.tasks);
    side.isCurrentMonth = isCurrentMonth_;
    if (humans_)
        side.virtualHumans = humans_->state().virtualHumans;
    side.accounts = platformAccounts();
    side_->setInputs(std::move(side));
    side_->setEditorServices(editorServices());

    // An error takes precedence over loading. Both views get the same message, and the body is
    // dropped, so a new one starts from today's month after the error is cleared.
    if (state.hasError) {
        error_->setMessage(state.errorMessage ? std::optional<QString>(*state.errorMessage) : std::nullopt);
        cardError_->setMessage(state.errorMessage ? std::optional<QString>(*state.errorMessage) : std::nullopt);
        root_->setCurrentWidget(error_);
        card_->setCurrentWidget(cardError_);
        disposeBody();
        return;
    }
    root_->setCurrentWidget(content_);
    // Only the virtual humans' loading hides the calendar. Loading tasks does not, since the body
    // would otherwise be thrown away by the very load it asked for.
    if (humansLoading) {
        card_->setCurrentWidget(loading_);
        disposeBody();
        return;
    }
    ensureBody(state);
    card_->setCurrentWidget(bodyHost_);
}

void PlannedCreationPage::ensureBody(const PlannedCreationState& state)
{
    // A living body is kept and just given new inputs, which preserves its month, selected day and
    // stored tasks.
    if (body_) {
        body_->setInputs(bodyInputs(state));
        return;
    }
    PlannedCreationBody::Services services;
    services.bloc = services_.bloc;
    services.platforms = platforms_;
    // Hooks and services are copied into panels and dialogs that may outlive the page, so they
    // hold a guarded pointer to it or the bloc itself.
    QPointer<PlannedCreationPage> self(this);
    services.editor = [self]() { return self ? self->editorServices() : TaskEditorServices{}; };
    services.showRunnerPanel = [self] {
        if (self)
            self->showRunnerPanel();
    };
    PlannedCreationBody::Hooks hooks;
    const auto bloc = services_.bloc;
    hooks.onSelectTask = [bloc](const ScheduledTask& task) {
        // No null test is needed: ensureBody is called only from render(), which returns early
        // without a bloc.
        bloc->add(PlannedCreationEventSelectTask{Nullable<QString>(task.id)});
    };
    hooks.onCreateTask = [bloc](const ScheduledTask& task) {
        bloc->add(PlannedCreationEventCreateTask{makeRef<ScheduledTask>(task)});
    };
    hooks.onUpdateTask = [bloc](const ScheduledTask& task) {
        bloc->add(PlannedCreationEventUpdateTask{makeRef<ScheduledTask>(task)});
    };
    hooks.onDeleteTask = [bloc](const ScheduledTask& task) { bloc->add(PlannedCreationEventRemoveTask{task.id}); };
    hooks.onMonthShown = [self](bool current) {
        // An unchanged answer causes no render, so moving from one past month to another leaves
        // the side panel alone. The flag is set first because render() reads it.
        if (!self || self->isCurrentMonth_ == current)
            return;
        self->isCurrentMonth_ = current;
        self->render();
    };
    body_ = new PlannedCreationBody(std::move(services), std::move(hooks), bodyInputs(state), bodyHost_);
    bodyHost_->layout()->addWidget(body_);
}

void PlannedCreationPage::disposeBody()
{
    if (!body_)
        return;
    // Taken out first: the store's answer to the body's farewell rebuilds
    // the page, which must not find the body again.
    QPointer<PlannedCreationBody> going = std::exchange(body_, nullptr);
    // Deletion is deferred, and a new body may join the same layout before it happens; a hidden
    // widget takes no room there.
    going->hide();
    going->dispose();
    // Tested again because the farewell can run other code. deleteLater is used since one of the
    // body's own methods may still be running further up the call stack.
    if (going)
        going->deleteLater();
}

} // namespace mofan
