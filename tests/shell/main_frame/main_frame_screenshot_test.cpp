// Renders the signed-in frame to PNG files for a person to look at
// (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working folder):
// the wide and the narrow sidebar, and the header's user area with its menu
// or its points card open, each light and dark.
#include "core/account/points_bloc.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/header/app_header.h"
#include "shell/header/points_display.h"
#include "shell/header/update_badge.h"
#include "shell/header/user_area.h"
#include "shell/main_frame/home_setting_bloc.h"
#include "shell/sidebar/sidebar_panel.h"
#include "shell/sidebar/slide_panel.h"
#include "support/screenshots.h"

#include "main_frame_env.h"

#include <QDir>

using namespace mofan;
using mofan::test::processPendingEvents;

namespace {


// One picture of the whole frame. The file name is taken relative to the screenshot folder, and
// narrow drags the sidebar in before the picture is taken.
struct Shot {
    const char* file;
    QString route;
    bool narrow;
    ThemeMode mode;
};

class MainFrameScreenshots : public test::MainFrameEnv, public ::testing::WithParamInterface<Shot> {};

} // namespace

// The checks cover only the sidebar's list form, the picture's size and the saving. Colours and
// looks are compared with nothing, so a pass does not mean the picture is right.
TEST_P(MainFrameScreenshots, SignedInFrame)
{
    const Shot& shot = GetParam();
    open(shot.route, {1280, 800});
    root_->appearanceSettings()->setThemeMode(shot.mode);
    if (shot.narrow) {
        // The drag is played as the bloc's own events, in the order start, move, end, instead of
        // through mouse events on the handle. The check below needs -100 to be far enough for the
        // compact list.
        frame_->homeSettings()->add(HomeSettingEventEditPanelResizeStart{});
        frame_->homeSettings()->add(HomeSettingEventEditPanelResized{-100});
        frame_->homeSettings()->add(HomeSettingEventEditPanelResizeEnd{});
    }
    advance(1000);
    processPendingEvents();
    auto* panel = frame_->sidebar()->findChild<SidebarPanel*>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->list()->isCompact(), shot.narrow);
    const QImage image = root_->grab().toImage();
    // grab() counts device pixels, so this size holds at a device pixel ratio of 1; at 2 it would
    // be 2560 x 1600.
    EXPECT_EQ(image.size(), QSize(1280, 800));
    // save() returns false when the folder is missing or cannot be written, and the test then
    // fails.
    EXPECT_TRUE(image.save(QDir(mofan::test::screenshotDir()).filePath(QLatin1String(shot.file))));
}

INSTANTIATE_TEST_SUITE_P(Frames, MainFrameScreenshots,
                         ::testing::Values(Shot{"frame-wide-light.png", routes::creationII, false, ThemeMode::light},
                                           Shot{"frame-wide-dark.png", routes::creationII, false, ThemeMode::dark},
                                           Shot{"frame-narrow-light.png", routes::my, true, ThemeMode::light},
                                           Shot{"frame-narrow-dark.png", routes::my, true, ThemeMode::dark}));

namespace {

struct UserAreaShot {
    const char* file;
    bool menu; // else the points card
    ThemeMode mode;
};

class UserAreaScreenshots : public test::MainFrameEnv, public ::testing::WithParamInterface<UserAreaShot> {};

} // namespace

TEST_P(UserAreaScreenshots, HeaderUserArea)
{
    const UserAreaShot& shot = GetParam();
    // The login, both replies and the holder are set up before open(), because the frame and its
    // points bloc are made in there.
    signIn(Json{{"uuid", "u-1"}, {"username", "墨帆作者"}, {"token", "tok-1"}});
    server_.replyJson("GET", "/api/v1/llm/ai-check-power", ok({{"power", 1286.6}}));
    server_.replyJson("POST", "/api/v1/check-version", ok({{"latest_version", "9.0.0"}, {"need_update", true}}));
    // frameOptions() copies this function while open() builds the shell, so setting it after
    // open() would have no effect.
    provideHolders_ = [](MainFrame& frame, const Ref<UserInfo>&) {
        frame.holders().provide<PointsBloc>([] {
            auto points = std::make_shared<PointsBloc>();
            points->add(UserEventInitial{});
            return points;
        });
    };
    open(routes::my, {1280, 800});
    root_->appearanceSettings()->setThemeMode(shot.mode);
    UserArea* area = frame_->header()->userArea();
    ASSERT_TRUE(test::pumpUntil([area] { return area->updateBadge()->isVisible(); }));
    auto points = frame_->holders().read<PointsBloc>();
    ASSERT_TRUE(test::pumpUntil([&] { return points->state().power != nullptr; }));
    // The balance animates on the faked clock, so it reaches its end value only when the test
    // advances the time.
    advance(UserArea::kBalanceAnimationMs);
    // 1286.6 is rounded for display; cutting off the fraction would give 1286.
    EXPECT_EQ(area->pointsDisplay()->shownText(), "1287");
    // The header places the grown area a few posted layout requests later.
    ASSERT_TRUE(test::pumpUntil([area] {
        // A widget still narrower or wider than its size hint has not been laid out for its new
        // content, and the picture would catch it half placed.
        const auto settled = [](const QWidget* w) { return w->width() == w->sizeHint().width(); };
        return settled(area->pointsDisplay()) && settled(area->updateBadge()) && settled(area);
    }));
    if (shot.menu)
        area->toggleMenu();
    else
        area->toggleHint();
    advance(1000);
    processPendingEvents();
    // grab() draws root_ and its child widgets but not separate windows, so the menu or card is in
    // the picture only as a child of the root view.
    const QImage image = root_->grab().toImage();
    EXPECT_TRUE(image.save(QDir(mofan::test::screenshotDir()).filePath(QLatin1String(shot.file))));
}

INSTANTIATE_TEST_SUITE_P(
    Header, UserAreaScreenshots,
    ::testing::Values(UserAreaShot{"user-menu-light.png", true, ThemeMode::light},
                      UserAreaShot{"user-menu-dark.png", true, ThemeMode::dark},
                      UserAreaShot{"points-card-light.png", false, ThemeMode::light},
                      UserAreaShot{"points-card-dark.png", false, ThemeMode::dark}));
