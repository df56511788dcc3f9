// The six-day window and the platforms' time texts, in Shanghai time.
#include "analytics/services/content_window.h"

#include "core/clock/fake_clock.h"
#include "records/json_read.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Time texts carry no offset and are read as local time, so the zone has to be fixed or the
// expected numbers would depend on the machine.
class ContentWindowTest : public ::testing::Test {
protected:
    test::ScopedTimeZone zone_ {"Asia/Shanghai"};
    // 2025-03-07 12:00:00 in Shanghai.
    FakeClock clock_ {1741320000000};
};

// The size of a number decides its unit: the ten digits 1740792600 are seconds and are multiplied
// by 1000, thirteen digits are milliseconds already. Nine digits are taken as milliseconds too.
// Whatever is no time throws std::invalid_argument.
TEST_F(ContentWindowTest, ParsesTheTimeFormsOfThePlatforms)
{
    EXPECT_EQ(parsePlatformTime("2025-03-01 09:30:00").toMSecsSinceEpoch(), 1740792600000);
    EXPECT_EQ(parsePlatformTime(1740792600).toMSecsSinceEpoch(), 1740792600000);
    EXPECT_EQ(parsePlatformTime("1740792600").toMSecsSinceEpoch(), 1740792600000);
    EXPECT_EQ(parsePlatformTime(1740792600123).toMSecsSinceEpoch(), 1740792600123);
    EXPECT_EQ(parsePlatformTime(123456789).toMSecsSinceEpoch(), 123456789);
    for (const Json& unreadable : {Json("yesterday"), Json("2025-13-45 99:00:00"), Json(nullptr), Json::object()})
        EXPECT_THROW(parsePlatformTime(unreadable), std::invalid_argument) << unreadable.dump();
}

// Read as milliseconds, 123456789 is early January 1970, so the item counts as old and is not
// kept.
TEST_F(ContentWindowTest, NineDigitsLandBeforeTheWindow)
{
    const Json items = Json::array({Json {{"t", 123456789}}});
    EXPECT_TRUE(hasItemBeforeWindow(items, "t", clock_));
    EXPECT_TRUE(keepItemsInWindow(items, "t", clock_).empty());
}

TEST_F(ContentWindowTest, KeepsItemsLaterThanTheStartAndPassesOverItemsWithoutTime)
{
    // The window opens at 2025-03-01 12:00. An item at exactly that moment is neither kept nor
    // counted as before the window; one millisecond later it is kept, one earlier it is before.
    const qint64 start = clock_.nowMs() - kContentWindowMs;
    const Json items = Json::array({Json {{"id", 1}, {"t", start + 1}}, Json {{"id", 2}, {"t", start}},
                                    Json {{"id", 3}}, Json {{"id", 4}, {"t", "2025-03-07 11:00:00"}}});
    EXPECT_FALSE(hasItemBeforeWindow(items, "t", clock_));
    const Json kept = keepItemsInWindow(items, "t", clock_);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0]["id"], 1);
    EXPECT_EQ(kept[1]["id"], 4);
    EXPECT_TRUE(hasItemBeforeWindow(Json::array({Json {{"t", start - 1}}}), "t", clock_));
}

// The argument is in seconds unless false is passed, which means milliseconds; the 123
// milliseconds below are cut off.
TEST_F(ContentWindowTest, FormatsTimestampsInLocalTime)
{
    EXPECT_EQ(formatTimestamp(0), "1970-01-01 08:00:00");
    EXPECT_EQ(formatTimestamp(0, false), "1970-01-01 08:00:00");
    EXPECT_EQ(formatTimestamp(1734492000), "2024-12-18 11:20:00");
    EXPECT_EQ(formatTimestamp(1734492000123, false), "2024-12-18 11:20:00");
}

// The path is followed from object to object at each dot. A list, a text or a missing key on the
// way gives no value, and so does a null at its end.
TEST_F(ContentWindowTest, FindsValuesOnlyThroughObjects)
{
    const Json cases[] = {
        Json {{"article_attr", Json::array({Json {{"create_time", 1}}})}},
        Json {{"article_attr", "text"}},
        Json::object(),
        Json {{"article_attr", Json {{"create_time", nullptr}}}},
    };
    for (const Json& item : cases)
        EXPECT_FALSE(valueAtPath(item, "article_attr.create_time").has_value()) << item.dump();
    EXPECT_EQ(valueAtPath(Json {{"article_attr", Json {{"create_time", 5}}}}, "article_attr.create_time"), Json(5));
}

} // namespace
