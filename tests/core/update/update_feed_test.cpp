// Reading the update feed's appcast and comparing versions.
#include "core/update/update_feed.h"
#include "support/update_feed_stage.h"

#include <gtest/gtest.h>

using namespace mofan;

TEST(UpdateFeedVersions, CompareNumericallyComponentByComponent)
{
    struct Case {
        const char* a;
        const char* b;
        // The value is exact and not just a sign: 1 when a is newer, -1 when b is, 0 when they
        // rank equal.
        int expected;
    };
    const Case cases[] = {
        {"1.10.0", "1.9.2", 1},
        {"1.9.2", "1.10.0", -1},
        {"1.0.10", "1.0.9", 1},
        {"2.0", "2.0.0", 0},
        {"2.0.0.1", "2.0", 1},
        {"0.9.9", "1.0", -1},
        {"10", "9", 1},
        {"1.02", "1.2", 0},
        {"1.2.0-beta", "1.2.0", 0},
        {" 1.2.0 ", "1.2.0", 0},
        {"99999999999999999999.0", "99999999999999999998.9", 1},
        {"", "0", 0},
        {"1.2.0", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        EXPECT_EQ(compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected);
    }
}

TEST(UpdateFeedReading, TheNewestReleaseForThisSystemWins)
{
    using test::appcastText;
    // Versions and system names count only inside this namespace, so the hand-written feeds
    // declare it on their root.
    const std::string sparkle = R"(xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle")";
    struct Case {
        const char* name;
        std::string feed;
        Option<FeedRelease> expected;
    };
    // An empty Option means a readable feed without a usable release, which is no error. An
    // enclosure that names no system is accepted, one for macos is skipped even with a higher
    // version, and an item's own version wins: 2.1.0 over its enclosure's 2.0.0.
    const Case cases[] = {
        {"one release", appcastText({{"1.2.0", "https://dl.example.com/a.exe"}}),
         FeedRelease{"1.2.0", "https://dl.example.com/a.exe"}},
        {"newest by number, not by place",
         appcastText({{"1.9.2", "https://dl/1.9.2"}, {"1.10.0", "https://dl/1.10.0"}, {"1.2.0", "https://dl/1.2.0"}}),
         FeedRelease{"1.10.0", "https://dl/1.10.0"}},
        {"another system's release is passed over",
         appcastText({{"3.0.0", "https://dl/mac.zip", "macos"}, {"2.0.0", "https://dl/win.exe", "windows"}}),
         FeedRelease{"2.0.0", "https://dl/win.exe"}},
        {"the item's own version before the enclosure's",
         "<rss " + sparkle + "><channel><item><sparkle:version>2.1.0</sparkle:version>"
             "<enclosure url=\"https://dl/x.exe\" sparkle:version=\"2.0.0\"/></item></channel></rss>",
         FeedRelease{"2.1.0", "https://dl/x.exe"}},
        {"of two enclosures the one for this system",
         "<rss " + sparkle + "><channel><item><sparkle:version>4.0</sparkle:version>"
             "<enclosure url=\"https://dl/mac.zip\" sparkle:os=\"macos\"/>"
             "<enclosure url=\"https://dl/win.exe\" sparkle:os=\"windows\"/></item></channel></rss>",
         FeedRelease{"4.0", "https://dl/win.exe"}},
        {"items without a version or a download are passed over",
         "<rss " + sparkle + "><channel><item><enclosure url=\"https://dl/a.exe\"/></item>"
             "<item><sparkle:version>5.0</sparkle:version></item>"
             "<item><enclosure url=\"https://dl/b.exe\" sparkle:version=\"1.0\"/></item></channel></rss>",
         FeedRelease{"1.0", "https://dl/b.exe"}},
        {"a version outside the Sparkle namespace is not one",
         "<rss><channel><item><version>9.0</version><enclosure url=\"https://dl/a.exe\" version=\"9.0\"/>"
         "</item></channel></rss>",
         Option<FeedRelease>()},
        {"no releases", appcastText({}), Option<FeedRelease>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(newestFeedRelease(QByteArray::fromStdString(c.feed)), c.expected);
    }
}

TEST(UpdateFeedReading, TextThatIsNoAppcastFailsTheReading)
{
    // The HTML page is well-formed XML with the wrong root; the other texts are empty, cut off,
    // wrongly nested or no XML at all. An empty reply is thus a failure and not a feed without
    // releases.
    const char* const feeds[] = {
        "",
        R"({"code":0,"data":{"latest_version":"9.0.0"},"msg":""})",
        "<html><body>Not found</body></html>",
        "<rss><channel><item>",
        "<rss><channel></rss>",
        "not xml at all",
    };
    for (const char* feed : feeds) {
        SCOPED_TRACE(feed);
        // Only the throw matters here, so the result is cast away.
        EXPECT_THROW((void)newestFeedRelease(QByteArray(feed)), UpdateFeedError);
    }
}
