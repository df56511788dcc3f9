// The stored creation and its attachment: reading with strict kinds, writing
// the keys in order, and the reader of a parsed reply agreeing with the Json
// reader.
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "records/json_dom.h"
#include "records/json_read.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mofan {
namespace {

// The order the writer must keep, compared element by element. A key added to the writer has to be
// added here at the same place, and to fullRagCreationJson if that is to go on holding every key.
const std::vector<std::string> kRagCreationKeys = {
    "id", "user_id", "call_record_id", "status", "creation_mode", "original_theme", "optimize_theme",
    "pixabay_images", "output_text", "re_editor_text", "pixabay_search_count", "pixabay_videos",
    "pixabay_search_video_count", "contexts", "optimize_contexts", "created_at", "charts", "charts_create_count",
    "ai_score", "chart_call_record_id", "score_charts", "score_charts_create_count", "score_chart_call_record_id",
    "enable_image_generation", "call_record", "attachments", "generation_images"};

// The creation tests read back "theme" and "like" from this record, so changing either value here
// means changing the expectation there.
Json ragCallRecordJson()
{
    return Json{{"id", "r1"},        {"user_id", "u1"},
                {"card_id", "c1"},   {"status", "success"},
                {"theme", "春天"},   {"like", 2},
                {"valid_generate_chars", 120}, {"final_deduction_power", 5.5},
                {"raw_request", "{}"}, {"raw_response", "[]"},
                {"created_at", "2024-05-01T08:00:00Z"}};
}

// Only a successful picture gets an address: ("a1", "success") gives "u1/a1.png", while another
// status gives a JSON null under the same key.
Json ragImageJson(const std::string& imageId, const std::string& status)
{
    return Json{{"id", "i-" + imageId}, {"image_id", imageId}, {"prompt", "一只猫"}, {"status", status},
                {"image_url", status == "success" ? Json("u1/" + imageId + ".png") : Json()}};
}

// Every key present, in an order of its own.
Json fullRagCreationJson()
{
    // Last in the table but first here, so output that followed the input order would be noticed.
    // The record also mixes nulls ("pixabay_videos", "score_charts") with an empty text
    // ("re_editor_text"), which the reader has to keep apart.
    return Json{{"generation_images", Json::array({ragImageJson("a1", "success")})},
                {"id", "1027"},
                {"user_id", "u1"},
                {"call_record_id", "r1"},
                {"status", "done"},
                {"creation_mode", "pro"},
                {"original_theme", "春天的猫"},
                {"optimize_theme", "春日猫咪"},
                {"pixabay_images", "[]"},
                {"output_text", "正文"},
                {"re_editor_text", ""},
                {"pixabay_search_count", 1},
                {"pixabay_videos", nullptr},
                {"pixabay_search_video_count", 0},
                {"contexts", "raw"},
                {"optimize_contexts", "[]"},
                {"created_at", "2024-05-01T08:00:00Z"},
                {"charts", "[]"},
                {"charts_create_count", 2},
                {"ai_score", 37},
                {"chart_call_record_id", "r2"},
                {"score_charts", nullptr},
                {"score_charts_create_count", 0},
                {"score_chart_call_record_id", nullptr},
                {"enable_image_generation", true},
                {"call_record", ragCallRecordJson()},
                {"attachments", Json::array({Json{{"id", "t1"},
                                                  {"user_id", "u1"},
                                                  {"rag_creation_id", "1027"},
                                                  {"media_type", "image"},
                                                  {"media_url", "https://p/1.png"},
                                                  {"created_at", nullptr}}})}};
}

// Keys come in the order in which the object iterates them. The comparison with the table works
// only because Json keeps insertion order; sorted keys would put "ai_score" first.
std::vector<std::string> ragJsonKeys(const Json& object)
{
    std::vector<std::string> keys;
    for (const auto& item : object.items())
        keys.push_back(item.key());
    return keys;
}

TEST(RagCreationRecord, WritesItsKeysInTableOrderWithNullForAbsentOnes)
{
    // With the id as its only member, the record shows that absent members are written as null and
    // not left out.
    const Json written = ragCreationToJson(ragCreationFromJson(Json{{"id", "7"}}));
    EXPECT_EQ(ragJsonKeys(written), kRagCreationKeys);
    for (const std::string& key : kRagCreationKeys) {
        if (key != "id") {
            EXPECT_TRUE(written[key].is_null()) << key;
        }
    }
    EXPECT_EQ(written["id"], "7");

    // A full record comes back as it was read, in table order.
    const TDWIMAiRagCreation full = ragCreationFromJson(fullRagCreationJson());
    const Json fullWritten = ragCreationToJson(full);
    // Same order as for the nearly empty record, although the input began with
    // "generation_images".
    EXPECT_EQ(ragJsonKeys(fullWritten), kRagCreationKeys);
    // Reading the written text again and comparing records shows that no member is lost or changed
    // on the way out.
    EXPECT_EQ(ragCreationFromJson(fullWritten), full);
    // The attachment has a key order of its own, and its null "created_at" is written too.
    EXPECT_EQ(fullWritten["attachments"][0].dump(),
              R"({"id":"t1","user_id":"u1","rag_creation_id":"1027","media_type":"image","media_url":"https://p/1.png","created_at":null})");
    EXPECT_EQ(fullWritten["call_record"]["theme"], "春天");
    EXPECT_EQ(fullWritten["generation_images"][0]["image_id"], "a1");
}

TEST(RagCreationRecord, ReadsCountsAsWholeNumbersAndLeavesAbsentOnesOut)
{
    Json json = fullRagCreationJson();
    // A fractional count is accepted and cut to a whole number: 3.7 is read as 3, not rounded to
    // 4.
    json["pixabay_search_count"] = 3.7;
    json.erase("ai_score");
    const TDWIMAiRagCreation creation = ragCreationFromJson(json);
    EXPECT_EQ(creation.pixabaySearchCount, Nullable<std::int64_t>(3));
    EXPECT_FALSE(creation.aiScore.hasValue());
    // An empty text is a value and must not turn into null.
    EXPECT_EQ(creation.reEditorText, Nullable<QString>(QString()));
    // A key holding null reads the same as a key that is not there.
    EXPECT_FALSE(creation.pixabayVideos.hasValue());
    ASSERT_TRUE(creation.attachments.hasValue());
    // The JSON keys are "media_type" and "media_url"; the members they fill have other names.
    EXPECT_EQ(creation.attachments->front().resourceType, "image");
    EXPECT_EQ(creation.attachments->front().resourceURL, "https://p/1.png");
    ASSERT_TRUE(creation.callRecord.hasValue());
    EXPECT_EQ(creation.callRecord->like, 2);
}

// Each case replaces one member of an otherwise valid record, so the error can come from that
// member alone. Null is refused for the id, which is required, although other members may be null.
TEST(RagCreationRecord, RefusesMembersOfAnotherKind)
{
    const std::vector<std::pair<std::string, Json>> cases = {
        {"id", 42},
        {"id", nullptr},
        {"user_id", 42},
        {"output_text", Json::array()},
        {"ai_score", "37"},
        {"enable_image_generation", "true"},
        {"call_record", "r1"},
        {"attachments", Json::array({1})},
        {"attachments", Json::object()},
        {"generation_images", Json::object()},
        {"generation_images", Json::array({Json{{"id", "x"}}})},
    };
    // The reader does not convert between kinds: 42 is not taken as a text, nor "37" as a number.
    // A bad element inside a list fails the whole creation, as with the generated picture that has
    // nothing but an id.
    for (const auto& [key, value] : cases) {
        Json json = fullRagCreationJson();
        json[key] = value;
        EXPECT_THROW(ragCreationFromJson(json), JsonReadError) << key << " = " << value.dump();
    }
    // Leaving the id out fails just as a null id does.
    Json withoutId = fullRagCreationJson();
    withoutId.erase("id");
    EXPECT_THROW(ragCreationFromJson(withoutId), JsonReadError);
    EXPECT_THROW(ragCreationFromJson(Json::array()), JsonReadError);
}

// No list and an empty list are two different states, and the difference has to survive reading,
// comparing and writing.
TEST(RagCreationRecord, WithoutGeneratedImagesHasNoListAndWritesNull)
{
    Json json = fullRagCreationJson();
    json.erase("generation_images");
    const TDWIMAiRagCreation without = ragCreationFromJson(json);
    EXPECT_FALSE(without.images.hasValue());
    EXPECT_TRUE(ragCreationToJson(without)["generation_images"].is_null());

    json["generation_images"] = Json::array();
    const TDWIMAiRagCreation empty = ragCreationFromJson(json);
    ASSERT_TRUE(empty.images.hasValue());
    EXPECT_TRUE(empty.images->isEmpty());
    // If equality treated null and empty alike, a change from one to the other would go unnoticed.
    EXPECT_NE(empty, without);
    EXPECT_EQ(ragCreationToJson(empty)["generation_images"], Json::array());
}

TEST(RagCreationRecord, PrintsEveryMemberByItsName)
{
    // The printed names are those of the members, not the JSON keys: "generation_images" appears
    // as "images" and "call_record_id" as "callRecordID". A new member changes this text.
    const TDWIMAiRagCreation creation = ragCreationFromJson(Json{{"id", "5"}, {"ai_score", 12}});
    EXPECT_EQ(toString(creation),
              "TDWIMAiRagCreation(id: 5, userId: null, callRecordID: null, status: null, creationMode: null, "
              "originalTheme: null, optimizeTheme: null, pixabayImages: null, outputText: null, reEditorText: null, "
              "pixabaySearchCount: null, pixabayVideos: null, pixabaySearchVideoCount: null, contexts: null, "
              "optimizeContexts: null, createdAt: null, charts: null, chartsCreateCount: null, aiScore: 12, "
              "chartCallRecordID: null, scoreCharts: null, scoreChartsCreateCount: null, "
              "scoreChartCallRecordID: null, enableImageGeneration: null, callRecord: null, attachments: null, "
              "images: null)");
    const TDWIMAiRagCreationAttachment attachment =
        ragCreationAttachmentFromJson(Json{{"id", "t1"}, {"media_type", "video"}, {"media_url", "https://v"}});
    EXPECT_EQ(toString(attachment), "TDWIMAiRagCreationAttachment(id: t1, userId: null, ragCreationId: null, "
                                    "resourceType: video, resourceURL: https://v, createdAt: null)");
}

TEST(RagCreationRecord, EqualsByValueAndHashesAlike)
{
    // The two records are read separately, so their equality can't come from one being a copy of
    // the other.
    const TDWIMAiRagCreation a = ragCreationFromJson(fullRagCreationJson());
    const TDWIMAiRagCreation b = ragCreationFromJson(fullRagCreationJson());
    EXPECT_EQ(a, b);
    // Qt's hash containers need equal values to have equal hashes; otherwise a lookup could miss
    // an entry that is there.
    EXPECT_EQ(qHash(a), qHash(b));
    TDWIMAiRagCreation c = b;
    // Changing one number in the copy, from 37 to 38, is enough to make it unequal, and must leave
    // the other records as they were.
    c.aiScore = 38;
    EXPECT_NE(a, c);
}

// The reader of a parsed reply gives what the Json reader gives, and fails
// where it fails.
TEST(RagCreationRecord, ElementReaderAgreesWithTheJsonReader)
{
    // Three records that can be read come first, then five with one bad member each, so both
    // outcomes are compared.
    std::vector<Json> cases;
    cases.push_back(fullRagCreationJson());
    Json real = fullRagCreationJson();
    // A negative fraction tells cutting from rounding down: -2.9 gives -2 or -3. The test names
    // neither and asks only that both readers give the same.
    real["charts_create_count"] = -2.9;
    cases.push_back(real);
    cases.push_back(Json{{"id", "9"}});
    for (const auto& [key, value] : std::vector<std::pair<std::string, Json>>{
             {"id", 42}, {"user_id", 42}, {"ai_score", "1"}, {"attachments", Json::array({1})}, {"call_record", 3}}) {
        Json bad = fullRagCreationJson();
        bad[key] = value;
        cases.push_back(bad);
    }
    for (const Json& json : cases) {
        // Both readers get the same content: one takes the Json itself, the other the parsed form
        // of its text.
        const std::string text = json.dump();
        SCOPED_TRACE(text);
        const JsonDom dom(text);
        ASSERT_TRUE(dom.root());
        // An empty optional stands for a refused record. Only JsonReadError is caught, so an
        // exception of another type still fails the test.
        std::optional<TDWIMAiRagCreation> fromJson;
        std::optional<TDWIMAiRagCreation> fromDom;
        try {
            fromJson = ragCreationFromJson(json);
        } catch (const JsonReadError&) {
        }
        try {
            fromDom = ragCreationFromDom(*dom.root());
        } catch (const JsonReadError&) {
        }
        // Needed before the comparison of values, which is skipped when either side is empty and
        // would hide a record that only one reader refuses.
        EXPECT_EQ(fromDom.has_value(), fromJson.has_value());
        if (fromDom && fromJson) {
            EXPECT_EQ(*fromDom, *fromJson);
        }
    }
}

} // namespace
} // namespace mofan
