// The AI image block's node, its status, the request it makes and the
// server's record of a generated picture.
#include "ai_editing/image/ai_image_node.h"

#include "ai_editing/image/tdwim_ai_rag_creation_image.h"
#include "platform/editor/model/node.h"
#include "records/json_parse.h"
#include "records/json_read.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Holds just the attributes passed in and adds no defaults, unlike createAiImageGeneratorNode.
// That lets a test leave an attribute out or give it a value of the wrong kind.
std::unique_ptr<Node> imageRequestNode(Json attributes)
{
    return Node::create(QString::fromLatin1(aiImageNode::kType), std::move(attributes));
}

} // namespace

TEST(AiImageNodeTest, ANewBlockHoldsItsStartingAttributes)
{
    const auto node = createAiImageGeneratorNode("猫", initialImageResolution(), nullptr);
    EXPECT_EQ(node->type(), "ai_image_generator");
    // Compares the whole text, so the order of the attributes counts too. With a null backup no
    // key for it is written at all, not even one holding null.
    EXPECT_EQ(node->attributes().dump(),
              R"({"title":"AI生图","prompt":"猫","engineType":"stepfun","resolution":"square_512",)"
              R"("useSuperResolution":false,"status":"idle"})");

    const Json backup{{"selection", Json{{"start", 1}}}, {"text", "猫"}};
    const auto withBackup = createAiImageGeneratorNode("猫", initialImageResolution(), &backup);
    EXPECT_EQ(withBackup->attribute(aiImageNode::kSelectionBackup), backup);
}

TEST(AiImageNodeTest, StatusReadsByNameAndFallsBackToIdle)
{
    struct Case {
        Json status;
        AIImageStatus expected;
    };
    // Three known names are followed by an unknown one, a null and a number. The last three must
    // all read as idle instead of throwing.
    for (const Case& c : {Case{"generating", AIImageStatus::generating}, Case{"completed", AIImageStatus::completed},
                          Case{"error", AIImageStatus::error}, Case{"done", AIImageStatus::idle},
                          Case{nullptr, AIImageStatus::idle}, Case{3, AIImageStatus::idle}}) {
        const auto node = imageRequestNode(Json{{"status", c.status}});
        // All cases share this line, so the status is printed to tell which one failed.
        EXPECT_EQ(aiImageStatusOf(*node), c.expected) << c.status.dump();
    }
}

TEST(AiImageNodeTest, TheRequestOfANode)
{
    const auto full = imageRequestNode(
        Json{{"prompt", "p"}, {"engineType", "huoshan"}, {"resolution", "volc_1_1"}, {"useSuperResolution", true}});
    const ImageGenerationRequest request = readImageRequestFromNode(*full);
    // The request uses its own keys and engine names: huoshan from the node goes out as
    // ImageEngine.volcEngine, and useSuperResolution becomes image_generation_use_sr. Renaming an
    // attribute of the node must not change this text.
    EXPECT_EQ(request.toJson().dump(),
              R"({"prompt":"p","image_generation_resolution":"volc_1_1",)"
              R"("image_generation_engine":"ImageEngine.volcEngine","image_generation_use_sr":true})");

    // No engineType: stepfun; a size not in the table: square_512.
    const auto bare = imageRequestNode(Json{{"resolution", "huge"}});
    const ImageGenerationRequest fallback = readImageRequestFromNode(*bare);
    EXPECT_EQ(fallback.engine, AIImageEngineType::stepfun);
    EXPECT_EQ(fallback.resolution.id, "square_512");
    EXPECT_EQ(fallback.prompt, "");
    EXPECT_FALSE(fallback.useSuperResolution);
    EXPECT_EQ(fallback.toJson()["image_generation_engine"], "ImageEngine.stepsCipher");

    // An engine name that is not known ends in the same fallback as a missing one.
    const auto unknown = imageRequestNode(Json{{"engineType", "midjourney"}});
    EXPECT_EQ(readImageRequestFromNode(*unknown).engine, AIImageEngineType::stepfun);
}

TEST(AiImageNodeTest, TheGeneratedImageRecordPrintsItsOwnLabels)
{
    TDWIMAiRagCreationImage full;
    full.id = "i1";
    full.userId = QStringLiteral("u1");
    full.ragCreationId = QStringLiteral("r1");
    full.imageId = "1";
    full.prompt = "猫";
    full.status = "failed";
    full.taskId = QStringLiteral("t1");
    full.url = QStringLiteral("p/1.png");
    full.errorMsg = QStringLiteral("内容审核未通过");
    full.width = std::int64_t{512};
    full.height = std::int64_t{256};
    // Zero is a value of its own and prints as 0, whereas the unset count of the sparse record
    // prints as null.
    full.retryCount = std::int64_t{0};
    full.lastRetryTime = QStringLiteral("2025-03-05T09:00:00Z");
    full.createdAt = QStringLiteral("2025-03-05T08:00:00Z");
    full.updatedAt = QStringLiteral("2025-03-05T09:30:00Z");
    // Leaves prompt and the nullable fields unset. The prompt then prints as nothing after its
    // label, while the nullable ones print the word null.
    TDWIMAiRagCreationImage sparse;
    sparse.id = "i2";
    sparse.imageId = "2";
    sparse.status = "processing";
    const struct {
        // Refers to the records above without copying them, so both have to live as long as the
        // table.
        const TDWIMAiRagCreationImage& image;
        QString expected;
    } cases[] = {
        {full, "TDWIMAiRagCreationImage(id: i1, userId: u1, ragCreationId: r1, imageId: 1, prompt: 猫, status: failed, "
               "taskId: t1, url: p/1.png, errorMsg: 内容审核未通过, width: 512, height: 256, retryCount: 0, "
               "lastRetryTime: 2025-03-05T09:00:00Z, createdAt: 2025-03-05T08:00:00Z, "
               "updatedAt: 2025-03-05T09:30:00Z)"},
        {sparse, "TDWIMAiRagCreationImage(id: i2, userId: null, ragCreationId: null, imageId: 2, prompt: , "
                 "status: processing, taskId: null, url: null, errorMsg: null, width: null, height: null, "
                 "retryCount: null, lastRetryTime: null, createdAt: null, updatedAt: null)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toString(c.image), c.expected);
}

TEST(AiImageNodeTest, TheGeneratedImageRecordReadsAndWritesItsKeys)
{
    // The width arrives as 512.0 and must be read as the whole number 512, which is also how it is
    // written back.
    const TDWIMAiRagCreationImage image = ragCreationImageFromJson(
        parseJsonText(std::string_view(R"({"id":"a","image_id":"b","prompt":"p","status":"success","width":512.0})")));
    EXPECT_EQ(image.width, Nullable<std::int64_t>(512));
    EXPECT_TRUE(image.height.isNull());
    EXPECT_TRUE(image.url.isNull());
    EXPECT_TRUE(image.userId.isNull());
    EXPECT_TRUE(image.createdAt.isNull());
    // Keys absent from the input come back as explicit nulls, so the output has all fifteen keys,
    // in this fixed order, however little was read.
    EXPECT_EQ(ragCreationImageToJson(image).dump(),
              R"({"id":"a","user_id":null,"rag_creation_id":null,"image_id":"b","prompt":"p","status":"success",)"
              R"("task_id":null,"image_url":null,"error_message":null,"width":512,"height":null,"retry_count":null,)"
              R"("last_retry_time":null,"created_at":null,"updated_at":null})");

    TDWIMAiRagCreationImage full = image;
    full.url = QStringLiteral("https://x/y.png");
    full.retryCount = std::int64_t{2};
    // Writing and reading again must lose nothing, including the two nullable fields just filled
    // in.
    EXPECT_EQ(ragCreationImageFromJson(ragCreationImageToJson(full)), full);
    // The two records differ only in url and retryCount. If equality ignored both, the round trip
    // above could pass even with them lost.
    EXPECT_NE(full, image);

    for (const char* missing : {"id", "image_id", "prompt", "status"}) {
        // Parsed anew on each pass, so exactly one key is missing at a time. Each of these four is
        // required and its absence throws, in contrast to the nullable fields, which simply read
        // as null.
        Json json = parseJsonText(std::string_view(R"({"id":"a","image_id":"b","prompt":"p","status":"s"})"));
        json.erase(missing);
        EXPECT_THROW(ragCreationImageFromJson(json), JsonReadError) << missing;
    }
}
