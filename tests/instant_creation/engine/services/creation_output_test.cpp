// An AI text taken apart (answer, reasoning, image slots) and the final
// article with each placeholder replaced by its finished picture or removed.
#include "instant_creation/engine/services/creation_output.h"

#include "core/api/stream/workflow_event.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mofan {
namespace {

using test::runTask;

TextChunkEvent creationChunk(const QString& text)
{
    TextChunkEvent event;
    event.event = QStringLiteral("text_chunk");
    event.data.text = text;
    return event;
}

// The request is kept as raw text, so a test can also store something that is no JSON at all.
TDWIMAiCardCallRecord creationCallWithRequest(const QString& rawRequest)
{
    TDWIMAiCardCallRecord record;
    record.id = QStringLiteral("r1");
    record.rawRequest = rawRequest;
    return record;
}

// All five keys are present because the request reader refuses a request that lacks one, and then
// the model name would not be found.
QString creationRequestNaming(const std::string& model)
{
    return jsonToText(Json{{"card_id", "c1"},
                           {"raw_text", "写"},
                           {"inputs", Json{{"model", model}}},
                           {"response_mode", "streaming"},
                           {"user", "u1"}});
}

// As JSON the two sorts of part are easy to tell apart: a piece of text is a string, an image slot
// an object.
QString creationPartsJson(const QList<CreationOutputPart>& parts)
{
    Json list = Json::array();
    for (const CreationOutputPart& part : parts)
        list.push_back(creationOutputPartToJson(part));
    return jsonToText(list);
}

// The parts keep the order of the text. Two placeholders side by side get no empty piece between
// them, and an empty text gives an empty list.
TEST(CreationOutputSplit, CutsTheTextAtItsPlaceholders)
{
    struct Case {
        QString text;
        QString parts;
    };
    const std::vector<Case> cases = {
        {"A[type:image,id:a1,prompt:P]B", R"(["A",{"type":"image_prompt","prompt":"P","key":"a1"},"B"])"},
        {"[type:image,id:a1,prompt:P][type:image,id:b2,prompt:Q]",
         R"([{"type":"image_prompt","prompt":"P","key":"a1"},{"type":"image_prompt","prompt":"Q","key":"b2"}])"},
        {"无图的文章", R"(["无图的文章"])"},
        {"", "[]"},
        // A prompt holding a line break is no placeholder.
        {"A[type:image,id:a1,prompt:第一行\n第二行]B", R"(["A[type:image,id:a1,prompt:第一行\n第二行]B"])"},
        // The id ends at the first ",prompt:", the prompt at the first "]".
        {"x[type:image,id:a,prompt:b,prompt:c]]y", R"(["x",{"type":"image_prompt","prompt":"b,prompt:c","key":"a"},"]y"])"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(creationPartsJson(splitImagePlaceholders(c.text)), c.parts) << c.text.toStdString();

    // The same cut compared as values, which covers the equality of parts and not just their JSON
    // form.
    const QList<CreationOutputPart> parts = splitImagePlaceholders("A[type:image,id:a1,prompt:P]B");
    EXPECT_EQ(parts, (QList<CreationOutputPart>{CreationOutputPart::textPiece("A"),
                                                CreationOutputPart::imageSlot("P", "a1"),
                                                CreationOutputPart::textPiece("B")}));
    EXPECT_EQ(toString(parts[1]), "ImagePromptSlot(prompt: P, key: a1)");
}

TEST(CreationOutputBuild, TakesTheStoredTextOverTheChunks)
{
    // The second chunk continues the first, so the chunks have to be joined in order and with
    // nothing in between before the text is split.
    const QList<TextChunkEvent> chunks = {creationChunk("流"), creationChunk("式[type:image,id:a1,prompt:P]")};
    const CreationOutput streamed = buildCreationOutput(chunks, {}, {});
    EXPECT_EQ(streamed.text, "流式[type:image,id:a1,prompt:P]");
    // The parts are "流式" and the slot; no empty piece follows a placeholder at the end.
    EXPECT_EQ(streamed.parts.size(), 2);
    EXPECT_FALSE(streamed.isReasoningModel);
    EXPECT_FALSE(streamed.reasoning.hasValue());

    TDWIMAiRagCreation creation;
    creation.id = QStringLiteral("5");
    creation.outputText = QStringLiteral("存档正文");
    EXPECT_EQ(buildCreationOutput(chunks, creation, {}).text, "存档正文");
    // A stored text that is empty counts as none, so the chunks are used again.
    creation.outputText = QString();
    EXPECT_EQ(buildCreationOutput(chunks, creation, {}).text, "流式[type:image,id:a1,prompt:P]");
}

TEST(CreationOutputBuild, SplitsReasoningOnlyForAReasoningModel)
{
    // The shape that gets split: the reasoning inside a details block after its summary, then the
    // answer after a blank line.
    const QString text = "<details style=\"x\"><summary>Thinking...</summary>想一想</details>\n\n答案";
    const QList<TextChunkEvent> chunks = {creationChunk(text)};
    struct Case {
        QString rawRequest;
        bool reasoning;
    };
    // The model name only has to contain "DeepSeek-R1", so "xDeepSeek-R1y" matches, but case
    // counts and "deepseek-r1" does not. A complete request whose inputs name no model is treated
    // as an ordinary one.
    const std::vector<Case> cases = {
        {creationRequestNaming("xDeepSeek-R1y"), true},
        {creationRequestNaming("DeepSeek-R1"), true},
        {creationRequestNaming("deepseek-r1"), false},
        {creationRequestNaming("gpt-4o"), false},
        {"not json", false},
        {R"({"card_id":"c1","inputs":{"model":"DeepSeek-R1"}})", false}, // required keys missing
        {R"({"card_id":"c1","raw_text":"","inputs":{},"response_mode":"","user":""})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rawRequest.toStdString());
        const CreationOutput output = buildCreationOutput(chunks, {}, creationCallWithRequest(c.rawRequest));
        EXPECT_EQ(output.isReasoningModel, c.reasoning);
        if (c.reasoning) {
            // The whole block is gone, and so are the two line breaks between it and the answer.
            // The reasoning likewise comes without its tags and summary.
            EXPECT_EQ(output.text, "答案");
            EXPECT_EQ(output.reasoning, Nullable<QString>(QStringLiteral("想一想")));
        } else {
            // An unreadable request gives the plain text.
            EXPECT_EQ(output.text, text);
            EXPECT_FALSE(output.reasoning.hasValue());
        }
    }
}

ImageInfo finalTextImage(const QString& id, ImageStatus status, const Nullable<QString>& url)
{
    return ImageInfo{id, QStringLiteral("p"), url, {}, status};
}

TEST(CreationFinalText, PutsFinishedPicturesInAndRemovesTheOthers)
{
    // Only a1 has a key. Its placeholder becomes a blank line and the picture, with nothing added
    // after it, so "y" follows directly; b2 has no key and vanishes, which gives "yz".
    const QString text = "x[type:image,id:a1,prompt:p]y[type:image,id:b2,prompt:q]z";
    const OrderedMap<QString, QString> keys{{"a1", "k"}};
    EXPECT_EQ(finalCreationText(text, keys, QStringLiteral("D")), "x\n\n![](D/k)yz");
    // Without a storage domain no picture can be shown: no "![](null/…)".
    EXPECT_EQ(finalCreationText(text, keys, std::nullopt), "xyz");
    // Runs of line breaks shrink to two, here from four, even in a text without placeholders.
    EXPECT_EQ(finalCreationText("甲\n\n\n\n乙", {}, QStringLiteral("D")), "甲\n\n乙");
    // The ends are trimmed after the picture is put in, so the blank line before it disappears at
    // the start of the text. The three breaks behind it become two.
    EXPECT_EQ(finalCreationText("  \n[type:image,id:a1,prompt:p]\n\n\n末尾 \n", keys, QStringLiteral("D")),
              "![](D/k)\n\n末尾");
}

TEST(CreationFinalText, TakesTheKeysFromTheMapOrElseFromTheCreation)
{
    // An entry needs both the status success and an address. b2 lacks the address; c3 and d4 have
    // one but are not finished, so a1 alone is left.
    ImageInfoMap map;
    map.insert("a1", finalTextImage("a1", ImageStatus::success, QStringLiteral("k1")));
    map.insert("b2", finalTextImage("b2", ImageStatus::success, {}));
    map.insert("c3", finalTextImage("c3", ImageStatus::failed, QStringLiteral("k3")));
    map.insert("d4", finalTextImage("d4", ImageStatus::processing, QStringLiteral("k4")));
    EXPECT_EQ(finishedImageKeys({}, map), (OrderedMap<QString, QString>{{"a1", "k1"}}));

    TDWIMAiRagCreation creation;
    creation.id = QStringLiteral("5");
    TDWIMAiRagCreationImage first;
    first.imageId = QStringLiteral("a1");
    first.status = QStringLiteral("success");
    first.url = QStringLiteral("old");
    TDWIMAiRagCreationImage later = first;
    later.url = QStringLiteral("new");
    TDWIMAiRagCreationImage failed = first;
    failed.imageId = QStringLiteral("b2");
    failed.status = QStringLiteral("failed");
    // Two entries share the id a1. They are taken in order and the later one wins, so "new"
    // replaces "old"; the failed b2 adds nothing.
    creation.images = QList<TDWIMAiRagCreationImage>{first, failed, later};
    EXPECT_EQ(finishedImageKeys(creation, std::nullopt), (OrderedMap<QString, QString>{{"a1", "new"}}));
    // A given map wins over the creation's pictures.
    EXPECT_EQ(finishedImageKeys(creation, ImageInfoMap{}), (OrderedMap<QString, QString>{}));
    // With neither a map nor a creation there are no keys, and that is no error.
    EXPECT_TRUE(finishedImageKeys({}, std::nullopt).isEmpty());
}

// These cases need a signed-in user, because the storage domain comes from the user's configs and
// not from an argument.
class CreationFinalTextWithUser : public ::testing::Test, protected test::ApiEnv {};

TEST_F(CreationFinalTextWithUser, WritesPicturesOnTheUsersStorageDomain)
{
    const QString text = "x[type:image,id:a1,prompt:p]y[type:image,id:b2,prompt:q]z";
    ImageInfoMap map;
    map.insert("a1", finalTextImage("a1", ImageStatus::success, QStringLiteral("k")));
    map.insert("b2", finalTextImage("b2", ImageStatus::pending, {}));

    signIn(Json{{"uuid", "u1"}, {"token", "t"}, {"configs", Json{{"aliyun_domain", "https://cdn.example"}}}});
    EXPECT_EQ(runTask(buildFinalCreationText({}, text, map)), "x\n\n![](https://cdn.example/k)yz");

    // A user without a domain: the finished picture goes like a failed one.
    signIn(Json{{"uuid", "u1"}, {"token", "t"}});
    EXPECT_EQ(runTask(buildFinalCreationText({}, text, map)), "xyz");
}

} // namespace
} // namespace mofan
