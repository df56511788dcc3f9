// The signed-in frame as a user meets it: loading, the sidebar drag and the
// content edge following it, the expired login, the header and sidebar
// following the route (the sidebar keeping its scroll, its hover following a
// resting pointer), the window buttons and the theme hot key.
#include "core/api/api_client.h"
#include "kit/feedback/toast.h"
#include "kit/hover/hover_highlight_box.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/hotkeys/hot_key_service.h"
#include "records/json_read.h"
#include "shell/appearance/appearance_settings.h"
#include "shell/appearance/appearance_settings_store.h"
#include "shell/header/app_header.h"
#include "shell/main_frame/home_setting_bloc.h"
#include "shell/main_frame/resize_handle.h"
#include "shell/main_frame/theme_hot_key_binder.h"
#include "shell/main_frame/workspace_load_failed_view.h"
#include "shell/router/route_history.h"
#include "shell/sidebar/navigation_list.h"
#include "shell/sidebar/sidebar_item.h"
#include "shell/sidebar/sidebar_panel.h"
#include "shell/sidebar/slide_panel.h"
#include "shell/window/window_title_bar.h"
#include "support/layout_checks.h"

#include "main_frame_env.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace mofan;
using mofan::test::processPendingEvents;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// The helpers look widgets up from frame_ on each call and keep no pointers, so they stay right
// when the sidebar or header is rebuilt. They do not check for null and need a frame that has
// loaded its profile.
class MainFrameTest : public test::MainFrameEnv {
protected:
    NavigationList* list() const { return frame_->sidebar()->findChild<SidebarPanel*>()->list(); }
    // Lists entries from top to bottom by object name: the route for a page, the title for a group
    // header in the wide list.
    QStringList shownEntries() const
    {
        QStringList names;
        for (SidebarItem* item : list()->items())
            names << item->objectName();
        return names;
    }
    // Gives null when the entry is not in the list at present, as for a page inside a collapsed
    // group.
    SidebarItem* entry(const QString& route) const
    {
        for (SidebarItem* item : list()->items())
            if (item->objectName() == route)
                return item;
        return nullptr;
    }
    void tap(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
    int contentLeft() const { return frame_->content()->geometry().left(); }
    // Hidden toasts may still hang below the root view, so only the visible ones are counted.
    QList<Toast*> toasts() const
    {
        QList<Toast*> shown;
        for (Toast* t : root_->findChildren<Toast*>())
            if (t->isVisible())
                shown << t;
        return shown;
    }
    // The path is taken by value because the coroutine may still need it after a suspension, when
    // a referenced string could be gone. The reply is dropped: the tests look at what a 401 does
    // to the frame.
    QCoro::Task<> getOnce(QString path)
    {
        ApiClient client = co_await createApiClient();
        co_await client.get(path);
    }
};

} // namespace

TEST_F(MainFrameTest, ShowsProgressUntilTheProfileThenTheFrame)
{
    // Takes the place of the good profile reply that SetUp() registered, so it has to come before
    // open().
    server_.handle("GET", "/api/v1/get-user", [](const test::RecordedRequest&) {
        return test::Reply::json(Json{{"code", 500}, {"data", nullptr}, {"msg", "down"}});
    });
    // With a failing profile isLoading() stays true, so open() must not wait for it or its own
    // assertion would fail.
    open(routes::my, {1200, 800}, false);
    // Before the request has gone out the frame would be loading anyway; waiting for it makes the
    // checks below speak about the failed reply.
    ASSERT_TRUE(server_.waitForRequests(1));
    processPendingEvents();
    ASSERT_TRUE(frame_);
    EXPECT_TRUE(frame_->isLoading()) << "a failed profile request keeps the progress indicator";
    EXPECT_FALSE(frame_->header());
    EXPECT_FALSE(frame_->content()->isVisible());
}

TEST_F(MainFrameTest, AUserWithoutWorkspacesSeesTheFailurePage)
{
    // The request itself succeeds and only the workspace list is empty, so this is a different
    // path from the failed request above, which keeps the progress indicator.
    server_.replyJson("GET", "/api/v1/get-user", ok(Json{{"uuid", "u-1"}, {"user_workspaces", Json::array()}}));
    open();
    EXPECT_TRUE(frame_->showsWorkspaceFailure());
    auto* failed = frame_->findChild<WorkspaceLoadFailedView*>();
    ASSERT_TRUE(failed);
    EXPECT_TRUE(failed->isVisible());
    EXPECT_EQ(failed->text(), i18n("workspace.failedToLoad"));
    // The home settings are not made on this path, so the pointer is null and must be checked
    // before use.
    EXPECT_FALSE(frame_->homeSettings());
}

TEST_F(MainFrameTest, ContentStartsAtTheSidebarEdgeExceptInNarrowWindows)
{
    open();
    EXPECT_EQ(frame_->sidebar()->width(), 210);
    EXPECT_EQ(contentLeft(), 210);
    EXPECT_EQ(frame_->content()->geometry().top(), 40);
    // The header's lead shrinks with the sidebar: 126 at a width of 210, and 2 at a width of 64 in
    // the drag test below.
    EXPECT_EQ(frame_->header()->headerLead(), 126);

    // Tests both sides of the limit: at 768 the content covers the full width from 0, at 769 it
    // starts at the sidebar's edge again. Each change takes the 350 ms of the resting animation.
    root_->resize(768, 700);
    advance(350);
    EXPECT_EQ(contentLeft(), 0);
    root_->resize(769, 700);
    advance(350);
    EXPECT_EQ(contentLeft(), 210);
}

TEST_F(MainFrameTest, DraggingTheHandleSnapsTheSidebarAndTheContentFollowsIn30Ms)
{
    open();
    ResizeHandle* handle = frame_->resizeHandle();
    // The handle sits 3 pixels inside the sidebar's edge: 210 - 3 = 207 here, and 64 - 3 = 61
    // after the drag.
    ASSERT_EQ(handle->x(), 207);
    const QPoint grip(1, 300);
    QTest::mousePress(handle, Qt::LeftButton, {}, grip);
    EXPECT_EQ(handle->color(), themeColorsOf(handle).primary);
    QTest::mouseMove(handle, grip - QPoint(100, 0));
    processPendingEvents();
    // The pointer moved by -100, which alone would give a width of 110. The sidebar snaps to its
    // narrow width instead, and the offset is stored as 64 - 210 = -146.
    EXPECT_EQ(frame_->homeSettings()->state().resizeOffset, -146);
    EXPECT_EQ(frame_->sidebar()->width(), 64) << "the sidebar follows at once";
    EXPECT_EQ(frame_->resizeHandle()->x(), 61);
    EXPECT_EQ(frame_->sidebar()->durationMs(), 30);
    EXPECT_EQ(frame_->header()->headerLead(), 2);
    // 16 ms into a 30 ms move the content must lie between its old edge 210 and its new edge 64;
    // the 14 ms that follow complete the 30.
    advance(16);
    EXPECT_GT(contentLeft(), 64);
    EXPECT_LT(contentLeft(), 210);
    advance(14);
    EXPECT_EQ(contentLeft(), 64) << "in 30 ms while dragging";

    QTest::mouseRelease(handle, Qt::LeftButton, {}, grip - QPoint(100, 0));
    processPendingEvents();
    // The handle is coloured only during the drag and fully transparent after the release.
    EXPECT_EQ(handle->color().alpha(), 0);
    EXPECT_EQ(frame_->homeSettings()->state().resizeType, MenuResizeType::slide);
    // "menuOffset" is stored with the appearance settings.
    ASSERT_TRUE(pumpUntil([this] {
        // Saving is asynchronous, so the store is read until the value turns up. isRight() is
        // tested first because the text can be parsed only when the read succeeded.
        auto text = runTask(store_->read("settings.appearance"));
        return text.isRight() && readDouble(*parseJson(text.value().toUtf8()), "menuOffset") == -146;
    }));

    // At rest the content takes 350 ms.
    root_->resize(700, 700);
    advance(30);
    EXPECT_GT(contentLeft(), 0);
    advance(320);
    EXPECT_EQ(contentLeft(), 0);
}

TEST_F(MainFrameTest, SeveralExpiredLoginsGiveOneNoticeAndOneRelaunchThreeSecondsLater)
{
    open();
    // The 401 is given both as the HTTP status and as the code in the body.
    server_.reply("GET", "/api/v1/user-points", test::Reply::json(Json{{"code", 401}, {"msg", "expired"}}, 401));
    for (int i = 0; i < 3; ++i)
        runTask(getOnce(QStringLiteral("/api/v1/user-points")));
    processPendingEvents();
    const auto shown = toasts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.front()->message(), "账号登录已失效，请重新登录~");
    EXPECT_EQ(shown.front()->type(), ToastType::error);
    // Checks both sides of the three seconds: nothing at 2999 ms, exactly one relaunch at 3000 ms,
    // although three requests failed.
    advance(2999);
    EXPECT_EQ(relaunches_, 0);
    advance(1);
    EXPECT_EQ(relaunches_, 1);
    // The relaunch in this fixture only counts, so the frame lives on. Another 401 afterwards must
    // not start a second countdown, even with 10 seconds to run out.
    runTask(getOnce(QStringLiteral("/api/v1/user-points")));
    advance(10000);
    EXPECT_EQ(relaunches_, 1);
}

// What the header shows on one route: the creation tools (view and delete buttons) and the panel
// toggles. The arrows are expected on each route and need no column.
struct HeaderCase {
    QString route;
    bool creationTools;
    bool toggles;
};

class HeaderFollowsTheRoute : public MainFrameTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderFollowsTheRoute, ShowsTheToolsOfThePage)
{
    const HeaderCase& c = GetParam();
    open(c.route);
    AppHeader* header = frame_->header();
    EXPECT_TRUE(header->backArrow()->isVisible());
    EXPECT_TRUE(header->forwardArrow()->isVisible());
    // A header without these tools may have no widget for them at all, so null and hidden both
    // count as not shown.
    EXPECT_EQ(header->creationTools() && header->creationTools()->isVisible(), c.creationTools);
    EXPECT_EQ(header->panelToggles() && header->panelToggles()->isVisible(), c.toggles);
}

INSTANTIATE_TEST_SUITE_P(Routes, HeaderFollowsTheRoute,
                         ::testing::Values(HeaderCase{routes::my, false, false},
                                           HeaderCase{routes::creationII, true, true},
                                           HeaderCase{routes::aiAgent, false, true},
                                           HeaderCase{routes::files, false, false},
                                           HeaderCase{routes::feedback, false, false}));

TEST_F(MainFrameTest, PanelTogglesActOnTheFlagsOfTheirPage)
{
    open(routes::creationII);
    auto appearance = root_->appearanceSettings();
    ASSERT_TRUE(appearance->state().isLeftPanelExpanded);
    // Looked up by name at each use, so a toggle row rebuilt after a flag or page change is not
    // reached through a stale pointer.
    auto toggle = [this](const char* name) {
        return frame_->header()->panelToggles()->findChild<QWidget*>(QLatin1String(name));
    };
    // A press without a release is enough: the toggles act on the press.
    QTest::mousePress(toggle("leftPanelToggle"), Qt::LeftButton);
    processPendingEvents();
    EXPECT_FALSE(appearance->state().isLeftPanelExpanded);
    EXPECT_FALSE(toggle("leftPanelToggle")->property("on").toBool()) << "the header shows the new flag";
    // The two pages keep separate flags. The toggle on the creation page must leave the Rag flag,
    // which belongs to the agent page, as it was.
    EXPECT_TRUE(appearance->state().isRagLeftPanelExpanded);

    // The grid button switches to the grid; the list button back.
    auto* tools = frame_->header()->creationTools();
    tap(tools->findChild<QWidget*>("gridViewButton"));
    processPendingEvents();
    EXPECT_TRUE(appearance->state().isGridView);
    // The tools are fetched again instead of using the pointer above, because the switch to the
    // grid builds them anew.
    tap(frame_->header()->creationTools()->findChild<QWidget*>("listViewButton"));
    processPendingEvents();
    EXPECT_FALSE(appearance->state().isGridView);

    RouteHistory::instance().pushRoute(routes::aiAgent);
    processPendingEvents();
    // The same kind of toggle now acts on the agent page's flag: the Rag bottom panel closes while
    // the creation page's bottom panel stays open.
    QTest::mousePress(toggle("bottomPanelToggle"), Qt::LeftButton);
    processPendingEvents();
    EXPECT_FALSE(appearance->state().isRagBottomPanelExpanded);
    EXPECT_TRUE(appearance->state().isBottomPanelExpanded);
    EXPECT_FALSE(frame_->header()->creationTools());
}

TEST_F(MainFrameTest, TheDeleteButtonActsOnlyWhileOnAndIsGreyWhileOff)
{
    open(routes::creationII);
    AppHeader* header = frame_->header();
    // Both lambdas search again on each call, since the grid switch below replaces the button and
    // its icon.
    auto button = [header] { return header->creationTools()->findChild<QWidget*>("deleteViewButton"); };
    auto tint = [&] { return button()->findChild<SvgIcon*>()->tint(); };
    const QColor on = tint();
    const QColor grey = themeOf(header).fixedColors.arrowDisabled;
    // If both colours were equal, the tint checks below could not tell on from off.
    ASSERT_NE(on, grey);
    tap(button());
    EXPECT_EQ(deletesAsked_, 1);

    header->setDeleteEnabled(false);
    EXPECT_EQ(tint(), grey);
    tap(button());
    EXPECT_EQ(deletesAsked_, 1) << "off: a press deletes nothing";
    // The tools built again (the grid switch) keep it off.
    tap(header->creationTools()->findChild<QWidget*>("gridViewButton"));
    processPendingEvents();
    ASSERT_TRUE(root_->appearanceSettings()->state().isGridView);
    // The off state is held by the header, not by the button, so a newly built button takes it
    // over.
    EXPECT_FALSE(header->isDeleteEnabled());
    EXPECT_EQ(tint(), grey);
    tap(button());
    EXPECT_EQ(deletesAsked_, 1);

    header->setDeleteEnabled(true);
    EXPECT_EQ(tint(), on);
    tap(button());
    EXPECT_EQ(deletesAsked_, 2);
}

TEST_F(MainFrameTest, AHeaderIconHighlightsUnderThePointerOnlyWhileOn)
{
    open(routes::creationII);
    AppHeader* header = frame_->header();
    const auto box = [](QWidget* button) { return button->findChild<HoverHighlightBox*>(); };
    // Renders the box by itself and reads one pixel at the middle of its upper edge; an alpha
    // above 0 counts as shaded.
    const auto highlighted = [](HoverHighlightBox* shown) {
        return test::renderWidget(shown).pixelColor(shown->width() / 2, 1).alpha() > 0;
    };
    auto* remove = box(header->creationTools()->findChild<QWidget*>("deleteViewButton"));
    test::pointerEnters(remove);
    EXPECT_TRUE(highlighted(remove)) << "on";
    // No pointer event is sent between these checks. The box has to remember that the pointer is
    // inside and redraw when the button is switched off or on.
    header->setDeleteEnabled(false);
    EXPECT_FALSE(highlighted(remove)) << "off, still under the pointer";
    header->setDeleteEnabled(true);
    EXPECT_TRUE(highlighted(remove));

    // The forward arrow with nowhere to go.
    ASSERT_FALSE(RouteHistory::instance().canGoForward());
    auto* forward = box(header->forwardArrow());
    test::pointerEnters(forward);
    EXPECT_FALSE(highlighted(forward));
}

TEST_F(MainFrameTest, TappingTheHighlightedEntryAddsNoHistory)
{
    open();
    RouteHistory::instance().pushRoute(routes::creationII);
    processPendingEvents();
    ASSERT_EQ(root_->router()->location(), routes::creationII);
    SidebarItem* current = entry(routes::creationII);
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->isSelected());
    EXPECT_FALSE(entry(routes::my)->isSelected());
    // The number of back entries is compared before and after, because pushing the same route
    // again would leave the location unchanged and go unnoticed there.
    const auto before = RouteHistory::instance().backEntries().size();
    tap(current);
    processPendingEvents();
    EXPECT_EQ(RouteHistory::instance().backEntries().size(), before);
    EXPECT_TRUE(openMyCalls_.isEmpty());

    // "/my" reloads the hot topics first, then opens.
    tap(entry(routes::my));
    processPendingEvents();
    // The hook noted the location at the moment it ran. That it was still the creation page proves
    // the hook runs before the route changes.
    EXPECT_EQ(openMyCalls_, QStringList{routes::creationII});
    EXPECT_EQ(root_->router()->location(), routes::my);
    EXPECT_EQ(RouteHistory::instance().backEntries().size(), before + 1);
    tap(entry(routes::my));
    processPendingEvents();
    EXPECT_EQ(openMyCalls_.size(), 1) << "tapping the page shown does nothing";

    // A page below "/my" highlights nothing.
    RouteHistory::instance().pushRoute(routes::myHotDetail);
    processPendingEvents();
    for (SidebarItem* item : list()->items())
        EXPECT_FALSE(item->isSelected()) << item->objectName().toStdString();
}

TEST_F(MainFrameTest, TheNarrowSidebarListsTwelvePagesInOrder)
{
    open();
    EXPECT_FALSE(list()->isCompact());
    // The same drag as in the snapping test: from x = 1 to x = -99 in the handle's coordinates, a
    // move of -100, which ends at the narrow width of 64.
    QTest::mousePress(frame_->resizeHandle(), Qt::LeftButton, {}, QPoint(1, 300));
    QTest::mouseMove(frame_->resizeHandle(), QPoint(-99, 300));
    QTest::mouseRelease(frame_->resizeHandle(), Qt::LeftButton, {}, QPoint(-99, 300));
    processPendingEvents();
    ASSERT_EQ(frame_->sidebar()->width(), 64);
    ASSERT_TRUE(list()->isCompact());
    // The compact list leaves out the two group headers and shows their pages directly: 14 entries
    // in the wide list, 12 here.
    EXPECT_EQ(shownEntries(),
              (QStringList{routes::my, routes::aiVirtualHuman, routes::aiStudio, routes::aiMarket, routes::aiAgent,
                           routes::plannedCreation, routes::creationII, routes::data, routes::platform,
                           routes::history, routes::files, routes::feedback}));
    for (SidebarItem* item : list()->items())
        EXPECT_EQ(item->height(), 48);
}

// Counts the navigation lists put into the sidebar while it lives.
class NavigationListsMade : public QObject {
public:
    // The filter sits on the application and sees the events of all its objects, so an instance
    // should live only as long as the counting is needed.
    NavigationListsMade() { qApp->installEventFilter(this); }
    ~NavigationListsMade() override { qApp->removeEventFilter(this); }
    int count = 0;
    QList<bool> compact;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // An event sent while the child's base class is still being constructed fails the cast,
        // because the object is not a NavigationList yet. Counted are lists that get a parent once
        // they are complete; giving a list a new parent counts it again.
        if (event->type() == QEvent::ChildAdded)
            if (auto* list = dynamic_cast<NavigationList*>(static_cast<QChildEvent*>(event)->child())) {
                ++count;
                compact << list->isCompact();
            }
        // Returning false lets the event go on to its receiver, so counting changes nothing.
        return false;
    }
};

// The sidebar is made at its width: it shows the list the stored width asks
// for, and a wide one is built once, not again as the frame settles.
TEST_F(MainFrameTest, TheSidebarListIsBuiltOnceAtTheStoredWidth)
{
    // The width is 210 plus the stored offset: 210 - 100 = 110 and 210 - 146 = 64. A stored -100
    // is used as it stands, while a drag by -100 snaps to -146.
    const struct {
        double storedOffset;
        int width;
        bool compact;
    } cases[] = {{0, 210, false}, {-100, 110, true}, {-146, 64, true}};
    for (const auto& c : cases) {
        AppearanceSettings stored;
        stored.menuOffset = c.storedOffset;
        // Run to its end before open(), so that the root view finds the offset in the store when
        // it is created.
        runTask(saveAppearanceSettings(store_, stored));
        // Made anew in each round, so the count starts at 0, and made before open(), so no list is
        // missed.
        NavigationListsMade made;
        open();
        EXPECT_EQ(frame_->sidebar()->width(), c.width) << c.storedOffset;
        EXPECT_EQ(list()->isCompact(), c.compact) << c.storedOffset;
        ASSERT_FALSE(made.compact.isEmpty());
        // For the narrow widths only the last list has to be right; how many were made is checked
        // for the wide one alone.
        EXPECT_EQ(made.compact.back(), c.compact) << c.storedOffset;
        if (!c.compact) {
            EXPECT_EQ(made.count, 1) << "the wide list, built once";
        }
        // The frame goes while the counter still lives, and the next round starts without widgets
        // left from this one.
        root_.reset();
        processPendingEvents();
    }
}

TEST_F(MainFrameTest, CollapsingAGroupHidesItsPagesInTheWideList)
{
    open();
    const QStringList all = shownEntries();
    // The 12 pages plus the two group headers.
    ASSERT_EQ(all.size(), 14);
    SidebarItem* header = entry(QStringLiteral("小帆 AI"));
    ASSERT_TRUE(header);
    tap(header);
    processPendingEvents();
    // The group's five pages are gone and its header stays, so 14 - 5 = 9 entries remain. The
    // other group is untouched.
    EXPECT_EQ(shownEntries(), (QStringList{routes::my, "小帆 AI", routes::creationII, "自媒体发布", routes::data,
                                           routes::platform, routes::history, routes::files, routes::feedback}));
    // The header is looked up again, since the list may have made new items when the group
    // collapsed.
    tap(entry(QStringLiteral("小帆 AI")));
    processPendingEvents();
    EXPECT_EQ(shownEntries(), all);
}

TEST_F(MainFrameTest, TitleRowButtonsAndDragActOnTheWindow)
{
    open();
    WindowTitleBar* bar = frame_->titleBar();
    EXPECT_EQ(bar->height(), 40);
    EXPECT_EQ(bar->width(), 1200);

    const QPoint before = root_->pos();
    auto* name = bar->findChild<QWidget*>("titleBarName");
    ASSERT_TRUE(name);
    // The point lies on the name, away from the buttons, and is converted to the bar's coordinates
    // because the mouse events are sent to the bar.
    const QPoint grip = name->mapTo(bar, QPoint(2, 2));
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    QTest::mouseMove(bar, grip + QPoint(30, 20));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(30, 20));
    // The window moves by exactly the distance of the pointer, 30 to the right and 20 down.
    EXPECT_EQ(root_->pos(), before + QPoint(30, 20));

    bar->maximizeButton()->click();
    processPendingEvents();
    EXPECT_TRUE(root_->isMaximized());
    EXPECT_TRUE(bar->restoreButton()->isVisible());
    bar->restoreButton()->click();
    processPendingEvents();
    EXPECT_FALSE(root_->isMaximized());
    bar->minimizeButton()->click();
    processPendingEvents();
    EXPECT_TRUE(root_->isMinimized());
    // Brings the window back from minimized, so the close button is tried on a window in its
    // normal state.
    root_->showNormal();
    bar->closeButton()->click();
    processPendingEvents();
    EXPECT_FALSE(root_->isVisible());
}

TEST_F(MainFrameTest, ControlShiftLSwitchesTheThemeWhileTheFrameLives)
{
    open();
    auto appearance = root_->appearanceSettings();
    ASSERT_EQ(appearance->state().themeMode, ThemeMode::system);
    // Kept as a copy, because the binder is gone by the time the last check asks for this
    // identifier.
    const QString id = frame_->themeHotKey()->identifier();
    EXPECT_TRUE(HotKeyService::instance().isRegistered(id));

    // The keys go to the content and not to the window itself, so the hot key has to work from
    // inside the page.
    auto press = [this] { QTest::keyClick(frame_->content(), Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier); };
    press();
    EXPECT_EQ(appearance->state().themeMode, ThemeMode::light);
    EXPECT_EQ(root_->brightness(), Brightness::light);
    press();
    EXPECT_EQ(appearance->state().themeMode, ThemeMode::dark);
    EXPECT_EQ(root_->brightness(), Brightness::dark);
    // The mode is saved asynchronously and as the text "Dark", so the test polls the store until
    // the second press has arrived there.
    ASSERT_TRUE(pumpUntil([this] {
        auto text = runTask(store_->read("settings.appearance"));
        return text.isRight() && readText(*parseJson(text.value().toUtf8()), "themeMode") == "Dark";
    }));
    // Other keys with the same letter do nothing.
    QTest::keyClick(frame_->content(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(appearance->state().themeMode, ThemeMode::dark);

    // Destroying the root view destroys the frame with it, and the registration must end there;
    // otherwise the service would keep a key for a frame that no longer exists.
    root_.reset();
    processPendingEvents();
    EXPECT_FALSE(HotKeyService::instance().isRegistered(id)) << "released with the frame";
}

TEST_F(MainFrameTest, ArrowsGoBackAndForwardOnlyWithSomewhereToGo)
{
    open();
    auto& history = RouteHistory::instance();
    // The shared history may hold earlier entries. Going back until it is no longer possible
    // leaves one entry, the page shown, which therefore does not count as somewhere to go.
    while (history.canGoBack())
        history.goBack();
    processPendingEvents();
    AppHeader* header = frame_->header();
    auto arrowColor = [](QWidget* arrow) { return arrow->findChild<SvgIcon*>()->tint(); };
    const QColor primary = themeColorsOf(header).primary;
    const QColor grey = themeOf(header).fixedColors.arrowDisabled;
    const QString start = root_->router()->location();
    EXPECT_EQ(arrowColor(header->backArrow()), grey);
    QTest::mousePress(header->backArrow(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(root_->router()->location(), start) << "one back entry: pressing does nothing";

    // With two pushes the way back from feedback leads to files, and that step in turn gives the
    // forward arrow its target.
    history.pushRoute(routes::files);
    history.pushRoute(routes::feedback);
    processPendingEvents();
    EXPECT_EQ(arrowColor(frame_->header()->backArrow()), primary);
    EXPECT_EQ(arrowColor(frame_->header()->forwardArrow()), grey);
    QTest::mousePress(frame_->header()->backArrow(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(root_->router()->location(), routes::files);
    EXPECT_EQ(arrowColor(frame_->header()->forwardArrow()), primary);
    QTest::mousePress(frame_->header()->forwardArrow(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(root_->router()->location(), routes::feedback);
}

// At 640 high the list scrolls. A page opened from its lower part keeps the
// list where it was; a page whose entry is out of view (back to "/my" at the
// top) scrolls the list just far enough to show that entry whole.
TEST_F(MainFrameTest, TheSidebarKeepsItsScrollAcrossPagesAndShowsTheSelectedEntry)
{
    open(routes::my, {960, 640});
    // Asked again after each page: a sidebar made anew would lose its scroll.
    const auto scroll = [&] { return frame_->sidebar()->findChild<SidebarPanel*>()->scrollArea(); };
    ASSERT_GT(scroll()->verticalScrollBar()->maximum(), 0) << "the list fits: nothing to scroll";
    scroll()->verticalScrollBar()->setValue(scroll()->verticalScrollBar()->maximum());
    const int scrolled = scroll()->verticalScrollBar()->value();
    // True only if the entry is in the list, is the selected one and no part of it is cut off by
    // the viewport.
    const auto shownWhole = [&](const QString& route) {
        SidebarItem* item = entry(route);
        return item && item->isSelected() && test::clippedIn(scroll()->viewport(), {{route, item}}).isEmpty();
    };
    // The entry must be in full view before the tap, or opening its page would rightly scroll the
    // list.
    ASSERT_TRUE(test::clippedIn(scroll()->viewport(), {{routes::files, entry(routes::files)}}).isEmpty());

    tap(entry(routes::files));
    processPendingEvents();
    ASSERT_EQ(root_->router()->location(), routes::files);
    EXPECT_EQ(scroll()->verticalScrollBar()->value(), scrolled) << "the list went back to its top";
    EXPECT_TRUE(shownWhole(routes::files));

    RouteHistory::instance().pushRoute(routes::my);
    processPendingEvents();
    EXPECT_LT(scroll()->verticalScrollBar()->value(), scrolled);
    EXPECT_TRUE(shownWhole(routes::my)) << "the selected entry is out of view";
    RouteHistory::instance().pushRoute(routes::feedback);
    processPendingEvents();
    EXPECT_TRUE(shownWhole(routes::feedback)) << "the selected entry is out of view";
}

// A wheel turn under a resting pointer: the entry that comes under the
// pointer is the shaded one, not the one that was there before.
TEST_F(MainFrameTest, AfterAWheelScrollTheHoverFollowsTheRestingPointer)
{
    open(routes::my, {960, 640});
    SidebarPanel* panel = frame_->sidebar()->findChild<SidebarPanel*>();
    QWidget* viewport = panel->scrollArea()->viewport();
    // A guarded pointer, which becomes null if the item is destroyed, so the later checks do not
    // hold a dangling one.
    QPointer<SidebarItem> before = entry(routes::aiStudio);
    ASSERT_TRUE(before);
    const QPoint pointer = before->mapToGlobal(before->rect().center());
    // Moves the real pointer and waits for the hover, so the test starts with the shade on a known
    // entry.
    QCursor::setPos(pointer);
    ASSERT_TRUE(pumpUntil([&] { return before->isHovered(); }));

    const QPoint local = viewport->mapFromGlobal(pointer);
    // -120 is one notch of a usual mouse wheel, and the negative sign scrolls down. The event
    // carries the resting position, so the pointer itself does not move.
    QWheelEvent wheel(local, pointer, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(viewport, &wheel);
    ASSERT_GT(panel->scrollArea()->verticalScrollBar()->value(), 0);
    SidebarItem* now = nullptr;
    // The entry under the pointer is found by geometry alone, independent of the hover state that
    // is checked next.
    for (SidebarItem* item : list()->items())
        if (test::rectIn(item, root_.get()).contains(root_->mapFromGlobal(pointer)))
            now = item;
    ASSERT_TRUE(now);
    ASSERT_NE(now, before.data()) << "the turn moved the list by less than an entry";
    ASSERT_TRUE(pumpUntil([&] { return now->isHovered(); })) << "the shade stayed where the pointer was";
    EXPECT_FALSE(before->isHovered());
    // Moves the pointer far off the window, so that it does not rest over an entry when a later
    // test opens its frame.
    QCursor::setPos(-2000, -2000);
}
