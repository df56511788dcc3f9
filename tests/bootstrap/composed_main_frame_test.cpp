// The main frame as the application composes it: the view list of the opened
// workspace and the notification centre as frame-wide holders, the header's
// runner and notification buttons and delete of the selected document, the hot topics
// reloaded before "/my" opens, the settings dialog behind the user menu, and
// the planned-creation page, which takes new extras itself.
#include "accounts/register_accounts.h"
#include "core/account/points_bloc.h"
#include "core/account/user_repository.h"
#include "core/api/auth_bloc.h"
#include "core/config/asset_path.h"
#include "core/database/database_manager.h"
#include "core/launch/launch_options.h"
#include "core/launch/test_data_path_config.h"
#include "core/storage/key_value_store.h"
#include "instant_creation/input/views/creation_input_page.h"
#include "instant_creation/register_instant_creation.h"
#include "instant_creation/result/views/instant_creation_page.h"
#include "kit/i18n/localization.h"
#include "kit/inputs/text_controller.h"
#include "notifications/register_notifications.h"
#include "notifications/state/notification_cubit.h"
#include "notifications/views/notification_header_item.h"
#include "planned_creation/register_planned_creation.h"
#include "planned_creation/views/planned_creation_page.h"
#include "scheduled_tasks/register_scheduled_tasks.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/task_runner_service.h"
#include "scheduled_tasks/views/runner_indicator.h"
#include "scheduled_tasks/views/task_runner_panel.h"
#include "settings/register_settings.h"
#include "settings/state/settings_dialog_bloc.h"
#include "settings/views/appearance_settings_page.h"
#include "settings/views/settings_dialog.h"
#include "settings/views/settings_menu.h"
#include "shell/composition/app_composition.h"
#include "shell/header/app_header.h"
#include "shell/header/points_display.h"
#include "shell/header/user_area.h"
#include "shell/header/user_menu_clicks.h"
#include "shell/header/user_menu_entry.h"
#include "shell/header/user_menu_panel.h"
#include "shell/main_frame/main_frame.h"
#include "shell/register_shell.h"
#include "shell/root/root_view.h"
#include "shell/router/route_history.h"
#include "shell/sidebar/navigation_list.h"
#include "shell/sidebar/sidebar_item.h"
#include "shell/sidebar/sidebar_panel.h"
#include "shell/sidebar/slide_panel.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/recording_toast_presenter.h"
#include "topics/register_topics.h"
#include "topics/state/index_bloc.h"
#include "topics/views/hand_off_hot_topic.h"
#include "virtual_humans/register_virtual_humans.h"
#include "virtual_humans/services/virtual_human_api.h"
#include "workspace/register_workspace.h"
#include "workspace/state/view_list_bloc.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::clickUserMenuEntry;
using mofan::test::processPendingEvents;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// Stands in for the hot topics' bloc and notes where the app was when a reload was asked for,
// which lets a test check the order of reload and navigation.
class RecordingIndex : public IndexBloc {
public:
    RecordingIndex() : IndexBloc(std::make_shared<mofan::test::RecordingToastPresenter>())
    {
        // The last back entry is the current page. A reload sent before the navigation records the
        // page being left, one sent after it the page being opened.
        on<IndexEventInit>([this](const IndexEventInit&) { locations << RouteHistory::instance().backEntries().back().path; });
    }
    QStringList locations; // the page shown each time the reload was asked
};

// Builds one workspace of the user's profile. Without `opened` the key is left out altogether
// rather than sent as false; id "2" gets the uuid "w-2".
Json frameWorkspace(const char* id, std::optional<bool> opened = std::nullopt)
{
    Json j = {{"id", id}, {"name", "ws"}, {"uuid", std::string("w-") + id}};
    if (opened)
        j["opened"] = *opened;
    return j;
}

} // namespace

// Composes the real application parts against a loopback server and a fake clock. SetUp registers
// the parts the tests share; a test adds its own parts, pages and replies and only then calls
// openFrame(), which builds the root view from what is registered by that time.
class ComposedMainFrame : public test::WithFakeClock, protected test::ApiEnv {
protected:
    void SetUp() override
    {
        registry_->registerSingleton<AuthBloc>(std::make_shared<AuthBloc>());
        signIn(Json{{"uuid", "u-1"}, {"token", "tok-frame"}});
        // The list only loads pages here, so it needs no local database.
        registry_->registerFactory<DatabaseManager>([] { return std::shared_ptr<DatabaseManager>(); });
        LaunchComposition::Options options;
        // The composition runs on the test's clock, so the tests move it on with advance() instead
        // of waiting.
        options.clock = clock.get();
        app_ = std::make_unique<AppComposition>(*registry_, Environment::unitTest, std::make_shared<LaunchOptions>(),
                                                options);
        // The parts that fill the frame, as the application registers them.
        registerShell(*app_);
        registerSettings(*app_);
        registerScheduledTasks(*app_);
        registerNotifications(*app_);
        registerWorkspace(*app_);
        registerTopics(*app_);
        // These two replies report unread notifications, so a bell in the frame would have
        // something to fetch. The notification test counts the requests to both paths and expects
        // none.
        server_.replyJson("GET", "/api/v1/notifications",
                          ok(Json{{"notifications", Json::array()}, {"total_count", 0}, {"unread_count", 2}}));
        server_.replyJson("GET", "/api/v1/notifications/unread-count", ok(Json{{"total_unread", 2}}));
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        // Two workspaces, of which the second is marked as opened. The view list has to pick "2",
        // so simply taking the first one would show up.
        server_.replyJson("GET", "/api/v1/get-user",
                          ok(Json{{"uuid", "u-1"},
                                  {"user_workspaces", Json::array({frameWorkspace("1"), frameWorkspace("2", true)})}}));
    }
    // The order matters: the view goes first, while the composition, registry and clock it was
    // built from still exist, and pending events are handled before the runner is taken down.
    void TearDown() override
    {
        root_.reset();
        processPendingEvents();
        // The controller is reached through a static instance, so an open panel could carry over
        // into the next test. The runner test relies on starting with it closed.
        TaskRunnerController::instance()->destroy();
        // A refresh still under way reads the clock this test ends with.
        if (registry_->isReady<TaskRunnerService>())
            registry_->get<TaskRunnerService>()->dispose();
    }

    // The app's main frame composed from the parts, on the files page, once it
    // has its profile. The start screen stays where it is.
    MainFrame* openFrame()
    {
        // The contributions are copied here, so anything a test registers or replaces after
        // openFrame() does not reach this root view.
        RootViewOptions options = shellRootViewOptions(
            std::make_shared<const ShellContributions>(app_->contributions()), *registry_, *clock);
        options.localization = &Localization::instance();
        // Set after shellRootViewOptions() has filled the options, because it overrides whatever
        // that put here.
        options.profileAvailable = {};
        // Creation is asynchronous; runTask() drives it to its end, and root_ then owns the view.
        root_.reset(runTask(RootView::create(options)));
        root_->resize(1200, 800);
        // The window must really be shown: isVisible() is false for a child of a hidden window,
        // and several tests check it.
        test::showActive(root_.get());
        // The route is pushed once the root view exists, and its events are handled before the
        // shell frame is read.
        RouteHistory::instance().pushRoute(routes::files);
        processPendingEvents();
        auto* frame = qobject_cast<MainFrame*>(root_->routerView()->shellFrame());
        // Gives nullptr if the shell frame is not a MainFrame or is still loading when the wait
        // runs out, so callers must assert on the result before using it.
        if (!frame || !pumpUntil([frame] { return !frame->isLoading(); }))
            return nullptr;
        return frame;
    }

    std::unique_ptr<AppComposition> app_;
    // Declared after app_, so it is destroyed before it even without the reset in TearDown.
    std::unique_ptr<RootView> root_;
    std::shared_ptr<RecordingIndex> index_ = std::make_shared<RecordingIndex>();
};

TEST_F(ComposedMainFrame, ProvidesTheViewListAndReloadsHotTopicsBeforeMy)
{
    // The hot topics recorded, on a page that asks nothing of them.
    auto index = index_;
    // The lambdas hold their own shared reference to the recorder, while index_ lets the test read
    // it at any time.
    app_->addAppHolders([index](RootView& root) { root.provide<IndexBloc>([index] { return index; }); });
    app_->setPage(routes::my, [](const PageContext&) -> QWidget* { return new QLabel(QStringLiteral("my")); });
    MainFrame* frame = openFrame();
    ASSERT_TRUE(frame);

    auto viewList = frame->holders().read<ViewListBloc>();
    ASSERT_TRUE(viewList);
    // The workspace marked as opened in the profile, not the first in the list.
    EXPECT_EQ(viewList->workspace().id, "2");
    // A second read gives the same object, so those who read it from the frame share one view
    // list.
    EXPECT_EQ(frame->holders().read<ViewListBloc>(), viewList);

    // Sidebar items carry their route as object name, which is how the entry for "/my" is found.
    NavigationList* list = frame->sidebar()->findChild<SidebarPanel*>()->list();
    SidebarItem* my = nullptr;
    for (SidebarItem* item : list->items())
        if (item->objectName() == routes::my)
            my = item;
    ASSERT_TRUE(my);
    QTest::mouseClick(my, Qt::LeftButton, {}, QPoint(50, 24));
    processPendingEvents();
    // Comparing the whole list checks two things: the reload was asked exactly once, and the files
    // page was still the current one at that moment.
    EXPECT_EQ(index_->locations, QStringList{routes::files}) << "sent before the page changed";
    EXPECT_EQ(root_->router()->location(), routes::my);

    // The test's own shared pointer keeps the bloc alive past the frame, so it can still be asked
    // whether it was closed.
    root_.reset();
    processPendingEvents();
    EXPECT_TRUE(viewList->isClosed()) << "closed with the frame";
}

TEST_F(ComposedMainFrame, TheFramesBalanceLoadsAtOnceAndShowsInTheHeader)
{
    signIn(Json{{"uuid", "u-1"}, {"token", "tok-1"}});
    // A balance with a fraction, so that the bloc's exact value and the header's whole number can
    // be told apart.
    server_.replyJson("GET", "/api/v1/llm/ai-check-power", ok({{"power", 42.4}}));
    MainFrame* frame = openFrame();
    ASSERT_TRUE(frame);

    auto points = frame->holders().read<PointsBloc>();
    ASSERT_TRUE(points);
    ASSERT_TRUE(pumpUntil([&] { return points->state().balance() == 42.4; })) << "sent its initial event";
    // One request in all: the header shows the frame's balance without fetching it a second time.
    EXPECT_EQ(server_.requestCount("/api/v1/llm/ai-check-power"), 1u);
    // The shown number runs towards the new balance on the fake clock, so the full animation time
    // has to pass before the text is read. 42.4 ends as "42".
    advance(UserArea::kBalanceAnimationMs);
    EXPECT_EQ(frame->header()->userArea()->pointsDisplay()->shownText(), "42");
}

TEST_F(ComposedMainFrame, TheNotificationCentreIsTheStudioHomesAlone)
{
    MainFrame* frame = openFrame();
    ASSERT_TRUE(frame);
    for (QWidget* item : frame->header()->items())
        EXPECT_FALSE(qobject_cast<NotificationHeaderItem*>(item)) << "no bell in the app header";
    EXPECT_FALSE(frame->holders().provides<NotificationCubit>()) << "no frame-wide notification holder";
    // Three full poll periods pass, so a poller left running anywhere in the frame would have sent
    // a request by now.
    advance(3 * NotificationHeaderItem::kPollMs);
    processPendingEvents();
    EXPECT_EQ(server_.requestCount("/api/v1/notifications"), 0u);
    EXPECT_EQ(server_.requestCount("/api/v1/notifications/unread-count"), 0u);
}

TEST_F(ComposedMainFrame, TheRunnerButtonLeadsTheHeadersRightHandItems)
{
    MainFrame* frame = openFrame();
    ASSERT_TRUE(frame);
    const QList<QWidget*> items = frame->header()->items();
    // Exactly one item, so the runner button is both the first and the only one beside the user
    // area.
    ASSERT_EQ(items.size(), 1);
    auto* runner = qobject_cast<RunnerIndicator*>(items.front());
    ASSERT_TRUE(runner);
    EXPECT_TRUE(runner->isVisible());
    EXPECT_LT(runner->geometry().right(), frame->header()->userArea()->geometry().left()) << "left of the user area";

    // The runner panel lies over the whole frame as its topmost layer and
    // takes the pointer only while it is open.
    auto* panelRoot = frame->findChild<TaskRunnerRoot*>();
    ASSERT_TRUE(panelRoot);
    EXPECT_EQ(panelRoot->geometry(), frame->rect());
    // Qt paints sibling widgets in the order of the children list, so the last child lies on top.
    EXPECT_EQ(frame->children().last(), panelRoot) << "stacked above the content";
    const QPoint middle = frame->rect().center();
    // childAt() passes over hidden widgets and those transparent for the mouse. With the panel
    // closed, the middle of the frame must therefore not lead into this layer, although it covers
    // the whole frame.
    EXPECT_FALSE(panelRoot->isAncestorOf(frame->childAt(middle)));

    // A click opens the runner panel through the one controller.
    auto controller = TaskRunnerController::instance();
    // A precondition: were the panel open already, the click below would prove nothing.
    ASSERT_FALSE(controller->panelVisible());
    QTest::mouseClick(runner, Qt::LeftButton);
    EXPECT_TRUE(controller->panelVisible());
    EXPECT_TRUE(panelRoot->panel()->isVisible());
    // The same point now hits something inside the layer, so the content beneath no longer gets
    // the pointer there.
    EXPECT_TRUE(panelRoot->isAncestorOf(frame->childAt(middle)));
    controller->hidePanel();
    // The clock is not advanced after hiding, so the content has to get the pointer back at once
    // and not only after some transition.
    EXPECT_FALSE(panelRoot->isAncestorOf(frame->childAt(middle)));
}

TEST_F(ComposedMainFrame, TheUserMenusSettingsEntryOpensTheSettingsOnAppearance)
{
    registry_->registerFactory<DataPathConfig>([] { return std::make_shared<TestDataPathConfig>(); });
    MainFrame* frame = openFrame();
    ASSERT_TRUE(frame);
    clickUserMenuEntry(*frame, "settings");
    // The fake clock stands still by itself, so it is moved on to let the menu and the dialog
    // finish opening.
    advance(400);
    processPendingEvents();

    // Looked up from the root view, so the test does not depend on the dialog being a child of the
    // main frame.
    auto* dialog = root_->findChild<SettingsDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(qobject_cast<AppearanceSettingsPage*>(dialog->page()));
    // The page and the menu's highlight are checked apart, since one could change without the
    // other.
    EXPECT_TRUE(dialog->menu()->isHighlighted(SettingsPage::appearance));
}

TEST_F(ComposedMainFrame, ThePlannedCreationRouteShowsItsPageWhichTakesNewExtrasItself)
{
    // These parts are needed by this page only, and they have to be registered before openFrame()
    // copies the contributions.
    registerVirtualHumans(*app_);
    registerAccounts(*app_);
    registerPlannedCreation(*app_);
    // Written and finished before the page opens, so the page already finds the tutorial key set
    // to "true".
    runTask(registry_->get<KeyValueStore>()->write(PlannedCreationPage::kTutorialKey, QStringLiteral("true")));
    server_.replyJson("GET", VirtualHumanApi::kListPath, ok(Json::array()));
    server_.replyJson("GET", "/api/v1/ai/tasks", ok(Json::array()));
    ASSERT_NE(openFrame(), nullptr);

    // The extras travel as a variant map; the plain literal is turned into a QString from UTF-8.
    RouteHistory::instance().pushRoute(routes::plannedCreation, QVariantMap{{QStringLiteral("initTitle"), "甲"}});
    processPendingEvents();
    auto* page = qobject_cast<PlannedCreationPage*>(root_->routerView()->currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->routeParams().initTitle, QStringLiteral("甲"));
    // The route's values can be read as soon as the page exists, while its body is built later, so
    // the test waits for it before pushing again.
    ASSERT_TRUE(pumpUntil([page] { return page->body() != nullptr; }));

    // The same route with another title. The page must be the same object afterwards and must have
    // taken the new title, so it is updated in place and not rebuilt.
    RouteHistory::instance().pushRoute(routes::plannedCreation, QVariantMap{{QStringLiteral("initTitle"), "乙"}});
    processPendingEvents();
    EXPECT_EQ(root_->routerView()->currentPage(), page) << "the page stays";
    EXPECT_EQ(page->routeParams().initTitle, QStringLiteral("乙"));
}

TEST_F(ComposedMainFrame, AHotTopicHandedToTheAgentRouteOpensTheInstantCreationInputWithIt)
{
    // The editor's key bindings of the article output read the data folder.
    registry_->registerFactory<DataPathConfig>([] { return std::make_shared<TestDataPathConfig>(); });
    registerVirtualHumans(*app_);
    registerInstantCreation(*app_);
    server_.replyJson("GET", VirtualHumanApi::kListPath, ok(Json::array()));
    // An empty history with has_more false, so there is no further page to ask for.
    server_.replyJson("POST", "/api/v1/rag/get-history", ok(Json{{"data", Json::array()}, {"has_more", false}}));
    MainFrame* frame = openFrame();
    ASSERT_NE(frame, nullptr);

    // The test pushes no route here: the hand-off itself has to navigate from the files page to
    // the agent route and carry the title along.
    handOffHotTopic(CreationHandOffTarget::agent, QStringLiteral("热点标题"));
    processPendingEvents();
    auto* page = qobject_cast<InstantCreationPage*>(root_->routerView()->currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->inputPage(), nullptr);
    EXPECT_TRUE(page->inputPage()->isVisible());
    // The title must arrive in two places, the text field the user sees and the page's state.
    EXPECT_EQ(page->inputPage()->topicTextController()->text(), QStringLiteral("热点标题"));
    EXPECT_EQ(page->state()->prefillTopic(), QStringLiteral("热点标题"));
    // Its paid calls, the template editor's extraction among them, reload the header's balance.
    EXPECT_EQ(page->pointsBloc(), frame->holders().read<PointsBloc>());
}
