// The main frame's layout state: the sidebar drag with its snapping, what is
// stored when a drag ends, the layout values taken from the state, and the
// choice of the workspace setting from the profile.
#include "core/logging/log.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/user_info.h"
#include "kit/i18n/localization.h"
#include "records/json_read.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/main_frame/home_setting_bloc.h"
#include "shell/main_frame/main_frame_layout.h"
#include "support/async.h"
#include "support/console_capture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::processPendingEvents;
using mofan::test::runTask;

namespace {

// The tests feed events to the layout bloc and check its states, then check the two pure steps
// beside it: the layout computed from a state and the workspace setting chosen from a profile. A
// drag is a start event, moves that carry the distance from that start, and an end event that
// hands the offset to the store callback. Offsets run from 0, a sidebar of 210, down to -146, a
// sidebar of 64. Tables hold the numeric cases, with one row per test run. The bloc tests
// subscribe after the start event, so their counts cover only what follows it.
struct Drag {
    double startOffset;
    std::vector<double> moves; // distances dragged, one event each
    double expectedOffset;
    int expectedEmits; // states emitted by the moves
};

class SidebarDrag : public ::testing::TestWithParam<Drag> {};

// A width of 1200 keeps the screen from counting as small. The callback is only needed by tests
// that end the drag, so the table tests leave it out.
std::shared_ptr<HomeSettingBloc> blocAt(double offset, HomeSettingBloc::OffsetStore store = {})
{
    return std::make_shared<HomeSettingBloc>(HomeSettingBloc::initialState({}, false, offset, 1200), std::move(store));
}

} // namespace

TEST_P(SidebarDrag, SnapsOutOfTheNarrowBandInTheDirectionOfTheDrag)
{
    const Drag& d = GetParam();
    auto bloc = blocAt(d.startOffset);
    bloc->add(HomeSettingEventEditPanelResizeStart{});
    ASSERT_EQ(bloc->state().resizeType, MenuResizeType::drag);
    // The start event copies the current offset, and later moves are added to this copy and not to
    // the offset of the previous move.
    ASSERT_EQ(bloc->state().resizeStart, d.startOffset);
    int emits = 0;
    // Subscribed after the start event, whose own change of state would otherwise be counted as an
    // emit.
    auto sub = bloc->listen([&](const HomeSettingState&) { ++emits; });
    for (double move : d.moves)
        bloc->add(HomeSettingEventEditPanelResized{move});
    EXPECT_EQ(bloc->state().resizeOffset, d.expectedOffset);
    EXPECT_EQ(emits, d.expectedEmits);
    EXPECT_EQ(bloc->state().resizeStart, d.startOffset) << "the start stays for the whole drag";
}

// The offset is the start plus the distance, limited to -146 to 0. A result strictly between -146
// and -70 snaps by direction: 0 - 100 = -100 goes left to -146, and -146 + 10 = -136 goes right to
// -70. In the last row the distances do not add up: the final -10 gives 0 - 10 = -10, and three
// different offsets make three emits.
INSTANTIATE_TEST_SUITE_P(
    Table, SidebarDrag,
    ::testing::Values(Drag{0, {-100}, -146, 1},          // leftwards into the band: narrowest (64)
                      Drag{-146, {10}, -70, 1},          // rightwards into the band: 140
                      Drag{0, {-50}, -50, 1},            // outside the band: follows the pointer
                      Drag{0, {-71}, -146, 1},           // just inside the band
                      Drag{-146, {76}, -70, 1},          // exactly at the band's edge stays
                      Drag{-146, {100}, -46, 1},
                      Drag{0, {30}, 0, 0},               // clamped at full width: nothing changes
                      Drag{-146, {-20}, -146, 0},        // clamped at the narrowest: nothing changes
                      Drag{0, {-20, -20}, -20, 1},       // the same distance twice: one state
                      Drag{0, {-20, -40, -10}, -10, 3}));

TEST(HomeSettingBloc, ADragThatChangesNothingEmitsNothingAndTheEndStoresTheOffset)
{
    std::vector<double> stored;
    auto bloc = blocAt(-146, [&](double offset) { stored.push_back(offset); });
    bloc->add(HomeSettingEventEditPanelResizeStart{});
    std::vector<HomeSettingState> seen;
    auto sub = bloc->listen([&](const HomeSettingState& s) { seen.push_back(s); });
    // -146 - 40 = -186 is limited back to -146, which equals the current state, so nothing is
    // emitted.
    bloc->add(HomeSettingEventEditPanelResized{-40});
    // 500 would count as small when the bloc is made; sent as an event it changes nothing.
    bloc->add(HomeSettingEventCheckScreenSize{500});
    bloc->add(HomeSettingEventInitial{});
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(stored.empty());

    // -146 + 10 = -136 lies in the band and the drag goes right, so the offset becomes -70.
    bloc->add(HomeSettingEventEditPanelResized{10});
    bloc->add(HomeSettingEventEditPanelResizeEnd{});
    // One entry only: the moves do not call the callback, the end of the drag does.
    EXPECT_EQ(stored, std::vector<double>{-70});
    // One state from the move that changed the offset and one from the end, which sets the type
    // back to slide.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen.back().resizeType, MenuResizeType::slide);
    EXPECT_EQ(seen.back().resizeOffset, -70);
    EXPECT_FALSE(seen.back().isScreenSmall) << "the window width counts only when the bloc is made";
}

TEST(HomeSettingBloc, DragEndStoresMenuOffsetInTheAppearanceSettings)
{
    QTemporaryDir dir;
    auto store = std::make_shared<PreferencesKeyValueStore>(dir.filePath("prefs.json"));
    Localization localization;
    auto appearance =
        AppearanceSettingsCubit::create(BuiltInTheme::defaultTheme(), AppearanceSettings{}, store, localization);
    int appearanceStates = 0;
    auto sub = appearance->listen([&](const AppearanceSettingsState&) { ++appearanceStates; });
    // The callback does not keep the cubit alive. It uses the locked pointer directly, so the
    // cubit must still exist when the drag ends; here it is a local declared before the bloc.
    std::weak_ptr<AppearanceSettingsCubit> weak = appearance;
    auto bloc = blocAt(0, [weak](double offset) { weak.lock()->setMenuOffset(offset); });
    bloc->add(HomeSettingEventEditPanelResizeStart{});
    bloc->add(HomeSettingEventEditPanelResized{-100});
    bloc->add(HomeSettingEventEditPanelResizeEnd{});
    // The save is asynchronous, so pending events run before the file's text is read back.
    processPendingEvents();

    auto text = runTask(store->read("settings.appearance"));
    ASSERT_TRUE(text.isRight());
    const Json saved = *parseJson(text.value().toUtf8());
    EXPECT_EQ(readDouble(saved, "menuOffset"), -146);
    EXPECT_EQ(appearanceStates, 0) << "the offset is saved without a new appearance state";
}

TEST(HomeSettingState, EqualityLeavesOutUnauthorizedAndPrintsEveryField)
{
    HomeSettingState a;
    HomeSettingState b;
    // Two states that differ only in this flag compare equal, so their hashes must match as well.
    // Code that compares states will not notice a change of the flag alone.
    b.unauthorized = true;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashValue(a), hashValue(b));
    // -0.0 and 0.0 are equal as doubles, so the sign of a zero offset does not make a new state.
    b.resizeOffset = -0.0;
    EXPECT_EQ(a, b);
    b.resizeStart = -70;
    EXPECT_NE(a, b);
    EXPECT_EQ(toString(a),
              "HomeSettingState(workspaceSetting: WorkspaceSetting(workspace: null, latestView: null), unauthorized: "
              "false, isMenuCollapsed: false, keepMenuCollapsed: false, isScreenSmall: false, resizeOffset: 0.0, "
              "resizeStart: 0.0, resizeType: MenuResizeType.slide)");
    // The whole number 800 is held as a double and printed with a decimal, as 800.0.
    EXPECT_EQ(toString(HomeSettingEventCheckScreenSize{800}),
              "HomeSettingEvent.checkScreenSize(screenWidthPx: 800.0)");
    EXPECT_EQ(toString(HomeSettingEventEditPanelResizeStart{}), "HomeSettingEvent.editPanelResizeStart()");
}

TEST(HomeSettingBloc, ScreenIsSmallBelow1024WhenMade)
{
    // The limit is exclusive: 1023 is small, 1024 is not.
    EXPECT_TRUE(HomeSettingBloc::initialState({}, false, 0, 1023).isScreenSmall);
    EXPECT_FALSE(HomeSettingBloc::initialState({}, false, 0, 1024).isScreenSmall);
    const auto s = HomeSettingBloc::initialState({}, true, -100, 1200);
    EXPECT_TRUE(s.isMenuCollapsed);
    EXPECT_EQ(s.resizeOffset, -100);
}

// One row of the layout table: offset, window width and resize type go in, the remaining four
// values are expected out.
struct LayoutCase {
    double offset;
    double windowWidth;
    MenuResizeType type;
    double sidebarWidth;
    double contentLeft;
    double headerLead;
    qint64 durationMs;
};

class FrameLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FrameLayout, FollowsTheStateAndTheWindow)
{
    const LayoutCase& c = GetParam();
    HomeSettingState s;
    s.resizeOffset = c.offset;
    s.resizeType = c.type;
    const auto l = MainFrameLayout::of(s, c.windowWidth);
    EXPECT_EQ(l.sidebarWidth, c.sidebarWidth);
    EXPECT_EQ(l.contentLeft, c.contentLeft);
    EXPECT_EQ(l.headerLead, c.headerLead);
    EXPECT_EQ(l.durationMs, c.durationMs);
}

// The sidebar is 210 plus the offset, so -70 gives 140. The content starts at the sidebar's right
// edge, except in a window of 768, where it starts at 0 and the sidebar keeps its width; 769 is
// already wide enough. The header lead is 84 less than the sidebar for 210 and 140 (126 and 56),
// but 2 for the narrowest. Dragging takes 30 ms so that the frame keeps up with the pointer,
// sliding 350.
INSTANTIATE_TEST_SUITE_P(Table, FrameLayout,
                         ::testing::Values(LayoutCase{-146, 1200, MenuResizeType::slide, 64, 64, 2, 350},
                                           LayoutCase{0, 1200, MenuResizeType::drag, 210, 210, 126, 30},
                                           LayoutCase{-70, 1200, MenuResizeType::slide, 140, 140, 56, 350},
                                           LayoutCase{0, 768, MenuResizeType::slide, 210, 0, 126, 350},
                                           LayoutCase{0, 769, MenuResizeType::slide, 210, 210, 126, 350}));

TEST(FrameLayout, CurveIsTheFramesCubic)
{
    // A quadratic ease-out reaches 1 - 0.5 * 0.5 = 0.75 halfway, which is the bound checked below.
    const QEasingCurve curve = MainFrameLayout::curve();
    EXPECT_DOUBLE_EQ(curve.valueForProgress(0), 0);
    EXPECT_DOUBLE_EQ(curve.valueForProgress(1), 1);
    // The ease-out-quad-like cubic is well ahead of linear halfway.
    EXPECT_GT(curve.valueForProgress(0.5), 0.75);
}

namespace {

Json view(const char* id)
{
    return Json{{"id", id}, {"name", std::string("doc ") + id}};
}

UserInfo profileWith(Json workspaces)
{
    return UserInfo::fromJson(Json{{"uuid", "u"}, {"user_workspaces", std::move(workspaces)}});
}

} // namespace

TEST(WorkspaceSetting, TakesTheFirstWorkspaceAndItsLastViewWhenListed)
{
    // The last view is the second in the list, so a choice that simply took the first view would
    // give 7 and fail.
    const Json ws1 = {{"id", "1"}, {"name", "a"}, {"uuid", "w1"}, {"last_view_id", "8"},
                      {"views", Json::array({view("7"), view("8")})}};
    // Marked as opened to show that the flag does not win over the position in the list.
    const Json ws2 = {{"id", "2"}, {"name", "b"}, {"uuid", "w2"}, {"opened", true}};

    const auto found = WorkspaceSetting::choose(profileWith(Json::array({ws1, ws2})));
    ASSERT_TRUE(found.workspace);
    EXPECT_EQ(found.workspace->id, "1") << "the first workspace, even when another is opened";
    ASSERT_TRUE(found.latestView);
    EXPECT_EQ(readText(*found.latestView, "id"), "8");
    EXPECT_EQ(found.toJson()["latestView"]["name"], "doc 8");

    // Both "0" and an empty id stand for no last view; the workspace is still chosen.
    for (const char* none : {"0", ""}) {
        Json ws = ws1;
        ws["last_view_id"] = none;
        const auto alone = WorkspaceSetting::choose(profileWith(Json::array({ws})));
        EXPECT_TRUE(alone.workspace);
        EXPECT_FALSE(alone.latestView) << none;
    }
    // The id still says 8, but without a list there is no view to match it.
    Json noViews = ws1;
    noViews.erase("views");
    EXPECT_FALSE(WorkspaceSetting::choose(profileWith(Json::array({noViews}))).latestView);

    EXPECT_EQ(WorkspaceSetting::choose(profileWith(Json::array())), WorkspaceSetting{});
    // The JSON keeps both keys with null values, so a reader finds them even when nothing was
    // chosen.
    EXPECT_EQ(WorkspaceSetting::choose(UserInfo{}).toJson(), (Json{{"workspace", nullptr}, {"latestView", nullptr}}));
}

TEST(WorkspaceSetting, ALastViewThatIsGoneIsLoggedAndTheWorkspaceStands)
{
    Json ws = {{"id", "1"}, {"name", "a"}, {"uuid", "w1"}, {"last_view_id", "9"}, {"views", Json::array({view("7")})}};
    // Has to be in place before the choice is made, because the message is printed during choose.
    test::ConsoleCapture console;
    const auto setting = WorkspaceSetting::choose(profileWith(Json::array({ws})));
    EXPECT_TRUE(setting.workspace);
    EXPECT_FALSE(setting.latestView);
    const QString printed = console.texts().join(u'\n');
    EXPECT_TRUE(printed.contains("ID:9")) << printed.toStdString();
}
