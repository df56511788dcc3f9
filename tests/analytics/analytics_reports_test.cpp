// The report calls of the data runners as the server receives them, and the
// conversion of mapped works into content entries.
#include "analytics/services/analytics_reports.h"

#include "analytics/analytics_test_env.h"
#include "analytics/services/content_mapper.h"

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// Sends reports to the loopback server and compares the request bodies as raw text, so key order
// and number or text form count. SetUp registers a success reply for the three POST paths before a
// test runs its call, and lastRequest then gives what was sent. The tests without the fixture need
// no server: they check which JSON becomes a ContentEntry and how a ContentMapper turns works into
// the ContentReport that reportContents sends.
class AnalyticsReportsTest : public ::testing::Test, protected AnalyticsEnv {
protected:
    void SetUp() override
    {
        for (const char* path : {"/api/v1/update-cookie", "/api/v1/data-analytics/contents/report",
                                 "/api/v1/data-analytics/platform/report"})
            server_.replyJson("POST", path, ok(nullptr));
    }
};

TEST_F(AnalyticsReportsTest, MarkCookieInvalidSendsTheIdAsText)
{
    runTask(markCookieInvalid(42));
    const auto request = server_.lastRequest();
    EXPECT_EQ(request.path, "/api/v1/update-cookie");
    // The id 42 goes out as the text "42", unlike platform_id in the reports below, which stays a
    // number.
    EXPECT_EQ(request.body, R"({"user_cookie_update_batch":[{"id":"42","is_invalid":true}]})");
    EXPECT_EQ(request.header("Authorization"), "tok-analytics");
}

TEST_F(AnalyticsReportsTest, AContentReportKeepsItsKeyOrderAndAllScopesWhenEmpty)
{
    ContentReport report;
    report.scopes = {"title", "views"};
    report.contents = {ContentEntry {"d1", {"t", "3"}}};
    runTask(reportContents(42, report));
    EXPECT_EQ(server_.lastRequest().body,
              R"({"platform_id":42,"scopes":["title","views"],"contents":[{"doc_id":"d1","values":["t","3"]}]})");

    // With no works left the scopes are still sent in full, beside an empty list.
    report.contents.clear();
    runTask(reportContents(42, report));
    EXPECT_EQ(server_.lastRequest().body, R"({"platform_id":42,"scopes":["title","views"],"contents":[]})");
    // The log line holds the report alone, without the platform_id that the request body adds.
    EXPECT_TRUE(logLines().contains(R"(reportedContents: {"scopes":["title","views"],"contents":[]})"));
}

TEST_F(AnalyticsReportsTest, APlatformReportCarriesScopesAndValues)
{
    runTask(reportPlatformData(7, PlatformDataReport {{"fans", "earnings"}, {"12", "0"}}));
    EXPECT_EQ(server_.lastRequest().path, "/api/v1/data-analytics/platform/report");
    EXPECT_EQ(server_.lastRequest().body, R"({"platform_id":7,"scopes":["fans","earnings"],"values":["12","0"]})");
    EXPECT_TRUE(logLines().contains(R"(reportedPlatformData: {"scopes":["fans","earnings"],"values":["12","0"]})"));
}

TEST(ContentEntryTest, TakesOnlyTexts)
{
    // An empty string is a text like any other and is kept.
    EXPECT_EQ(toContentEntry(Json {{"doc_id", "a"}, {"values", {"x", ""}}}), (ContentEntry {"a", {"x", ""}}));
    const Json refused[] = {
        Json {{"doc_id", 5}, {"values", {"x"}}},
        Json {{"doc_id", "a"}, {"values", {"x", 3}}},
        Json {{"doc_id", "a"}, {"values", {"x", nullptr}}},
        Json {{"doc_id", "a"}},
    };
    // The four entries fail in turn on a number as doc_id, a number among the values, a null among
    // them and a missing values list.
    for (const Json& entry : refused)
        EXPECT_THROW(toContentEntry(entry), std::invalid_argument) << entry.dump();
}

TEST(ContentMapperTest, LeavesOutWorksWithoutIdAndWritesMissingWordsAsEmpty)
{
    ContentMapper mapper;
    mapper.scopes = {{"ctype", [](const Json& w) { return contentWord(w, "type", {{"news", "article"}}); }},
                     {"views", [](const Json& w) { return contentCount(w, "read"); }}};
    // Returning nullopt makes the mapper leave the work out.
    mapper.docId = [](const Json& w) -> std::optional<QString> {
        return findMember(w, "id") ? std::optional<QString>(contentText(w, "id")) : std::nullopt;
    };
    // The second work has no id and is dropped. For work 2 the type 9 is not in the word table and
    // comes out as "9"; work 3 has no type and gets an empty text. A missing read count becomes
    // the text "null" in both.
    const Json works = Json::array({Json {{"id", "1"}, {"type", "news"}, {"read", 4}}, Json {{"type", "news"}},
                                    Json {{"id", "2"}, {"type", 9}}, Json {{"id", "3"}}});
    const ContentReport report = mapper.report(works);
    // Scopes keep the order of the mapper's list, and a work's values follow the same order, since
    // position alone ties them together.
    EXPECT_EQ(report.scopes, (QStringList {"ctype", "views"}));
    EXPECT_EQ(report.contents, (QList<ContentEntry> {{"1", {"article", "4"}}, {"2", {"9", "null"}}, {"3", {"", "null"}}}));
}

} // namespace
