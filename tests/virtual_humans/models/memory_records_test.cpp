// Memory documents, segments and their pages as the server sends them: every
// key of its kind or the whole reply fails; defaults for absent keys.
#include "virtual_humans/models/memory_document_page.h"
#include "virtual_humans/models/memory_segment_list.h"

#include "records/json_read.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Feeds JSON texts to the document, page and segment readers and checks both the fields that come
// out and the inputs that must throw JsonReadError. This constant is a complete cloud file record,
// which the first test attaches to a document to see the nested read and the write back.
const char* kResource = R"({"id":"r1","uuid":"u-1","file_name":"简历.pdf","file_size":12.0,"file_type":"pdf",
    "oss_key":"k/简历.pdf","is_deleted":false,"created_at":"2024-05-01","updated_at":"2024-05-01"})";

} // namespace

TEST(MemoryRecords, ADocumentReadsItsKeysAndItsCloudFile)
{
    // Leaves out archived and resource and sends hit_count as null, so one read covers absent keys
    // and a null number: they become false, a null resource and 0.
    Json json = Json::parse(R"({"id":"d1","position":2,"name":"a.pdf","created_at":1714550400,"enabled":true,
        "word_count":300,"hit_count":null,"doc_form":"text_model"})");
    const MemoryDocument bare = memoryDocumentFromJson(json);
    EXPECT_EQ(bare.id, "d1");
    EXPECT_EQ(bare.position, 2);
    EXPECT_EQ(bare.createdAt, 1714550400);
    EXPECT_TRUE(bare.enabled);
    EXPECT_FALSE(bare.archived);
    EXPECT_EQ(bare.hitCount, 0);
    EXPECT_TRUE(bare.resource.isNull());
    EXPECT_EQ(bare.displayName(), "a.pdf");

    json["resource"] = Json::parse(kResource);
    const MemoryDocument withFile = memoryDocumentFromJson(json);
    ASSERT_FALSE(withFile.resource.isNull());
    // The record sends 12.0, a real without a fraction, and it is accepted as the integer 12. The
    // 1.5 and 2.5 among the failing cases below show that a fraction is not.
    EXPECT_EQ(withFile.resource->fileSize, 12);
    // The cloud file's name wins over the document's own name, which stays a.pdf.
    EXPECT_EQ(withFile.displayName(), "简历.pdf");

    const Json written = memoryDocumentToJson(withFile);
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    // The vector comparison checks order as well as presence, so adding, dropping or moving a
    // written key means changing this list.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "position", "data_source_type", "name", "created_from",
                                              "created_by", "created_at", "indexing_status", "error", "enabled",
                                              "archived", "display_status", "word_count", "hit_count", "doc_form",
                                              "resource"}));
    EXPECT_EQ(written["resource"]["file_name"], "简历.pdf");
    EXPECT_TRUE(memoryDocumentToJson(bare)["resource"].is_null());
}

TEST(MemoryRecords, AValueOfAnotherKindFailsTheWholePage)
{
    // The first case has a good document before the bad one: one wrong value discards the whole
    // page, not just its entry. A resource holding only an id fails too, although a document
    // holding only an id is fine.
    const std::vector<const char*> cases = {
        R"({"data":[{"id":"d1"},{"id":"d2","enabled":"true"}]})",
        R"({"data":[{"id":1}]})",
        R"({"data":[{"id":"d1","word_count":"12"}]})",
        R"({"data":[{"id":"d1","resource":"r1"}]})",
        R"({"data":[{"id":"d1","resource":{"id":"r1"}}]})",
        R"({"data":{}})",
        R"({"has_more":"yes"})",
        R"({"page":1.5})",
        R"({"total":"3"})",
        R"({"limit":null,"total":2.5})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(memoryDocumentPageFromJson(Json::parse(text)), JsonReadError);
    }
    EXPECT_THROW(memoryDocumentPageFromJson(Json()), JsonReadError) << "a reply without data";
}

TEST(MemoryRecords, APageWithoutPagingKeysEndsThePaging)
{
    // With has_more absent the page counts as the last one, and with page absent it counts as page
    // 1.
    const MemoryDocumentPage page = memoryDocumentPageFromJson(Json::parse(R"({"data":[{"id":"d1"}],"limit":20})"));
    EXPECT_EQ(page.data.size(), 1);
    EXPECT_FALSE(page.hasMore);
    EXPECT_EQ(page.page, 1);
}

TEST(MemoryRecords, SegmentsKeepIdAndContentButCheckEveryKey)
{
    // The second segment has just an id, so its content falls back to empty text.
    const MemorySegmentList list = memorySegmentListFromJson(Json::parse(R"({"doc_form":"text","data":[
        {"id":"s1","content":"第一段","position":1,"document_id":"d1","answer":"","word_count":3,"tokens":5,
         "keywords":["a","b"],"status":"completed"},
        {"id":"s2"}]})"));
    ASSERT_EQ(list.data.size(), 2);
    EXPECT_EQ(list.data[0], (MemorySegment{"s1", "第一段"}));
    EXPECT_EQ(list.data[1], (MemorySegment{"s2", ""}));

    // Tokens, keywords, status and doc_form are not kept in the MemorySegment values compared
    // above, yet a wrong kind in any of them still throws. In the third case a single number among
    // the keywords is enough.
    const std::vector<const char*> cases = {
        R"({"data":[{"id":"s1","tokens":"5"}]})",
        R"({"data":[{"id":"s1","keywords":"a,b"}]})",
        R"({"data":[{"id":"s1","keywords":["a",1]}]})",
        R"({"data":[{"id":"s1","status":0}]})",
        R"({"data":[{"content":["x"]}]})",
        R"({"doc_form":1,"data":[]})",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_THROW(memorySegmentListFromJson(Json::parse(text)), JsonReadError);
    }
}
