/*
 * Feeds JSON texts to the parser and compares the compact dump, or the kind of error, with an
 * expected text. One table covers ordinary values, number limits, nesting depth and malformed
 * input. A second test sends nearly the same object through both internal readers, and the last
 * checks that parseJson returns an empty optional where parseJsonText throws.
 */
#include "records/json_parse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mofan {
namespace {

// Wraps inside in that many lists: nested(2) gives [[1]]. The level must not be negative, since
// the cast would turn it into a huge count.
std::string nested(int levels, const std::string& inside = "1")
{
    return std::string(static_cast<std::size_t>(levels), '[') + inside + std::string(static_cast<std::size_t>(levels), ']');
}

std::string repeated(const std::string& text, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// The compact text of the parsed value, or the error: "invalid" for text that
// is no JSON, the message for JSON beyond the limits.
std::string parseOutcome(std::string_view text)
{
    try {
        return parseJsonText(text).dump();
    } catch (const JsonParseError& e) {
        if (e.reason() == JsonParseError::Reason::invalid)
            return "invalid";
        // Any reason other than invalid and tooDeep gets the out of range label, so a further
        // Reason value would need its own branch here.
        return std::string(e.reason() == JsonParseError::Reason::tooDeep ? "too deep: " : "out of range: ") + e.what();
    }
}

TEST(JsonParse, KeepsOrderKindsAndTheLastOfARepeatedKey)
{
    struct Case {
        const char* name;
        std::string text;
        std::string expected;
    };
    // How a number is written decides its kind: -0 becomes the integer 0, while 1e2 becomes the
    // real 100.0. Too large a real is an error, but too small a one becomes 0.0. The last row
    // passes its length, 30 digits plus the NUL, because a string built from the literal alone
    // would end before the NUL.
    const std::vector<Case> cases = {
        {"member order and number kinds", R"({"b":1,"a":[1.0,-0,0.5,-7,1e2,"墨帆"],"c":{"z":null,"y":true}})",
         R"({"b":1,"a":[1.0,0,0.5,-7,100.0,"墨帆"],"c":{"z":null,"y":true}})"},
        {"64-bit ends stay integers", "[18446744073709551615,-9223372036854775808]",
         "[18446744073709551615,-9223372036854775808]"},
        {"a larger integer becomes the nearest real", "[18446744073709551616,-9223372036854775809]",
         "[1.8446744073709552e+19,-9.223372036854776e+18]"},
        {"a tiny real becomes zero", "[1e-400]", "[0.0]"},
        {"repeated key: first place, last value", R"({"a":1,"b":2,"a":3})", R"({"a":3,"b":2})"},
        {"byte-order mark", "\xEF\xBB\xBF[1]", "[1]"},
        {"escapes", R"(["\u00e9\ud83d\ude00\n"])", "[\"é😀\\n\"]"},
        {"scalar", " \"x\" ", "\"x\""},
        {"deepest nesting taken", nested(kJsonMaxDepth), nested(kJsonMaxDepth)},
        {"a number beyond a real", R"({"a":1e400})", "out of range: number beyond the range of a real: 1e400"},
        {"a negative number beyond a real", "[-1e400]", "out of range: number beyond the range of a real: -1e400"},
        {"one level too deep", nested(kJsonMaxDepth + 1), "too deep: JSON nested deeper than 512 levels"},
        {"100,000 levels", nested(100'000), "too deep: JSON nested deeper than 512 levels"},
        {"100,000 objects", repeated("{\"a\":", 100'000) + "1" + repeated("}", 100'000),
         "too deep: JSON nested deeper than 512 levels"},
        // A big integer takes the slower reader, which keeps the same limits.
        {"too deep around a big integer", nested(kJsonMaxDepth + 1, "123456789012345678901234567890"),
         "too deep: JSON nested deeper than 512 levels"},
        {"nested around a big integer", nested(2, "123456789012345678901234567890"), "[[1.2345678901234568e+29]]"},
        {"trailing comma", "[1,]", "invalid"},
        {"bad number", "[01]", "invalid"},
        {"not UTF-8", "[\"\xC3\"]", "invalid"},
        {"lone surrogate escape", R"(["\ud83d"])", "invalid"},
        {"empty", "", "invalid"},
        {"two values", "[1] [2]", "invalid"},
        {"a NUL byte after a number", std::string("0\0{\"a\":1}", 8), "invalid"},
        {"a NUL byte after a big number", std::string("123456789012345678901234567890\0", 31), "invalid"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseOutcome(c.text), c.expected) << c.name;
}

TEST(JsonParse, BothReadersBuildTheSameValues)
{
    // The same text with and without an integer beyond 64 bits goes through
    // the fast and the slow reader; apart from that number the values match,
    // many repeated keys of a large object included.
    std::string members;
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        // Forty members over 25 names: k0 to k14 appear twice, k15 to k24 once.
        const std::string key = "\"k" + std::to_string(i % 25) + "\"";
        members += (i ? "," : "") + key + ":[" + std::to_string(i) + ",{\"r\":0.5,\"s\":\"v\"}]";
    }
    for (int i = 0; i < 25; ++i) {
        // The later value wins: k3 is written at 3 and again at 28, so it expects 28, while k20
        // would repeat only at 45 and keeps 20. The names stay in the order of their first
        // appearance.
        const int last = i + 25 < 40 ? i + 25 : i;
        expected += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":[" + std::to_string(last) + ",{\"r\":0.5,\"s\":\"v\"}]";
    }
    const std::string fast = "{" + members + ",\"n\":1}";
    const std::string slow = "{" + members + ",\"n\":123456789012345678901234567890}";
    EXPECT_EQ(parseJsonText(fast).dump(), "{" + expected + ",\"n\":1}");
    EXPECT_EQ(parseJsonText(slow).dump(), "{" + expected + ",\"n\":1.2345678901234568e+29}");
}

TEST(JsonParse, ParseJsonGivesNothingInsteadOfAnError)
{
    EXPECT_EQ(parseJson(std::string_view(R"({"a":[1]})"))->dump(), R"({"a":[1]})");
    // One text for each kind of failure: malformed, number out of range and nested too deep. The
    // message is cut to 20 characters because the last text is 200,001 long.
    for (const std::string& text : {std::string("{"), std::string("[1e400]"), nested(100'000)})
        EXPECT_FALSE(parseJson(QByteArray::fromStdString(text)).has_value()) << text.substr(0, 20);
}

} // namespace
} // namespace mofan
