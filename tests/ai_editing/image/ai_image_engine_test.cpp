// The image engines, the size table, its look-ups and the choice rules of the
// AI image block's input.
#include "ai_editing/image/ai_image_engine.h"

#include "ai_editing/image/ai_image_node.h"
#include "platform/editor/model/node.h"
#include "records/json.h"
#include "support/console_capture.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Reports an unknown id and goes on with an empty row. ASSERT_TRUE cannot be used here, because it
// returns without a value and this function has to return one.
ImageResolutionOption imageSizeRow(const char* id)
{
    const std::optional<ImageResolutionOption> row = findResolutionById(QString::fromLatin1(id));
    EXPECT_TRUE(row.has_value()) << id;
    return row.value_or(ImageResolutionOption{});
}

// Makes a node that belongs to no document, which is enough for the rules that read a choice from
// its attributes.
std::unique_ptr<Node> aiImageNodeWith(Json attributes)
{
    return Node::create(QString::fromLatin1(aiImageNode::kType), std::move(attributes));
}

} // namespace

TEST(AiImageEngineTest, EnginesKeepTheirOrderApiValuesAndOffer)
{
    EXPECT_EQ(enumName(AIImageEngineType::stepfun), "stepfun");
    EXPECT_EQ(enumName(AIImageEngineType::huoshan), "huoshan");
    // The API value is the text sent to the server as image_generation_engine, so it is fixed
    // separately from the enum's name and the label.
    EXPECT_EQ(engineInfo(AIImageEngineType::stepfun).apiValue, "ImageEngine.stepsCipher");
    EXPECT_EQ(engineInfo(AIImageEngineType::huoshan).apiValue, "ImageEngine.volcEngine");
    EXPECT_EQ(engineInfo(AIImageEngineType::huoshan).label, "火山引擎");
    EXPECT_EQ(engineInfo(AIImageEngineType::stepfun).label, "阶跃星辰");
    EXPECT_EQ(engineInfo(AIImageEngineType::huoshan).pointsPerImage, 25);
    EXPECT_EQ(engineInfo(AIImageEngineType::stepfun).pointsPerImage, 15);
    // stepfun keeps its name, points and sizes although it is not offered, because saved nodes may
    // still name it.
    EXPECT_EQ(offeredImageEngines(), std::vector<AIImageEngineType>{AIImageEngineType::huoshan});
}

TEST(AiImageEngineTest, TheTableHasThirteenRowsEachOfOneEngine)
{
    const auto table = imageResolutionTable();
    ASSERT_EQ(table.size(), 13u);
    QStringList ids;
    for (const ImageResolutionOption& row : table) {
        ids << row.id;
        // With one engine per row the two lists split the table without overlap: 6 rows for
        // stepfun and 7 for huoshan make the 13.
        EXPECT_EQ(row.engines.size(), 1u) << row.id.toStdString();
    }
    // The order counts as well as the ids. The extra parentheses keep the commas in the braces
    // from splitting the macro's arguments.
    EXPECT_EQ(ids, (QStringList{"square_256", "square_512", "square_768", "square_1024", "wide_1280", "tall_1280",
                                "volc_1_1", "volc_4_3", "volc_3_4", "volc_3_2", "volc_2_3", "volc_16_9",
                                "volc_9_16"}));
    EXPECT_EQ(resolutionsForEngine(AIImageEngineType::stepfun).size(), 6u);
    EXPECT_EQ(resolutionsForEngine(AIImageEngineType::huoshan).size(), 7u);
    EXPECT_EQ(resolutionsForEngine(AIImageEngineType::huoshan).front().id, "volc_1_1");
    EXPECT_FALSE(findResolutionById("square_9").has_value());
}

TEST(AiImageEngineTest, DefaultsAndInitialSize)
{
    EXPECT_EQ(defaultResolutionForEngine(AIImageEngineType::stepfun).id, "square_512");
    EXPECT_EQ(defaultResolutionForEngine(AIImageEngineType::huoshan).id, "volc_1_1");
    // The size of a new block is stepfun's default and not one of huoshan's rows, so opening such
    // a block moves it to volc_1_1, as the "new block" case further down shows.
    EXPECT_EQ(initialImageResolution().id, "square_512");
}

TEST(AiImageEngineTest, AspectRatioLabels)
{
    struct Case {
        int width;
        int height;
        const char* label;
    };
    // 1280 by 800 reduces exactly: both divide by 160, giving 8:5. 341 and 512 share no divisor,
    // so plain reduction would give 341:512; the label has to accept 341/512 = 0.666 as close
    // enough to 2:3.
    for (const Case& c : {Case{341, 512, "2:3"}, Case{512, 341, "3:2"}, Case{1280, 800, "8:5"}, Case{800, 1280, "5:8"},
                          Case{512, 288, "16:9"}, Case{288, 512, "9:16"}, Case{384, 512, "3:4"}, Case{512, 384, "4:3"},
                          Case{512, 512, "1:1"}, Case{1024, 1024, "1:1"}}) {
        // Only the two sides are filled in, so the label is worked out from them and not read from
        // the row's id.
        ImageResolutionOption row;
        row.width = c.width;
        row.height = c.height;
        EXPECT_EQ(aspectRatioLabel(row), c.label) << c.width << "x" << c.height;
    }
    EXPECT_EQ(aspectRatioLabel(imageSizeRow("volc_2_3")), "2:3");
    EXPECT_EQ(aspectRatioLabel(imageSizeRow("wide_1280")), "8:5");
}

TEST(AiImageEngineTest, SizeTextDoublesOnlyUnderSuperResolutionWithHuoshan)
{
    // The row itself is 512 by 512 and super resolution doubles each side. The other two lines
    // drop one condition each, the switch and then the engine, and the size stays as it is in the
    // table.
    EXPECT_EQ(resolutionSizeText(imageSizeRow("volc_1_1"), AIImageEngineType::huoshan, true), "1024×1024");
    EXPECT_EQ(resolutionSizeText(imageSizeRow("volc_16_9"), AIImageEngineType::huoshan, false), "512×288");
    EXPECT_EQ(resolutionSizeText(imageSizeRow("square_512"), AIImageEngineType::stepfun, true), "512×512");
}

TEST(AiImageEngineTest, TheChoiceANodeOpensWith)
{
    struct Case {
        const char* name;
        Json attributes;
        const char* resolution;
        bool superResolution;
        bool srTurnedOff;
    };
    // A size that is not huoshan's falls back to volc_1_1, even the tall one, so the shape is not
    // carried over. Super resolution is on when the node says nothing about it; a stored false
    // turns it off and is remembered in srTurnedOff.
    const Case cases[] = {
        {"new block", Json{{"engineType", "stepfun"}, {"resolution", "square_512"}, {"useSuperResolution", false}},
         "volc_1_1", false, true},
        {"only a prompt", Json{{"prompt", "猫"}}, "volc_1_1", true, false},
        {"tall stepfun size", Json{{"resolution", "tall_1280"}}, "volc_1_1", true, false},
        {"huoshan size kept", Json{{"engineType", "huoshan"}, {"resolution", "volc_16_9"}}, "volc_16_9", true, false},
        {"unknown size", Json{{"resolution", "nope"}}, "volc_1_1", true, false},
        {"same ratio", Json{{"resolution", "square_1024"}, {"useSuperResolution", true}}, "volc_1_1", true, false},
    };
    for (const Case& c : cases) {
        const auto node = aiImageNodeWith(c.attributes);
        // A copy taken before the call, to show that reading a choice leaves the node's attributes
        // alone.
        const Json before = node->attributes();
        const AiImageChoice choice = imageChoiceFromNode(*node);
        // The engine is huoshan in all rows, including the one whose node names stepfun.
        EXPECT_EQ(choice.engine, AIImageEngineType::huoshan) << c.name;
        EXPECT_EQ(choice.resolution.id, c.resolution) << c.name;
        EXPECT_EQ(choice.useSuperResolution, c.superResolution) << c.name;
        EXPECT_EQ(choice.srTurnedOff, c.srTurnedOff) << c.name;
        EXPECT_EQ(node->attributes(), before) << c.name << ": nothing is written back";
    }
    const auto onlyPrompt = aiImageNodeWith(Json{{"prompt", "猫"}});
    const AiImageChoice shown = imageChoiceFromNode(*onlyPrompt);
    // The missing switch counts as on, so volc_1_1 is shown doubled, 1024 instead of 512.
    EXPECT_EQ(resolutionSizeText(shown.resolution, shown.engine, shown.useSuperResolution), "1024×1024");
}

TEST(AiImageEngineTest, AnEngineThatIsNotOfferedIsNamedOnTheConsole)
{
    // The capture has to exist before the choice is read, because the message is written during
    // that call.
    test::ConsoleCapture console;
    const auto node = aiImageNodeWith(Json{{"engineType", "stepfun"}});
    imageChoiceFromNode(*node);
    EXPECT_TRUE(console.texts().contains("无法识别引擎类型: stepfun")) << console.texts().join('\n').toStdString();
}

TEST(AiImageEngineTest, PickingHuoshanAgainKeepsSuperResolutionOffOnceTurnedOff)
{
    // The stored false sets srTurnedOff in the choice, which is what keeps the switch off below.
    const auto fresh = aiImageNodeWith(Json{{"engineType", "stepfun"}, {"resolution", "square_512"},
                                            {"useSuperResolution", false}});
    AiImageChoice choice = imageChoiceFromNode(*fresh);
    // A size other than the default, so that the reset becomes visible: picking an engine puts
    // back its default size even when the engine stays the same.
    choice.resolution = imageSizeRow("volc_16_9");
    chooseImageEngine(choice, AIImageEngineType::huoshan);
    EXPECT_FALSE(choice.useSuperResolution);
    EXPECT_EQ(choice.resolution.id, "volc_1_1");

    // Without srTurnedOff picking huoshan switches it on; stepfun switches it off.
    const auto onlyPrompt = aiImageNodeWith(Json{{"prompt", "p"}, {"useSuperResolution", true}});
    AiImageChoice other = imageChoiceFromNode(*onlyPrompt);
    other.useSuperResolution = false; // as if set by hand without the switch's rule
    chooseImageEngine(other, AIImageEngineType::huoshan);
    EXPECT_TRUE(other.useSuperResolution);
    chooseImageEngine(other, AIImageEngineType::stepfun);
    EXPECT_FALSE(other.useSuperResolution);
    // Changing the engine also changes the size, because the huoshan row is not one of stepfun's.
    EXPECT_EQ(other.resolution.id, "square_512");

    setImageSuperResolution(other, true);
    EXPECT_FALSE(other.srTurnedOff);
    // Turning the switch off through this function records it in srTurnedOff. Turning it on clears
    // the record, and picking huoshan then respects whichever came last.
    setImageSuperResolution(other, false);
    EXPECT_TRUE(other.srTurnedOff);
    chooseImageEngine(other, AIImageEngineType::huoshan);
    EXPECT_FALSE(other.useSuperResolution);
}

TEST(AiImageEngineTest, SizeRowsAndChoicesAreValues)
{
    const ImageResolutionOption row = imageSizeRow("volc_1_1");
    // The two rows come from separate look-ups, so they are equal by their values and not by being
    // one object.
    EXPECT_EQ(row, defaultResolutionForEngine(AIImageEngineType::huoshan));
    EXPECT_NE(row, imageSizeRow("square_512"));
    // Equal rows must have equal hashes, or a hashed container would lose them.
    EXPECT_EQ(std::hash<ImageResolutionOption>{}(row),
              std::hash<ImageResolutionOption>{}(defaultResolutionForEngine(AIImageEngineType::huoshan)));
    // Only the beginning is compared, which leaves the fields after the id free to change.
    EXPECT_TRUE(toString(row).startsWith("ImageResolutionOption(id: volc_1_1")) << toString(row).toStdString();
}
