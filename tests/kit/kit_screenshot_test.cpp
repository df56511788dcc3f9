// Renders the shared pickers, the page bar and the progress notices to PNG
// files in light and dark mode for a person to look at (MOFAN_SCREENSHOT_DIR,
// default "screenshots" under the working folder), and checks on the way that
// nothing floating is cut off by the window.
#include "support/kit_test_util.h"

#include "kit/dropdown/general_input_dropdown.h"
#include "kit/feedback/generation_progress_overlay.h"
#include "kit/feedback/loading_dialog.h"
#include "kit/inputs/general_input.h"
#include "kit/pagination/page_number_bar.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/themed_frame.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace mofan {
namespace {

QString screenshotDir()
{
    const QString dir = qEnvironmentVariable("MOFAN_SCREENSHOT_DIR", QDir::current().filePath("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

class KitScreenshots : public test::WithFakeClock, public testing::WithParamInterface<Brightness> {
protected:
    KitScreenshots()
    {
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame.resize(720, 520);
    }
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    void save(const QString& name)
    {
        QApplication::processEvents();
        const QImage shot = frame.grab().toImage();
        EXPECT_TRUE(shot.save(QDir(screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
    // The widget lies inside the window.
    void expectInside(QWidget* widget)
    {
        ASSERT_TRUE(widget);
        EXPECT_TRUE(frame.rect().contains(QRect(widget->mapTo(&frame, QPoint(0, 0)), widget->size())));
    }

    ThemedFrame frame;
};

TEST_P(KitScreenshots, DropdownAndPageBar)
{
    auto* dropdown = new GeneralInputDropdown<QString>(
        {.options = {{"1", "1", "已失效"}, {"2", "2", "登录成功"}, {"3", "3", "待验证"}},
         .value = "2",
         .placeholder = "请选择类型"},
        &frame);
    dropdown->setGeometry(40, 40, 300, dropdown->sizeHint().height());
    auto* empty = new GeneralInputDropdown<QString>({.options = {{"a", "a", "文章"}}, .placeholder = "请选择类型"}, &frame);
    empty->setGeometry(380, 40, 300, empty->sizeHint().height());
    auto* bar = new PageNumberBar({.totalPages = 20, .currentPage = 6, .maxVisiblePages = 10, .gap = 20}, &frame);
    bar->setGeometry(0, 440, 720, 48);
    test::showActive(&frame);
    QTest::mouseClick(dropdown->input()->field(), Qt::LeftButton);
    advance(200);
    expectInside(dropdown->listPanel());
    save("dropdown-page-bar");
}

TEST_P(KitScreenshots, ProgressOverlayAndLoadingDialog)
{
    auto* dropdown = new GeneralInputDropdown<QString>({.options = {{"1", "1", "已失效"}}, .value = "1"}, &frame);
    dropdown->setGeometry(200, 220, 300, dropdown->sizeHint().height());
    test::showActive(&frame);
    GenerationProgressOverlay* overlay = showGenerationProgressOverlay(&frame, "正在生成角色属性...", {});
    advance(91'000);
    expectInside(overlay);
    save("generation-progress");
    overlay->remove();
    showLoadingDialog(&frame);
    save("loading-dialog");
    hideLoadingDialog(&frame);
}

INSTANTIATE_TEST_SUITE_P(Modes, KitScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
