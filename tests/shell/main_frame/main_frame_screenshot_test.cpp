// Renders the signed-in frame to PNG files for a person to look at
// (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working folder):
// the wide and the narrow sidebar, each light and dark.
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/main_frame/home_setting_bloc.h"
#include "shell/sidebar/sidebar_panel.h"
#include "shell/sidebar/slide_panel.h"

#include "main_frame_env.h"

#include <QDir>

using namespace mofan;
using mofan::test::processPendingEvents;

namespace {

QString screenshotDir()
{
    const QString dir = qEnvironmentVariable("MOFAN_SCREENSHOT_DIR", QDir::current().filePath("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

struct Shot {
    const char* file;
    QString route;
    bool narrow;
    ThemeMode mode;
};

class MainFrameScreenshots : public test::MainFrameEnv, public ::testing::WithParamInterface<Shot> {};

} // namespace

TEST_P(MainFrameScreenshots, SignedInFrame)
{
    const Shot& shot = GetParam();
    open(shot.route, {1280, 800});
    root_->appearanceSettings()->setThemeMode(shot.mode);
    if (shot.narrow) {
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
    EXPECT_EQ(image.size(), QSize(1280, 800));
    EXPECT_TRUE(image.save(QDir(screenshotDir()).filePath(QLatin1String(shot.file))));
}

INSTANTIATE_TEST_SUITE_P(Frames, MainFrameScreenshots,
                         ::testing::Values(Shot{"frame-wide-light.png", routes::creationII, false, ThemeMode::light},
                                           Shot{"frame-wide-dark.png", routes::creationII, false, ThemeMode::dark},
                                           Shot{"frame-narrow-light.png", routes::my, true, ThemeMode::light},
                                           Shot{"frame-narrow-dark.png", routes::my, true, ThemeMode::dark}));
