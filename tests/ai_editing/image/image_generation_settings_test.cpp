// The image-generation settings value: its JSON form, the engines with their
// printed forms, the three modes and the size table shared with the AI image
// block.
#include "ai_editing/image/image_generation_settings.h"

#include "ai_editing/image/ai_image_engine.h"
#include "kit/theme/app_theme.h"
#include "records/json.h"
#include "records/json_read.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Checks the image-generation settings value and the tables behind it: modes, engines, sizes and
// output sizes. The tests take their rows from the size table by id through this helper, so a
// settings value built here carries a whole row and not just an id. An unknown id records a
// failure that names it and yields a default row, which lets the test run on instead of reading an
// empty optional.
ImageSizeOption settingsSizeRow(const char* id)
{
    const std::optional<ImageSizeOption> row = findImageSizeOption(QString::fromLatin1(id));
    EXPECT_TRUE(row.has_value()) << id;
    return row.value_or(ImageSizeOption{});
}

} // namespace

TEST(ImageGenerationSettingsTest, ToJsonWritesTheSixKeysInOrder)
{
    const ImageGenerationSettings settings{true, "main_image", 1, ImageEngine::volcEngine, settingsSizeRow("volc_1_1"),
                                           false};
    // The raw string pieces join into one text without spaces or breaks. Comparing text instead of
    // parsed JSON is what pins the order of the keys and the compact form.
    EXPECT_EQ(jsonToText(settings.toJson()),
              R"({"image_generation_enabled":true,"image_generation_mode":"main_image","image_generation_count":1,)"
              R"("image_generation_engine":"ImageEngine.volcEngine","image_generation_resolution":"volc_1_1",)"
              R"("image_generation_use_sr":false})");

    const ImageGenerationSettings other{false, "custom_count", 7, ImageEngine::stepsCipher,
                                        settingsSizeRow("wide_1280"), true};
    EXPECT_EQ(jsonToText(other.toJson()),
              R"({"image_generation_enabled":false,"image_generation_mode":"custom_count","image_generation_count":7,)"
              R"("image_generation_engine":"ImageEngine.stepsCipher","image_generation_resolution":"wide_1280",)"
              R"("image_generation_use_sr":true})");
}

TEST(ImageGenerationSettingsTest, EnginesPrintAndMatchByTheirPrintedForm)
{
    // Copied into a vector so the comparison covers the order of the values as well as which ones
    // exist.
    const auto engines = enumValues<ImageEngine>();
    EXPECT_EQ((std::vector<ImageEngine>(engines.begin(), engines.end())),
              (std::vector<ImageEngine>{ImageEngine::stepsCipher, ImageEngine::volcEngine}));
    EXPECT_EQ(imageEnginePrintedForm(ImageEngine::volcEngine), "ImageEngine.volcEngine");
    EXPECT_EQ(toString(ImageEngine::stepsCipher), "ImageEngine.stepsCipher");

    // Matching takes the whole printed form: the bare "volcEngine" finds nothing here, although
    // storedImageEngineNamed() accepts it for stored maps.
    const struct {
        const char* text;
        std::optional<ImageEngine> engine;
    } cases[] = {
        {"ImageEngine.volcEngine", ImageEngine::volcEngine},
        {"ImageEngine.stepsCipher", ImageEngine::stepsCipher},
        {"volcEngine", std::nullopt},
        {"ImageEngine.huoshan", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchImageEngine(QString::fromLatin1(c.text)), c.engine) << c.text;

    // The AI image block has its own engine type; huoshan there corresponds to volcEngine here,
    // and stepfun to stepsCipher.
    EXPECT_EQ(imageEngineOf(AIImageEngineType::huoshan), ImageEngine::volcEngine);
    EXPECT_EQ(imageEngineOf(AIImageEngineType::stepfun), ImageEngine::stepsCipher);
}

TEST(ImageGenerationSettingsTest, TheThreeModesKeepTheirLabelsDescriptionsAndAccents)
{
    const auto modes = imageGenerationModeOptions();
    // Fatal on purpose: the loop below indexes expected by the size of modes, so a fourth mode
    // would read past its end.
    ASSERT_EQ(modes.size(), 3u);
    const struct {
        const char* id;
        const char* label;
        const char* description;
        const char* accent;
    } expected[] = {
        {"main_image", "仅生成主图", "在文章开头生成一张主题图片", "#4CAF50"},
        {"per_paragraph", "每段配图", "为每个主要段落生成配图", "#64B5F6"},
        {"custom_count", "指定数量", "生成指定数量的图片", "#BA68C8"},
    };
    for (std::size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(modes[i].id, QString::fromUtf8(expected[i].id));
        EXPECT_EQ(modes[i].label, QString::fromUtf8(expected[i].label));
        EXPECT_EQ(modes[i].description, QString::fromUtf8(expected[i].description));
        EXPECT_EQ(imageGenerationModeAccent(modes[i].id, AppTheme::defaultLight()), QColor(expected[i].accent));
        // Compares addresses, so the lookup has to return a pointer into the same table that
        // imageGenerationModeOptions() exposes. A pointer to an equal copy would fail.
        EXPECT_EQ(findImageGenerationMode(modes[i].id), &modes[i]);
    }
    // An unknown mode is reported through the return value: a null pointer from the lookup and an
    // invalid colour from the accent. Callers have to check for these before using the result.
    EXPECT_EQ(findImageGenerationMode("four_images"), nullptr);
    EXPECT_FALSE(imageGenerationModeAccent("four_images", AppTheme::defaultLight()).isValid());
}

TEST(ImageGenerationSettingsTest, TheSizeTableIsTheImageBlocksTableWithRatiosAndEngines)
{
    const auto sizes = imageSizeOptions();
    const auto blockRows = imageResolutionTable();
    ASSERT_EQ(sizes.size(), 13u);
    // Both tables must be equally long before the loop uses one index for the two of them.
    ASSERT_EQ(blockRows.size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(sizes[i].id, blockRows[i].id);
        EXPECT_EQ(sizes[i].label, blockRows[i].label);
        EXPECT_EQ(sizes[i].width, blockRows[i].width);
        EXPECT_EQ(sizes[i].height, blockRows[i].height);
        EXPECT_EQ(sizes[i].recommended, blockRows[i].recommended);
        // Each row belongs to exactly one engine, which is why the per-engine lists further down
        // split the 13 rows into 7 and 6 without overlap.
        ASSERT_EQ(sizes[i].engines.size(), 1u);
    }
    // Eleven of the 13 rows are spelled out; square_768 and volc_3_4 are left to the checks above.
    // The ratio is a nominal text, not always the exact quotient of the sides: 1280x800 is 8:5
    // exactly, but volc_3_2 is 512x341, because 512 * 2 / 3 is 341.33 and pixels are whole.
    const struct {
        const char* id;
        const char* label;
        int width;
        int height;
        const char* ratio;
        bool recommended;
        ImageEngine engine;
    } rows[] = {
        {"square_256", "小图", 256, 256, "1:1", false, ImageEngine::stepsCipher},
        {"square_512", "中图", 512, 512, "1:1", true, ImageEngine::stepsCipher},
        {"square_1024", "超大图", 1024, 1024, "1:1", true, ImageEngine::stepsCipher},
        {"wide_1280", "横版", 1280, 800, "8:5", false, ImageEngine::stepsCipher},
        {"tall_1280", "竖版", 800, 1280, "5:8", false, ImageEngine::stepsCipher},
        {"volc_1_1", "标准", 512, 512, "1:1", true, ImageEngine::volcEngine},
        {"volc_4_3", "横版", 512, 384, "4:3", false, ImageEngine::volcEngine},
        {"volc_3_2", "宽屏", 512, 341, "3:2", false, ImageEngine::volcEngine},
        {"volc_2_3", "长图", 341, 512, "2:3", false, ImageEngine::volcEngine},
        {"volc_16_9", "超宽", 512, 288, "16:9", false, ImageEngine::volcEngine},
        {"volc_9_16", "超长", 288, 512, "9:16", false, ImageEngine::volcEngine},
    };
    for (const auto& row : rows) {
        const ImageSizeOption option = settingsSizeRow(row.id);
        EXPECT_EQ(option.label, QString::fromUtf8(row.label)) << row.id;
        EXPECT_EQ(option.width, row.width) << row.id;
        EXPECT_EQ(option.height, row.height) << row.id;
        EXPECT_EQ(option.ratio, QString::fromLatin1(row.ratio)) << row.id;
        EXPECT_EQ(option.recommended, row.recommended) << row.id;
        EXPECT_EQ(option.engines, std::vector<ImageEngine>{row.engine}) << row.id;
    }
}

TEST(ImageGenerationSettingsTest, EachEngineHasItsSizesInTableOrderAndARecommendedDefault)
{
    QStringList volc;
    for (const ImageSizeOption& option : imageSizeOptionsForEngine(ImageEngine::volcEngine))
        volc << option.id;
    // The lists keep the order of the table, so reordering its rows changes this result too.
    EXPECT_EQ(volc, (QStringList{"volc_1_1", "volc_4_3", "volc_3_4", "volc_3_2", "volc_2_3", "volc_16_9",
                                 "volc_9_16"}));
    QStringList steps;
    for (const ImageSizeOption& option : imageSizeOptionsForEngine(ImageEngine::stepsCipher))
        steps << option.id;
    EXPECT_EQ(steps,
              (QStringList{"square_256", "square_512", "square_768", "square_1024", "wide_1280", "tall_1280"}));

    // The default is not simply the first row of the engine: for stepsCipher square_256 comes
    // first but is not recommended, and square_512 is chosen. square_1024 is recommended as well
    // but comes later.
    EXPECT_EQ(defaultImageSizeForEngine(ImageEngine::volcEngine).id, "volc_1_1");
    EXPECT_EQ(defaultImageSizeForEngine(ImageEngine::stepsCipher).id, "square_512");
    // The fallback takes no engine and is a stepsCipher size, so it need not be among the sizes of
    // the engine in use.
    EXPECT_EQ(fallbackImageSize().id, "square_512");
    EXPECT_FALSE(findImageSizeOption("square_9").has_value());
}

TEST(ImageGenerationSettingsTest, SuperResolutionDoublesOnlyWithVolcEngine)
{
    // This row is listed for stepsCipher, yet it doubles when volcEngine is passed. The engine
    // argument decides, not the engines list of the row.
    const ImageSizeOption square = settingsSizeRow("square_512");
    EXPECT_EQ(imageOutputSize(square, true, ImageEngine::volcEngine), QSize(1024, 1024));
    EXPECT_EQ(imageOutputSize(square, true, ImageEngine::stepsCipher), QSize(512, 512));
    EXPECT_EQ(imageOutputSize(square, false, ImageEngine::volcEngine), QSize(512, 512));
    // Both sides double, so the shape is kept: 512x288 becomes 1024x576.
    EXPECT_EQ(imageOutputSize(settingsSizeRow("volc_16_9"), true, ImageEngine::volcEngine), QSize(1024, 576));
}

TEST(ImageGenerationSettingsTest, SettingsCompareAndPrintByValue)
{
    const ImageGenerationSettings a{true, "per_paragraph", 2, ImageEngine::volcEngine, settingsSizeRow("volc_4_3"),
                                    true};
    ImageGenerationSettings b = a;
    EXPECT_EQ(a, b);
    // Changing one field of the copy must be enough to make the two values unequal, and must not
    // reach back into a.
    b.count = 3;
    EXPECT_NE(a, b);
    // Only the start of the text is compared, up to the id of the size; the rest of the size and
    // the super-resolution flag are not pinned here.
    EXPECT_TRUE(toString(a).startsWith("ImageGenerationSettings(enabled: true, mode: per_paragraph, count: 2, "
                                       "engine: ImageEngine.volcEngine, resolution: ImageSizeOption(id: volc_4_3"))
        << toString(a).toStdString();
}
