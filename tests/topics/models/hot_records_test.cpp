// Reading the hot-topic records from the server's JSON, the display order,
// the carousel's pick, the age and time texts.
#include "topics/models/hot_carousel_slide.h"
#include "topics/models/hot_collection_page.h"
#include "topics/models/hot_data.h"
#include "topics/models/hot_detail_item.h"
#include "topics/models/hot_sources.h"
#include "topics/models/updated_ago_text.h"
#include "topics/state/index_event.h"

#include "topics/topics_test_env.h"

#include "support/scoped_time_zone.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs hand-built JSON through the readers of the hot topics and checks the records, texts and
// picks that come out, without a server or a bloc. The JSON comes from the test environment's
// builders, and the cases for bad input alter it in one place, so that a failure points there.
// Members missing from an item take defaults, while a value of the wrong type throws JsonReadError
// for the whole reply. The display order is the application's own, and both the summaries and the
// carousel follow it instead of the reply.
QStringList summaryNames(const HotData& data)
{
    QStringList names;
    for (const HotSourceSummary& s : sourceSummaries(data))
        names << s.name;
    return names;
}

// The object with the members of `changes` set.
Json with(Json base, const Json& changes)
{
    // update replaces top-level members whole and does not merge nested objects: the case that
    // sets data below loses the builder's data entirely. base is a copy, so one item can serve
    // many cases.
    base.update(changes);
    return base;
}

Json allSources(int itemsEach)
{
    Json data = Json::object();
    for (const char* key : {"toutiao", "thepaper", "tencent", "netease", "weibo", "36kr", "baidu", "zhihu", "sspai"})
        data[key] = hotSourceJson(key, hotItems(key, itemsEach));
    return data;
}

} // namespace

TEST(HotRecords, SourcesComeInTheDisplayOrderWhateverTheReplysOrder)
{
    struct Case {
        Json data;
        QStringList names;
    };
    // Sources with an empty item list are still named, a null source counts as absent, and an
    // empty object gives an empty list, not an error.
    const std::vector<Case> cases = {
        {Json{{"36kr", hotSourceJson("36kr", {})}, {"toutiao", hotSourceJson("toutiao", {})}}, {"toutiao", "36kr"}},
        {Json{{"36kr", hotSourceJson("36kr", {})}, {"weibo", hotSourceJson("weibo", {})}}, {"weibo", "36kr"}},
        {Json{{"zhihu", nullptr}, {"sspai", hotSourceJson("sspai", {})}}, {"sspai"}},
        {Json::object(), {}},
        {allSources(1),
         {"toutiao", "tencent", "thepaper", "netease", "zhihu", "baidu", "weibo", "sspai", "36kr"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.dump());
        EXPECT_EQ(summaryNames(hotDataFromJson(c.data)), c.names);
    }
}

TEST(HotRecords, ASourceKeepsItsFieldsAndItsItemsInTheServersOrder)
{
    Json items = Json::array({hotItemJson("b", "第二", 7, "https://img.example.com/b.png"), Json{{"id", "a"}}});
    const HotData data = hotDataFromJson(Json{{"36kr", hotSourceJson("36kr", items, 2, 4, 1714550400)}});
    ASSERT_TRUE(data.kr36);
    const HotSourceReply& reply = data.kr36.value();
    EXPECT_EQ(reply.link, "https://36kr.example.com");
    EXPECT_EQ(reply.batchValue, 1714550400);
    EXPECT_EQ(reply.page, 2);
    EXPECT_EQ(reply.maxPage, 4);
    ASSERT_EQ(reply.items.size(), 2);
    EXPECT_EQ(reply.items[0], (HotItem{"b", "第二", "https://news.example.com/b", 7, "https://img.example.com/b.png", "36kr"}));
    // This item's JSON has only an id, so its source, 36kr, was filled in from the source that
    // holds it.
    EXPECT_EQ(reply.items[1], (HotItem{"a", "", "", 0, "", "36kr"})) << "absent members take their defaults";

    const HotSourceSummary summary = sourceSummaries(data).first();
    EXPECT_EQ(summary.name, "36kr");
    EXPECT_EQ(summary.title, "36kr 热榜");
    EXPECT_EQ(summary.type, "热度");
    EXPECT_EQ(summary.items, reply.items);
}

TEST(HotRecords, AValueOfTheWrongKindMakesTheWholeReplyUnreadable)
{
    // A readable toutiao source is put beside the altered one, so the throw shows that one bad
    // value rejects the whole reply and not just its own source.
    auto withItem = [](const char* key, Json item) {
        return Json{{"toutiao", hotSourceJson("toutiao", hotItems("toutiao", 2))},
                    {key, hotSourceJson(key, {std::move(item)})}};
    };
    Json item = hotItemJson("1", "标题");
    struct Case {
        const char* name;
        Json data;
    };
    // Values are not converted: 12.5 is not rounded, "12" is not parsed and the id 12 is not
    // turned into text. Members that hold the structure, such as data and items, must be there,
    // unlike the optional members of an item.
    const std::vector<Case> cases = {
        {"fractional hot_value", withItem("zhihu", with(item, Json{{"hot_value", 12.5}}))},
        {"textual hot_value", withItem("zhihu", with(item, Json{{"hot_value", "12"}}))},
        {"numeric id", withItem("baidu", with(item, Json{{"id", 12}}))},
        {"weibo label as a number", withItem("weibo", with(item, Json{{"label", 3}}))},
        {"label_desc as a number", withItem("zhihu", with(item, Json{{"label_desc", 3}}))},
        {"an item that is no object", withItem("zhihu", Json("标题"))},
        {"no data", Json{{"weibo", Json{{"name", "weibo"}}}}},
        {"no items", Json{{"weibo", Json{{"name", "weibo"}, {"data", Json{{"page", 0}}}}}}},
        {"textual page", Json{{"weibo", with(hotSourceJson("weibo", {}), Json{{"data", Json{{"items", Json::array()}, {"page", "0"}}}})}}},
        {"fractional batch", Json{{"weibo", with(hotSourceJson("weibo", {}), Json{{"batch_value", 1.5}})}}},
        {"a source that is no object", Json{{"weibo", Json::array()}}},
        {"data that is no object", Json::array()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(hotDataFromJson(c.data), JsonReadError);
    }

    // A number fails as weibo's label and as zhihu's label_desc above, so which members are
    // checked depends on the source.
    const HotData netease = hotDataFromJson(withItem("netease", with(item, Json{{"label", 3}, {"label_desc", 4}})));
    ASSERT_TRUE(netease.netease) << "netease's label is not read";
    EXPECT_EQ(netease.netease.value().items.first().title, "标题");
    EXPECT_NO_THROW(hotDataFromJson(withItem("weibo", with(item, Json{{"label", "热"}, {"label_desc", nullptr}}))));
}

TEST(HotRecords, CollectionEntriesAndTheirPage)
{
    const HotCollectionPage page = hotCollectionPageFromJson(
        collectionPage({collectionJson("7", "收藏的热点", "zhihu"), Json{{"id", "8"}}}, 3));
    EXPECT_EQ(page.maxPage, 3);
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.items[0], (HotCollectionItem{"7", "zhihu", "收藏的热点", 10, "https://news.example.com/c/7", "",
                                                "2024-05-01T08:30:00Z"}));
    EXPECT_EQ(page.items[1], (HotCollectionItem{"8", "", "", 0, "", "", ""}));

    // The last two lack max_page and items in turn: a page needs both, though an entry with only
    // an id is read.
    for (const Json& bad : {collectionPage({with(collectionJson("7", "t"), Json{{"cover", 1}})}, 0),
                            collectionPage({with(collectionJson("7", "t"), Json{{"hot_item_id", 9}})}, 0),
                            Json{{"items", Json::array()}}, Json{{"max_page", 0}}}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_THROW(hotCollectionPageFromJson(bad), JsonReadError);
    }
}

TEST(HotRecords, CollectionTimesInLocalTime)
{
    // Fixes the zone so the expected text does not depend on the machine: 08:30 UTC is 16:30 in
    // Shanghai, eight hours ahead.
    ScopedTimeZone zone("Asia/Shanghai");
    EXPECT_EQ(formatCollectionTime(QStringLiteral("2024-05-01T08:30:00Z")), "2024-05-01 16:30");
    EXPECT_EQ(formatCollectionTime(QStringLiteral("2024-05-01 08:30:00")), "2024-05-01 08:30") << "no zone: local";
    EXPECT_EQ(formatCollectionTime(QString()), "");
    EXPECT_EQ(formatCollectionTime(QStringLiteral("yesterday")), "");
}

TEST(HotRecords, AgeTextsOfABatch)
{
    const qint64 now = FakeClock::kDefaultStartMs;
    const std::int64_t nowSeconds = now / 1000;
    struct Case {
        std::int64_t agoSeconds;
        const char* text;
    };
    // Ages are rounded down and the cases sit at the edges: 59 s is still new and 60 s is one
    // minute; 23 * 3600 + 3599 = 86399 s is one second short of a day and stays at 23 hours; 50
    // hours are 2 days. A batch 600 s in the future reads as just updated.
    const std::vector<Case> cases = {
        {30, "刚刚更新"},           {59, "刚刚更新"},           {60, "1分钟前更新"},
        {59 * 60, "59分钟前更新"},  {60 * 60, "1小时前更新"},   {23 * 3600 + 3599, "23小时前更新"},
        {24 * 3600, "1天前更新"},   {50 * 3600, "2天前更新"},   {-600, "刚刚更新"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agoSeconds);
        EXPECT_EQ(updatedAgoText(nowSeconds - c.agoSeconds, now), std::optional<QString>(QString::fromUtf8(c.text)));
    }
    EXPECT_EQ(updatedAgoText(0, now), std::nullopt);
}

TEST(HotRecords, TheCarouselTakesSixPicturedItemsPerSource)
{
    const QList<HotCarouselSlide> all = pickCarouselItems(hotDataFromJson(allSources(10)));
    // Five sources give six slides each, 5 * 6 = 30, out of nine sources with ten items. The
    // assert also guards the indexes used below.
    ASSERT_EQ(all.size(), 30);
    QStringList keys;
    // A key is added only where it changes, so slides of one source that did not stand together
    // would make the key appear twice and fail the comparison.
    for (const HotCarouselSlide& slide : all)
        if (keys.isEmpty() || keys.last() != slide.sourceKey)
            keys << slide.sourceKey;
    EXPECT_EQ(keys, QStringList({"toutiao", "tencent", "thepaper", "netease", "zhihu"}));
    // Slides 0 to 5 are toutiao's, so 6 is tencent's first and 11 its sixth.
    EXPECT_EQ(all[6].item.id, "tencent-1");
    EXPECT_EQ(all[11].item.id, "tencent-6");

    EXPECT_TRUE(pickCarouselItems(hotDataFromJson(Json::object())).isEmpty());
    const Json textOnly{{"weibo", hotSourceJson("weibo", hotItems("weibo", 10))},
                        {"baidu", hotSourceJson("baidu", hotItems("baidu", 10))},
                        {"toutiao", hotSourceJson("toutiao", {})}};
    EXPECT_TRUE(pickCarouselItems(hotDataFromJson(textOnly)).isEmpty());
    const QList<HotCarouselSlide> few =
        pickCarouselItems(hotDataFromJson(Json{{"zhihu", hotSourceJson("zhihu", hotItems("zhihu", 3))}}));
    EXPECT_EQ(few.size(), 3);
}

TEST(HotRecords, TheSourceOfADetailItem)
{
    HotItem item;
    item.source = QStringLiteral("zhihu");
    EXPECT_EQ(hotItemSourceKey(item), "zhihu");
    item.source = QStringLiteral("douyin");
    EXPECT_EQ(hotItemSourceKey(item), "unknown");
    HotCollectionItem saved;
    saved.platform = QStringLiteral("weibo");
    EXPECT_EQ(hotItemSourceKey(saved), "unknown") << "a saved entry's source is not known to the page";

    EXPECT_EQ(toString(IndexEventFetchPage{QStringLiteral("weibo"), 2}), "IndexEvent.fetchPage(platformName: weibo, page: 2)");
    EXPECT_EQ(toString(IndexEventInit{}), "IndexEvent.init()");
}

TEST(HotRecords, ALogoIsAShippedFileOfOneOfTheSourcesOnly)
{
    for (const QString& key : hotSourceDisplayOrder()) {
        SCOPED_TRACE(key.toStdString());
        const auto file = hotSourceLogoFile(key);
        ASSERT_TRUE(file.has_value());
        EXPECT_TRUE(file->endsWith(QStringLiteral("assets/images/platform_logos/") + key + QStringLiteral(".png")));
    }
    // Keys come from the server: none leads anywhere else.
    for (const char* key : {"", "unknown", "../weibo", "../../../etc/passwd", "..\\weibo", "/weibo"}) {
        // Three of these end in the real key weibo, so matching only the end of a key would not be
        // enough.
        SCOPED_TRACE(key);
        EXPECT_EQ(hotSourceLogoFile(QString::fromUtf8(key)), std::nullopt);
    }
}
