// Renders the signed-out and the signed-in window frames to PNG files for a
// person to look at (MOFAN_SCREENSHOT_DIR, default "screenshots" under the
// working folder), and checks the sizes and the title bar on the way.
#include "shell/router/app_routes.h"
#include "shell/router/router_view.h"
#include "shell/window/main_window.h"
#include "shell/window/sign_in_window_frame.h"
#include "shell/window/window_title_bar.h"

#include <QDir>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "support/kit_test_util.h"

using namespace mofan;

namespace {

// A centred label that stands for a real login form or logo, so the pictures show the frames and
// not the forms' own content.
QWidget* form(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

class WindowScreenshots : public test::WithFakeClock {};

TEST_F(WindowScreenshots, SignedOutAndSignedInFrames)
{
    AppRouterOptions options;
    // The page is built by the router view when the route is shown; both form builders ignore the
    // switch callback they are given.
    options.pages.insert(routes::signIn, [](const RouteExtra&) -> QWidget* {
        return new SignInWindowFrame([](auto) { return form(QStringLiteral("扫码登录")); },
                                     [](auto) { return form(QStringLiteral("账号密码登录")); });
    });
    // Declared before the window and so destroyed after it, because the view is given only a bare
    // pointer to the router.
    std::unique_ptr<AppRouter> router(createAppRouter(options));

    MainWindow window;
    auto* view = new RouterView(router.get());
    view->setShellFactory([](QWidget* content) {
        auto* frame = new QWidget;
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new WindowTitleBar({form(QStringLiteral("墨帆"))}));
        // The stretch of 1 gives the content all the height the title bar leaves.
        column->addWidget(content, 1);
        return frame;
    });
    window.setContent(view);
    EXPECT_EQ(window.windowTitle(), "墨帆");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));

    router->go(routes::signIn);
    window.setFixedSize(400, 640);
    window.show();
    // Let the sign-in page finish fading in before taking its picture.
    advance(router->match(routes::signIn)->transition.openMs);
    ASSERT_TRUE(view->currentPage());
    // A graphics effect still on the page would mean the fade is not over, and the picture would
    // show a half-faded page.
    ASSERT_FALSE(view->currentPage()->graphicsEffect());
    auto* frame = qobject_cast<SignInWindowFrame*>(view->currentPage());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->showsQrLogin());
    EXPECT_EQ(frame->titleBar()->height(), 40);
    const QImage signedOut = window.grab().toImage();
    // A grabbed pixmap is measured in device pixels, so this equality holds at a scale factor of
    // 1.
    EXPECT_EQ(signedOut.size(), QSize(400, 640));
    EXPECT_TRUE(signedOut.save(QDir(test::screenshotDir()).filePath("signed-out.png")));

    // The fixed size set both limits to 400 x 640. They must be widened before the resize, which
    // would otherwise be held to the old maximum.
    window.setMinimumSize(960, 640);
    window.setMaximumSize(8192, 8192);
    window.resize(960, 640);
    router->go(routes::my);
    QCoreApplication::processEvents();
    const QImage signedIn = window.grab().toImage();
    EXPECT_EQ(signedIn.size(), QSize(960, 640));
    EXPECT_TRUE(signedIn.save(QDir(test::screenshotDir()).filePath("signed-in.png")));
}
