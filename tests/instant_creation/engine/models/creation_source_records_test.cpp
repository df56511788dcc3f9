// The small records read from a creation's JSON texts and from the stream:
// search contexts, pictures with their pages, Pixabay videos and the request
// of a workflow run.
#include "instant_creation/engine/models/image_reference.h"
#include "instant_creation/engine/models/pixabay_video.h"
#include "instant_creation/engine/models/search_context.h"
#include "instant_creation/engine/models/workflow_run_request.h"

#include "records/json_read.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mofan {
namespace {

// A context needs a whole-number index; its texts fall back to empty and its picture list to null.
// A member that is present must still be of the right kind.
TEST(SearchContextRecord, ReadsMissingTextsAsEmptyAndRequiresTheIndex)
{
    const QList<SearchContext> contexts = searchContextsFromJson(Json::array(
        {Json{{"index", 1}},
         Json{{"name", "新闻"}, {"url", "https://n"}, {"snippet", "摘要"}, {"images", {"https://n/1.png"}},
              {"index", 2}}}));
    ASSERT_EQ(contexts.size(), 2);
    EXPECT_EQ(contexts[0], (SearchContext{QString(), QString(), QString(), {}, 1}));
    // An absent list stays null instead of becoming an empty list, and toString prints it as
    // "null", while a missing text prints as nothing.
    EXPECT_FALSE(contexts[0].images.hasValue());
    EXPECT_EQ(contexts[1], (SearchContext{"新闻", "https://n", "摘要", QStringList{"https://n/1.png"}, 2}));
    EXPECT_EQ(toString(contexts[0]), "SearchContext(name: , url: , snippet: , images: null, index: 1)");

    // One element that fails fails the array.
    const std::vector<Json> failing = {
        Json::array({Json{{"index", 1}}, Json{{"name", "无序号"}}}),
        Json::array({Json{{"index", "1"}}}),
        Json::array({Json{{"index", 1}, {"name", 3}}}),
        Json::array({Json{{"index", 1}, {"images", {1}}}}),
        Json::array({"text"}),
        Json::object(),
    };
    // The cases are a missing index, an index given as text, a number as name, a number among the
    // images, an element that is no object, and an object in place of the array. In the first case
    // a good element stands before the bad one and does not save the result.
    for (const Json& json : failing)
        EXPECT_THROW(searchContextsFromJson(json), JsonReadError) << json.dump();
}

TEST(ImageReferenceRecord, ReadsTheThreeShapes)
{
    EXPECT_EQ(imageReferencesFromImageData(Json::array({Json{{"url", "https://i/1.png"}, {"website", "https://i"}}})),
              (QList<ImageReference>{{"https://i/1.png", "https://i"}}));
    // The large picture becomes the address and the Pixabay page its website; members the record
    // has no use for, such as "id", are passed over.
    EXPECT_EQ(imageReferencesFromPixabayHits(
                  Json::array({Json{{"largeImageURL", "https://px/l.jpg"}, {"pageURL", "https://px/p"}, {"id", 7}}})),
              (QList<ImageReference>{{"https://px/l.jpg", "https://px/p"}}));
    // One context yields one reference per picture, in list order, and each of them carries the
    // address of the context as its page.
    const SearchContext context{"新闻", "https://n", "", QStringList{"https://n/1.png", "https://n/2.png"}, 1};
    EXPECT_EQ(imageReferencesOfSearchContext(context),
              (QList<ImageReference>{{"https://n/1.png", "https://n"}, {"https://n/2.png", "https://n"}}));
    // A default context has a null picture list, which gives no references instead of an error.
    EXPECT_TRUE(imageReferencesOfSearchContext(SearchContext{}).isEmpty());

    // An "ImageData:" element without "website" fails the whole line.
    EXPECT_THROW(imageReferencesFromImageData(Json::array({Json{{"url", "https://i/1.png"}, {"website", "https://i"}},
                                                           Json{{"url", "https://i/2.png"}}})),
                 JsonReadError);
    // Without "pageURL" the reference would have no page, so the hit is refused like the element
    // above.
    EXPECT_THROW(imageReferencesFromPixabayHits(Json::array({Json{{"largeImageURL", "https://px/l.jpg"}}})),
                 JsonReadError);
}

// Only the medium width varies, so a failure in the test below can come from nothing else.
Json pixabayVideoHit(const Json& mediumWidth)
{
    return Json{{"pageURL", "https://px/v"},
                {"videos",
                 Json{{"large", Json{{"url", "https://px/l.mp4"}, {"width", 1920}, {"height", 1080}}},
                      {"medium", Json{{"url", "https://px/m.mp4"},
                                      {"thumbnail", "https://px/t.jpg"},
                                      {"width", mediumWidth},
                                      {"height", 720}}}}}};
}

// The record keeps four addresses and no size, yet the medium width is still checked for its kind
// while reading.
TEST(PixabayVideoRecord, ReadsItsFourAddressesAndChecksTheMediumSize)
{
    // The order of the members is the large file, the medium file, the medium thumbnail and the
    // page.
    EXPECT_EQ(pixabayVideosFromJson(Json::array({pixabayVideoHit(1280)})),
              (QList<PixabayVideo>{{"https://px/l.mp4", "https://px/m.mp4", "https://px/t.jpg", "https://px/v"}}));
    // 1280.0 equals 1280 in value but is stored as a floating number, and that is enough to be
    // refused. The bad hit comes second, so one bad hit also discards the good one before it.
    for (const Json& width : {Json(1280.0), Json("1280"), Json()}) {
        EXPECT_THROW(pixabayVideosFromJson(Json::array({pixabayVideoHit(1280), pixabayVideoHit(width)})),
                     JsonReadError)
            << width.dump();
    }
    // The thumbnail is required too: unlike the texts of a search context, it does not fall back
    // to empty.
    Json noThumbnail = pixabayVideoHit(1280);
    noThumbnail["videos"]["medium"].erase("thumbnail");
    EXPECT_THROW(pixabayVideoFromJson(noThumbnail), JsonReadError);
}

TEST(WorkflowRunRequestRecord, ReadsFiveRequiredKeysAndWritesThemInOrder)
{
    // The keys stand in another order than the one expected from the writer, so a writer that
    // merely echoed its input would fail.
    const Json json = Json{{"user", "u1"},
                           {"inputs", Json{{"model", "DeepSeek-R1"}, {"topic", "猫"}}},
                           {"response_mode", "streaming"},
                           {"raw_text", "写一篇"},
                           {"card_id", "c1"}};
    const WorkflowRunRequest request = workflowRunRequestFromJson(json);
    EXPECT_EQ(request.cardId, "c1");
    EXPECT_EQ(request.inputs["model"], "DeepSeek-R1");
    EXPECT_EQ(jsonToText(workflowRunRequestToJson(request)),
              QStringLiteral(R"({"card_id":"c1","raw_text":"写一篇","inputs":{"model":"DeepSeek-R1","topic":"猫"},)"
                             R"("response_mode":"streaming","user":"u1"})"));
    EXPECT_EQ(workflowRunRequestFromJson(workflowRunRequestToJson(request)), request);
    // Each round erases one key from a fresh copy, so exactly one key is missing at a time.
    for (const char* key : {"card_id", "raw_text", "inputs", "response_mode", "user"}) {
        Json missing = json;
        missing.erase(key);
        EXPECT_THROW(workflowRunRequestFromJson(missing), JsonReadError) << key;
    }
    // The inputs have to be an object; a text that itself holds JSON is not parsed a second time.
    Json textInputs = json;
    textInputs["inputs"] = "{}";
    EXPECT_THROW(workflowRunRequestFromJson(textInputs), JsonReadError);
}

} // namespace
} // namespace mofan
