#pragma once
// The planned-creation page at "/planned_creation": the month's task lists
// on the left and, in a card beside them, the month calendar. From the
// calendar the user plans a task on a day (a tap on an empty day, or a double
// tap on any), opens a task beside its cell, and edits or deletes it from its
// action sheet. Other features open the page with extras that ask it to open
// the task editor for a day at once; the page shows its five-page guide the
// first time it is visited.
//
// The root (PlannedCreationPage) keeps the extras it was given, the state
// holders of the page and the layout; the body (PlannedCreationBody, made
// once the virtual humans have loaded and while no error is shown) keeps the
// month cache and its days, loads months and accounts, and opens the
// editor, the task panel and the sheet. The tasks themselves live in the
// app-wide planned-task store; the page sends it events and shows its state.
#include "planned_creation/models/planned_day_tasks.h"
#include "planned_creation/models/planned_route_params.h"
#include "planned_creation/views/task_detail_panel.h"

#include "shell/router/route_extra_taker.h"

#include "accounts/models/platform_entity.h"
#include "core/clock/timer_handle.h"
#include "records/broadcast.h"
#include "virtual_humans/models/virtual_human.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace mofan {

class CalendarGrid;
class CalendarHeader;
class GeneralButton;
class GeneralText;
class KeyValueStore;
class PlannedCreationBloc;
class PlannedCreationBody;
class PlatformBloc;
class PointsBloc;
class TaskListSidePanel;
class ToastPresenter;
class VirtualHumanListBloc;
struct PlannedCreationState;

// The error view of the page: "出现错误", the store's message and "返回".
class PlannedCreationErrorView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("出现错误");
    static inline const QString kFallback = QStringLiteral("加载失败，请稍后重试");
    static inline const QString kBack = QStringLiteral("返回");

    explicit PlannedCreationErrorView(std::function<void()> onBack, QWidget* parent = nullptr);
    void setMessage(const std::optional<QString>& message);
    QString messageText() const;
    GeneralButton* backButton() const { return back_; }

private:
    GeneralText* message_ = nullptr;
    GeneralButton* back_ = nullptr;
};

class PlannedCreationBody : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kLoadCapMs = 10000;
    static constexpr qint64 kEditorCheckMs = 100;
    static constexpr qint64 kEditorWaitMs = 5000;

    // Given by the root at every rebuild.
    struct Inputs {
        PlannedTaskList tasks;
        QList<VirtualHuman> virtualHumans;
        bool autoOpenTaskEditor = false;
        std::optional<QDateTime> date;
        std::optional<QString> initTitle;
    };
    // What the body asks of the root.
    struct Hooks {
        std::function<void(const ScheduledTask&)> onSelectTask {};
        std::function<void(const ScheduledTask&)> onCreateTask {};
        std::function<void(const ScheduledTask&)> onUpdateTask {};
        std::function<void(const ScheduledTask&)> onDeleteTask {};
        std::function<void(bool)> onMonthShown {};
    };
    struct Services {
        std::shared_ptr<PlannedCreationBloc> bloc;
        std::shared_ptr<PlatformBloc> platforms;
        std::function<TaskEditorServices()> editor {};
        std::function<void()> showRunnerPanel {};
    };

    PlannedCreationBody(Services services, Hooks hooks, Inputs inputs, QWidget* parent = nullptr);
    ~PlannedCreationBody() override;

    // A new task list of the store (another list than before) becomes the
    // shown month's and regroups the days.
    void setInputs(Inputs inputs);
    // Stops the body's waits and tells the store to forget its months; the
    // body's destruction does it when nobody did before.
    void dispose();

    // What the calendar and the root call.
    void goToToday();
    void changeMonth(QDate month);
    void selectDay(QDate date);
    void handleDayTap(QDate date);
    void openTaskEditorForDay(QDate date, std::optional<QString> initTitle = std::nullopt,
                              std::optional<ScheduledTask> existing = std::nullopt);
    void showTaskPopup(const Ref<ScheduledTask>& task, QWidget* anchor);
    void showTaskActions(const Ref<ScheduledTask>& task);
    // Shows the day selected in its month; another month than the one shown
    // is loaded too.
    void showRequestedDay(QDate date);

    QDate focusedMonth() const { return focusedMonth_; }
    QDate selectedDate() const { return selectedDate_; }
    const PlannedTasksByDay& tasksByDay() const { return tasksByDay_; }
    const QHash<QString, PlannedTaskList>& monthTasks() const { return monthTasks_; }
    bool isLoadingMonth() const { return loadingMonth_; }
    bool isLoadingPlatforms() const { return loadingPlatforms_; }
    const QList<PlatformEntity>& accounts() const { return accounts_; }
    CalendarHeader* header() const { return header_; }
    CalendarGrid* grid() const { return grid_; }
    // The automatic opening of the editor still waits for the accounts.
    bool isWaitingToOpenEditor() const { return editorCheck_.isActive(); }

private:
    void start();
    void loadMonthTasks();
    void loadTaskEditorPlatforms();
    void openEditorWhenReady();
    void groupTasksByDay();
    void render();
    TaskEditorServices editorServices() const;
    // The task panel of a task, beside `anchor` when it has one.
    TaskDetailPanel::Params taskPanelParams(const ScheduledTask& task, QWidget* anchor) const;
    void askToDelete(const ScheduledTask& task);

    Services services_;
    Hooks hooks_;
    Inputs inputs_;
    QDate focusedMonth_;
    QDate selectedDate_;
    QHash<QString, PlannedTaskList> monthTasks_;
    PlannedTasksByDay tasksByDay_;
    QSet<QString> seenTaskIds_;
    bool loadingMonth_ = true;
    bool loadingPlatforms_ = true;
    QList<PlatformEntity> accounts_;
    bool disposed_ = false;
    bool autoOpened_ = false;

    Subscription monthWait_;
    TimerHandle monthCap_;
    Subscription platformWait_;
    TimerHandle platformCap_;
    TimerHandle editorCheck_;
    TimerHandle editorCap_;

    CalendarHeader* header_ = nullptr;
    CalendarGrid* grid_ = nullptr;
};

class PlannedCreationPage : public QWidget, public RouteExtraTaker {
    Q_OBJECT
public:
    static inline const QString kTutorialKey = QStringLiteral("has_shown_planned_creation_tutorial");
    static inline const QString kLoadingText = QStringLiteral("加载中...");

    struct Services {
        // The app-wide store of planned tasks; the page never closes it.
        std::shared_ptr<PlannedCreationBloc> bloc;
        // Make the page's own holders; the virtual humans start loading as
        // they are made. Both are closed with the page.
        std::function<std::shared_ptr<VirtualHumanListBloc>()> makeVirtualHumans;
        std::function<std::shared_ptr<PlatformBloc>()> makePlatforms;
        // The guide's flag and the editor's remembered choices.
        std::shared_ptr<KeyValueStore> store;
        // Where the editor's errors go; the app's toasts when none.
        std::shared_ptr<ToastPresenter> toasts {};
        // The points balance the editor's template editor shows; the main
        // frame's when none.
        std::shared_ptr<PointsBloc> points {};
        // Brings up the runner panel; the runner controller's when none.
        std::function<void()> showRunnerPanel {};
    };

    PlannedCreationPage(Services services, std::optional<QVariantMap> extras, QWidget* parent = nullptr);
    ~PlannedCreationPage() override;

    // New extras while the page is shown.
    void takeRouteExtra(const RouteExtra& extra) override;
    void handlePlannedCreationRouteExtras(const std::optional<QVariantMap>& extras);

    const PlannedRouteParams& routeParams() const { return params_; }
    bool isCurrentMonth() const { return isCurrentMonth_; }
    PlannedCreationBody* body() const { return body_; }
    TaskListSidePanel* sidePanel() const { return side_; }
    // The error view in place of the whole content, or null while none shows.
    PlannedCreationErrorView* shownErrorView() const;
    // Whether the card shows "加载中..." while the virtual humans load.
    bool showsLoading() const;
    const std::shared_ptr<VirtualHumanListBloc>& virtualHumans() const { return humans_; }
    const std::shared_ptr<PlatformBloc>& platforms() const { return platforms_; }

private:
    void render();
    void ensureBody(const PlannedCreationState& state);
    void disposeBody();
    PlannedCreationBody::Inputs bodyInputs(const PlannedCreationState& state) const;
    QList<PlatformEntity> platformAccounts() const;
    TaskEditorServices editorServices() const;
    void showRunnerPanel() const;

    Services services_;
    std::shared_ptr<VirtualHumanListBloc> humans_;
    std::shared_ptr<PlatformBloc> platforms_;
    std::optional<QVariantMap> extras_;
    PlannedRouteParams params_;
    bool isCurrentMonth_ = true;

    Subscription storeChanges_;
    Subscription humanChanges_;
    Subscription platformChanges_;

    QStackedLayout* root_ = nullptr;
    QWidget* content_ = nullptr;
    PlannedCreationErrorView* error_ = nullptr;
    TaskListSidePanel* side_ = nullptr;
    QStackedLayout* card_ = nullptr;
    QWidget* loading_ = nullptr;
    PlannedCreationErrorView* cardError_ = nullptr;
    QWidget* bodyHost_ = nullptr;
    QPointer<PlannedCreationBody> body_;
};

} // namespace mofan
