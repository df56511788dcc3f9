// The start view's texts, word for word, and its background by the theme.
#include "file_compare/views/compare_start_view.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"

#include <QVBoxLayout>

namespace mofan {
namespace {

// Both brightness values run the same build, so the texts are checked under light and dark and
// must not depend on the theme. The expected gradient ends do differ: dark runs from #282828 at
// the top to #191919 at the bottom.
TEST(CompareStartViewTest, TextsAndBackgroundByTheme)
{
    struct Case {
        Brightness brightness;
        QColor top;
        QColor bottom;
    };
    for (const Case& c : {Case {Brightness::light, QColor("#F9FAFB"), QColor("#FAFAFA")},
                          Case {Brightness::dark, QColor("#282828"), QColor("#191919")}}) {
        // A new frame for each case; it owns the layout and the view, so both go away with it at
        // the end of the pass.
        ThemedFrame frame;
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), c.brightness));
        frame.resize(900, 700);
        auto* layout = new QVBoxLayout(&frame);
        // Without margins the view fills the frame, so its first and last rows are the ends of the
        // background.
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new CompareStartView(&frame);
        layout->addWidget(view);
        test::showActive(&frame);
        EXPECT_EQ(view->titleText(), QStringLiteral("文件对比"));
        EXPECT_EQ(view->instructionsText(),
                  QStringLiteral("在左侧双击选择文件进行对比，选择两个文件后将显示详细的差异对比"));
        EXPECT_EQ(view->tipsHeadingText(), QStringLiteral("使用技巧"));
        EXPECT_EQ(view->tipsText(), QStringLiteral(" 支持切换渲染模式和差异视图\n• 单击文件智能选择对比位置"));
        const QImage image = view->grab().toImage();
        EXPECT_EQ(image.pixelColor(2, 0), c.top);
        // The height is taken from the image, not the widget, so the last row is hit even if the
        // grab is scaled by the device pixel ratio.
        EXPECT_EQ(image.pixelColor(2, image.height() - 1), c.bottom);
    }
}

} // namespace
} // namespace mofan
