// What the side views of a result say of a creation: a source's host and
// position line, the parameter values shown as chips, and the sources as
// the resources of the full list.
#include "instant_creation/result/models/creation_parameters.h"
#include "instant_creation/result/models/creation_resource.h"
#include "instant_creation/result/models/source_address.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// There are three outcomes: the bare host without user or port, an empty text when the address
// reads but has no host, and "unknown" when it does not read at all.
TEST(SourceAddressTest, HostIsEmptyWithoutOneAndUnknownForATextThatIsNoAddress)
{
    // "abc" and the mailto address read without a host, so they give an empty text. A space in the
    // host or the scheme, an unclosed bracket, or port 99999, above the limit of 65535, makes the
    // whole address unreadable.
    const std::pair<QString, QString> cases[] = {
        {"https://www.example.com/a?b=1", "www.example.com"},
        {"http://news.qq.com:8080/x", "news.qq.com"},
        {"https://user@host.com/p", "host.com"},
        {"https://例子.中国/文章", "例子.中国"},
        {"https://example.com/a b", "example.com"}, // a space in the path is read as a browser reads it
        {"", ""},
        {"abc", ""},
        {"mailto:someone@example.com", ""},
        {"http://", ""},
        {"http://exa mple.com", "unknown"},
        {"https://host:99999/", "unknown"},
        {"ht tp://x.com", "unknown"},
        {"http://[::1", "unknown"},
    };
    for (const auto& [address, host] : cases)
        EXPECT_EQ(sourceHostText(address), host) << address.toStdString();
}

// The number is printed as given, so callers pass a position that already starts at one. An empty
// host still leaves the separator, with its trailing space.
TEST(SourceAddressTest, PositionLineCountsFromOne)
{
    EXPECT_EQ(sourcePositionLine(1, "https://www.example.com/a"), "1 - www.example.com");
    EXPECT_EQ(sourcePositionLine(12, "no address"), "12 - ");
    EXPECT_EQ(sourcePositionLine(3, "http://exa mple.com"), "3 - unknown");
}

// Only the values are returned, never the keys. Anything but a JSON object gives an empty list.
TEST(CreationParametersTest, HiddenKeysEmptyTextsAndUndecodableTextsLeaveNoChips)
{
    struct Case {
        const char* name;
        QString text;
        QStringList values;
    };
    // Keys are compared exactly, so "Query" and "virtual_human_id" are kept. Only null and the
    // empty text are dropped; a single space stays a value. Numbers keep their written kind (800
    // against 1.0), and lists and objects come out without quotes, as in "{k: 1}".
    const Case cases[] = {
        {"only query and time", R"({"query":"新能源","time":"2024-05-01 10:00"})", {}},
        {"every hidden key and an empty text",
         R"({"query":"q","time":"t","creation_mode":"pro","virtual_human":"7","style":""})",
         {}},
        {"an empty object", "{}", {}},
        {"not JSON", "{query: 1", {}},
        {"an empty text", "", {}},
        {"a list", R"(["a","b"])", {}},
        {"a text", R"("风格")", {}},
        {"a number", "3", {}},
        {"the values in the object's order, each as text",
         R"({"tone":"幽默","query":"q","length":800,"ratio":0.5,"ratio_whole":1.0,"web":true,)"
         R"("tags":["科技","汽车"],"extra":{"k":1},"time":"t","blank":" "})",
         {"幽默", "800", "0.5", "1.0", "true", "[科技, 汽车]", "{k: 1}", " "}},
        {"nulls and empty texts dropped, hidden keys only by their exact name",
         R"({"a":null,"b":"","Query":"kept","virtual_human_id":"9","creation_mode":""})",
         {"kept", "9"}},
        {"a text with line breaks stays one value", R"({"outline":"一\n二"})", {"一\n二"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(creationParameterValues(c.text), c.values) << c.name;
}

// The order is that of the list, not of the index field: index 5 comes before index 1 here. A
// source with no name or address still becomes a resource, with empty texts.
TEST(CreationResourceTest, SourcesBecomeResourcesInTheirOrder)
{
    SearchContext first;
    first.name = "第一篇";
    first.url = "https://a.example.com/1";
    first.snippet = "摘要";
    first.index = 5;
    SearchContext second;
    second.index = 1;
    const QList<CreationResource> resources = creationResourcesOf({first, second});
    // The address fills both the second and the third field; the snippet and the index are not
    // carried over.
    EXPECT_EQ(resources, (QList<CreationResource>{{"第一篇", "https://a.example.com/1", "https://a.example.com/1"},
                                                  {"", "", ""}}));
    EXPECT_TRUE(creationResourcesOf({}).isEmpty());
}

} // namespace
} // namespace mofan
