// A publish job of the history as one line: serial, logos in their fixed
// order, title and type, the accounts' results, and the query of a page.
#include "core/logging/log.h"
#include "publishing/views/history/publish_history_entry.h"
#include "publishing/views/history/publish_history_source.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Builds the expected asset path from a bare file name, so the cases below list names instead of
// whole paths.
QString historyLogoAsset(const char* file)
{
    return QStringLiteral("assets/images/platform_logos/") + QLatin1String(file) + QStringLiteral(".png");
}

// The log lines up to a marker logged after the behaviour.
QStringList historyEntryLogLines(test::UdpLogListener& logs)
{
    // Log lines arrive over UDP some time after they are written. Once the marker is in, the lines
    // logged before it are taken to be in too, which is what lets a test claim that nothing was
    // logged.
    logDebug(QStringLiteral("entry test done"));
    QStringList lines;
    (void)test::pumpUntil([&] {
        // The whole list is read again on each poll, with colour codes stripped so that lines
        // compare as plain text.
        lines = test::stripAnsi(logs.lines());
        return lines.contains(QStringLiteral("entry test done"));
    });
    // If the marker never comes, the lines received so far are returned without a failure here;
    // the caller's own checks have to notice.
    return lines;
}

} // namespace

TEST(PublishHistoryEntry, SerialsCountOnFromThePagesBefore)
{
    // The arguments after the job are its index on the page, from 0, and the page number, from 1.
    // With ten jobs to a page, index 4 on page 3 gives 2 * 10 + 4 + 1 = 25.
    const Json job = Json{{"view_id", "v1"}};
    EXPECT_EQ(parsePublishHistoryEntry(job, 0, 1).serial, "1");
    EXPECT_EQ(parsePublishHistoryEntry(job, 9, 1).serial, "10");
    EXPECT_EQ(parsePublishHistoryEntry(job, 0, 3).serial, "21");
    EXPECT_EQ(parsePublishHistoryEntry(job, 4, 3).serial, "25");
}

TEST(PublishHistoryEntry, LogosShowThePlatformsWithAViewIdOtherThanZeroInTheFixedOrder)
{
    struct Case {
        const char* name;
        Json job;
        QStringList logos;
    };
    // The text "0" and a null both count as not published there. The case with all seven lists its
    // keys in reverse of the expected logos, so the order has to come from the parser and not from
    // the job.
    const Case cases[] = {
        {"zhihu \"0\", xhs set", Json{{"zhihu_view_id", "0"}, {"xhs_view_id", "x"}}, {historyLogoAsset("xiaohongshu")}},
        {"bjh set", Json{{"bjh_view_id", "b7"}}, {historyLogoAsset("baijiahao")}},
        {"null is no platform", Json{{"douyin_view_id", nullptr}, {"kuaishou_view_id", "k"}}, {historyLogoAsset("kuaishou")}},
        {"all seven, listed backwards",
         Json{{"shipinhao_view_id", "7"},
              {"kuaishou_view_id", "6"},
              {"bjh_view_id", "5"},
              {"douyin_view_id", "4"},
              {"xhs_view_id", "3"},
              {"toutiao_view_id", "2"},
              {"zhihu_view_id", "1"}},
         {historyLogoAsset("zhihu"), historyLogoAsset("toutiao"), historyLogoAsset("xiaohongshu"),
          historyLogoAsset("douyin"), historyLogoAsset("baijiahao"), historyLogoAsset("kuaishou"),
          historyLogoAsset("shipinhao")}},
        {"none", Json::object(), {}},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since all cases share the same expectation lines.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parsePublishHistoryEntry(c.job, 0, 1).platformLogos, c.logos);
    }
}

TEST(PublishHistoryEntry, TitleFallsBackToTheDocumentNameAndOnlyAVideoReadsVideo)
{
    struct Case {
        const char* name;
        Json job;
        QString title;
        QString type;
    };
    // The title is the job's own if it is not empty, then the document's name, then empty. The
    // type reads "视频" for view_type "video" alone; "article", "image" and a missing type all read
    // "图文".
    const Case cases[] = {
        {"own title", Json{{"title", "春日"}, {"workspace_view", {{"name", "文档"}, {"view_type", "video"}}}}, "春日", "视频"},
        {"empty title", Json{{"title", ""}, {"workspace_view", {{"name", "文档名"}, {"view_type", "article"}}}}, "文档名",
         "图文"},
        {"no title", Json{{"workspace_view", {{"name", "只有名字"}}}}, "只有名字", "图文"},
        {"neither", Json{{"title", ""}}, "", "图文"},
        {"another type", Json{{"title", "t"}, {"workspace_view", {{"view_type", "image"}}}}, "t", "图文"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PublishHistoryEntry entry = parsePublishHistoryEntry(c.job, 0, 1);
        EXPECT_EQ(entry.title, c.title);
        EXPECT_EQ(entry.typeLabel, c.type);
    }
}

TEST(PublishHistoryEntry, CoverTimeAndViewIdAsTheJobHasThem)
{
    const PublishHistoryEntry full = parsePublishHistoryEntry(
        Json{{"cover", "https://c/1.png"}, {"completed_at", "2024-05-13 09:30:00"}, {"view_id", "v-9"}}, 0, 1);
    EXPECT_EQ(full.cover, "https://c/1.png");
    EXPECT_EQ(full.completedAt, "2024-05-13 09:30:00");
    EXPECT_EQ(full.viewId, "v-9");
    // Missing keys give empty texts, not an error.
    const PublishHistoryEntry bare = parsePublishHistoryEntry(Json::object(), 0, 1);
    EXPECT_EQ(bare.cover, "");
    EXPECT_EQ(bare.completedAt, "") << "a job without a completion time shows an empty text";
    EXPECT_EQ(bare.viewId, "");
}

TEST(PublishHistoryEntry, AccountRowsComeFromThePublishDataInOrder)
{
    // publish_data holds JSON as text inside the job, so the accounts are serialized first. "a2"
    // stands before "a1" on purpose: rows sorted by key would come out the other way round.
    const std::string data = jsonToUtf8(Json{
        {"a2", {{"platform", "xhs"}, {"platform_avatar", "https://a/2"}, {"platform_username", "小红"},
                {"status", "success"}, {"response", ""}}},
        {"a1", {{"platform", "weibo"}, {"status", "pending"}, {"response", "等待"}}},
    }).toStdString();
    const PublishHistoryEntry entry = parsePublishHistoryEntry(Json{{"publish_data", data}}, 0, 1);
    ASSERT_EQ(entry.accountRows.size(), 2);
    EXPECT_EQ(entry.accountRows[0],
              (PublishHistoryRow{historyLogoAsset("xiaohongshu"), "https://a/2", "小红", "success", ""}));
    // This account also lacks an avatar and a user name, and both come out empty.
    EXPECT_EQ(entry.accountRows[1], (PublishHistoryRow{"", "", "", "pending", "等待"}))
        << "a platform without a logo leaves the logo empty";
}

TEST(PublishHistoryEntry, UnreadablePublishDataGivesNoRowsAndIsLogged)
{
    // The listener has to exist before the parser runs, or its log lines would go unheard.
    test::UdpLogListener logs;
    ASSERT_TRUE(logs.bound());
    struct Case {
        const char* name;
        Json data;
    };
    // The cases fail at different depths: text that is not a JSON object, a value that is not text
    // at all, an account that is not an object, and an account whose status or response is
    // unusable.
    const Case cases[] = {
        {"a JSON list", "[1, 2]"},
        {"no JSON", "{oops"},
        {"no text", Json{{"a", 1}}},
        {"an entry that is no object", R"({"a": 3})"},
        {"a status that is no text", R"({"a": {"status": 1, "response": ""}})"},
        {"no response", R"({"a": {"status": "success"}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the lines of the previous case, so the first line seen below belongs to this one.
        logs.clear();
        const PublishHistoryEntry entry =
            parsePublishHistoryEntry(Json{{"title", "仍然显示"}, {"publish_data", c.data}}, 0, 1);
        EXPECT_TRUE(entry.accountRows.isEmpty());
        EXPECT_EQ(entry.title, "仍然显示") << "the line is still built";
        const QStringList lines = historyEntryLogLines(logs);
        ASSERT_FALSE(lines.isEmpty());
        // Without an error line the marker would come first, and this prefix check would fail.
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("解析发布数据失败: "))) << lines.first().toStdString();
    }
    logs.clear();
    // A null publish_data is treated as no data, unlike the unreadable values above, so the marker
    // must be the single line logged.
    EXPECT_TRUE(parsePublishHistoryEntry(Json{{"publish_data", nullptr}}, 0, 1).accountRows.isEmpty());
    EXPECT_EQ(historyEntryLogLines(logs), QStringList{"entry test done"}) << "no data is nothing to report";
}

TEST(PublishHistoryQueryText, KeysInOrderWithEmptyOnesBare)
{
    // The page counts from 1 in the query object but from 0 in the text, so the default page
    // becomes page=0. An empty value leaves its key without an equals sign.
    EXPECT_EQ(publishHistoryQueryText(PublishHistoryQuery{}), "page=0&size=10&sort=-completed_at&keyword&type&start&end");
    PublishHistoryQuery query;
    query.page = 3;
    // The keyword holds a space, "&" and "=", which would split the query if sent raw. They become
    // "+", "%26" and "%3D", and the Chinese characters become their UTF-8 bytes in percent form.
    query.keyword = QStringLiteral("春 日&x=1");
    query.type = QStringLiteral("video");
    query.start = QStringLiteral("2024-05-01");
    // A start without an end is allowed; "end" then stands bare like the other empty keys.
    query.end = std::nullopt;
    EXPECT_EQ(publishHistoryQueryText(query),
              "page=2&size=10&sort=-completed_at&keyword=%E6%98%A5+%E6%97%A5%26x%3D1&type=video&start=2024-05-01&end");
}
