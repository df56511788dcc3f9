// The preview beside the image-generation settings: the output size it reads
// out and the article sketch it draws for each mode.
#include "ai_editing/image/image_preview_panel.h"

#include "support/kit_test_util.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Builds preview panels from a mode, a size, an engine and the super-resolution flag, then checks
// the size text, the sketch and its geometry. This helper fills the parameters with a fixed green
// accent, which the tint test relies on. It dereferences the size lookup directly, so the id must
// exist in the table. Tests read the panel through its accessors, and one paints it into an image
// to look at a pixel.
ImagePreviewPanel::Params imagePreviewOf(const char* mode, const char* size, bool useSr = false,
                                    ImageEngine engine = ImageEngine::stepsCipher)
{
    ImagePreviewPanel::Params params;
    params.accentColor = QColor("#4CAF50");
    params.mode = QString::fromLatin1(mode);
    params.resolution = *findImageSizeOption(QString::fromLatin1(size));
    params.useSr = useSr;
    params.engine = engine;
    return params;
}

} // namespace

TEST(ImagePreviewPanelTest, TheBadgeDoublesTheSizeOnlyForSuperResolutionWithVolcEngine)
{
    // Doubling works on the stored pixels, not on the ratio: volc_3_2 is 512x341 and reads
    // 1024x682.
    const struct {
        const char* size;
        bool useSr;
        ImageEngine engine;
        const char* text;
    } cases[] = {
        {"square_512", true, ImageEngine::volcEngine, "1024x1024"},
        {"square_512", true, ImageEngine::stepsCipher, "512x512"},
        {"square_512", false, ImageEngine::volcEngine, "512x512"},
        {"volc_3_2", true, ImageEngine::volcEngine, "1024x682"},
        {"wide_1280", false, ImageEngine::stepsCipher, "1280x800"},
    };
    for (const auto& c : cases) {
        const ImagePreviewPanel panel(imagePreviewOf("main_image", c.size, c.useSr, c.engine));
        EXPECT_EQ(panel.resolutionText(), QString::fromLatin1(c.text)) << c.size;
    }
}

TEST(ImagePreviewPanelTest, EachModeDrawsItsSketch)
{
    // A mode the panel does not know leaves the sketch empty, with no picture boxes and no text
    // lines.
    const struct {
        const char* mode;
        QStringList labels;
        int lines;
    } cases[] = {
        {"main_image", {"主题图片"}, 6},
        {"per_paragraph", {"段落图片 1", "段落图片 2"}, 3},
        {"custom_count", {"图片 1", "图片 2", "图片 3"}, 3},
        {"four_images", {}, 0},
        {"", {}, 0},
    };
    for (const auto& c : cases) {
        const ImagePreviewPanel panel(imagePreviewOf(c.mode, "square_512"));
        EXPECT_EQ(panel.imageLabels(), c.labels) << c.mode;
        EXPECT_EQ(panel.textLineCount(), c.lines) << c.mode;
    }
}

TEST(ImagePreviewPanelTest, PictureBoxesTakeTheShapeOfTheSize)
{
    // The heights fit a box 260 wide, scaled by height over width and rounded: volc_16_9 gives 260
    // * 288 / 512 = 146.25, so 146, and wide_1280 gives 260 * 800 / 1280 = 162.5, so 163.
    const struct {
        const char* size;
        int height;
    } cases[] = {
        {"square_512", 260}, {"volc_16_9", 146}, {"volc_9_16", 462},
        {"wide_1280", 163},  {"tall_1280", 416}, {"volc_3_2", 173},
    };
    for (const auto& c : cases) {
        ImagePreviewPanel panel(imagePreviewOf("custom_count", c.size));
        EXPECT_EQ(panel.imageBoxHeight(), c.height) << c.size;
    }

    // The panel is 520 wide and as high as its sketch; taller pictures make it taller.
    ImagePreviewPanel panel(imagePreviewOf("custom_count", "volc_16_9"));
    EXPECT_EQ(ImagePreviewPanel::kWidth, 520);
    EXPECT_EQ(panel.sizeHint().width(), 520);
    const int wide = panel.sizeHint().height();
    panel.setParams(imagePreviewOf("custom_count", "volc_9_16"));
    // custom_count draws three boxes and each grows from 146 to 462, so the hint must rise by 3 *
    // 316 = 948. This also shows that setParams() updates the hint of an existing panel.
    EXPECT_EQ(panel.sizeHint().height() - wide, 3 * (462 - 146));
}

TEST(ImagePreviewPanelTest, ThePictureBoxesAreTintedWithTheAccentColour)
{
    ImagePreviewPanel panel(imagePreviewOf("main_image", "square_512"));
    // No layout sizes the panel here, and the sampled point is computed from its width and height,
    // so it gets its own hint as size.
    panel.resize(ImagePreviewPanel::kWidth, panel.sizeHint().height());
    const QImage image = test::renderWidget(&panel, Qt::white);
    // Inside the first box, beside its label: the accent at low alpha over white.
    const QColor inside = image.pixelColor(ImagePreviewPanel::kWidth / 2 - 100, panel.height() / 2 - 60);
    // Untinted white would have red at 255. The accent has red 76 and green 175, so blending it
    // over white pulls red down further than green.
    EXPECT_LT(inside.red(), 250);
    EXPECT_GT(inside.green(), inside.red());
}
