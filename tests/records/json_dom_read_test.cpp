#include "records/json_dom_read.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mofan {
namespace {

// Members of every kind, a repeated key whose last value must count, and
// numbers at the edges of the integer rule.
constexpr std::string_view kDomReadObject = R"({
  "text": "墨帆", "int": 7, "real": 2.5, "whole": 3.0, "flag": true, "nothing": null,
  "list": [1, "a", null], "obj": {"k": [1, 2.0]}, "neg": -4, "huge": 18446744073709551615,
  "date": "2024-05-01T08:30:00Z", "badDate": "yesterday", "dup": "first", "dup": 5
})";

// What a reader gives, or the error it throws, as one text to compare.
template <class Read>
std::string domReadOutcome(Read read)
{
    try {
        return read();
    } catch (const JsonReadError& error) {
        return std::string("throws: ") + error.what();
    }
}

std::string nullableOutcome(const Nullable<QString>& value)
{
    return value ? "\"" + value->toStdString() + "\"" : "null";
}

template <class T>
std::string nullableNumberOutcome(const Nullable<T>& value)
{
    return value ? std::to_string(*value) : "null";
}

// Each reader of the element agrees with the reader of the parsed Json value,
// value for value and error for error, on every member and on an absent one.
TEST(JsonDomRead, ElementReadersAgreeWithTheJsonReaders)
{
    const Json json = parseJsonText(kDomReadObject);
    const JsonDom dom(kDomReadObject);
    ASSERT_TRUE(dom.root());
    const simdjson::dom::element element = *dom.root();

    using Reader = std::function<std::string(std::string_view)>;
    const std::vector<std::pair<const char*, std::pair<Reader, Reader>>> readers = {
        {"requireText",
         {[&](std::string_view key) { return requireText(json, key).toStdString(); },
          [&](std::string_view key) { return requireText(element, key).toStdString(); }}},
        {"optionalText",
         {[&](std::string_view key) { return nullableOutcome(optionalText(json, key)); },
          [&](std::string_view key) { return nullableOutcome(optionalText(element, key)); }}},
        {"optionalInt",
         {[&](std::string_view key) { return nullableNumberOutcome(optionalInt(json, key)); },
          [&](std::string_view key) { return nullableNumberOutcome(optionalInt(element, key)); }}},
        {"optionalWholeNumber",
         {[&](std::string_view key) { return nullableNumberOutcome(optionalWholeNumber(json, key)); },
          [&](std::string_view key) { return nullableNumberOutcome(optionalWholeNumber(element, key)); }}},
        {"optionalBool",
         {[&](std::string_view key) { return nullableNumberOutcome(optionalBool(json, key)); },
          [&](std::string_view key) { return nullableNumberOutcome(optionalBool(element, key)); }}},
        {"optionalDateTime",
         {[&](std::string_view key) {
              const auto date = optionalDateTime(json, key);
              return date ? date->toString(Qt::ISODateWithMs).toStdString() : "null";
          },
          [&](std::string_view key) {
              const auto date = optionalDateTime(element, key);
              return date ? date->toString(Qt::ISODateWithMs).toStdString() : "null";
          }}},
        {"readTextForm",
         {[&](std::string_view key) { return readTextForm(json, key).toStdString(); },
          [&](std::string_view key) { return readTextForm(element, key).toStdString(); }}},
        {"readNullableTextForm",
         {[&](std::string_view key) { return nullableOutcome(readNullableTextForm(json, key)); },
          [&](std::string_view key) { return nullableOutcome(readNullableTextForm(element, key)); }}},
        {"requireList",
         {[&](std::string_view key) { return std::to_string(requireList(json, key).size()); },
          [&](std::string_view key) { return std::to_string(requireList(element, key).size()); }}},
        {"optionalList",
         {[&](std::string_view key) {
              const Json* list = optionalList(json, key);
              return list ? std::to_string(list->size()) : "null";
          },
          [&](std::string_view key) {
              const auto list = optionalList(element, key);
              return list ? std::to_string(list->size()) : "null";
          }}},
        {"optionalObject",
         {[&](std::string_view key) {
              const Json* object = optionalObject(json, key);
              return object ? jsonTextForm(*object).toStdString() : "null";
          },
          [&](std::string_view key) {
              const auto object = optionalObject(element, key);
              return object ? jsonTextForm(*object).toStdString() : "null";
          }}},
    };
    const std::vector<std::string_view> keys = {"text", "int",  "real", "whole", "flag",    "nothing", "list",
                                                "obj",  "neg",  "huge", "date",  "badDate", "dup",     "absent"};
    for (const auto& [name, readerPair] : readers) {
        const auto& pair = readerPair; // lambdas capture variables, not bindings
        for (const std::string_view key : keys) {
            SCOPED_TRACE(std::string(name) + " of \"" + std::string(key) + "\"");
            EXPECT_EQ(domReadOutcome([&] { return pair.second(key); }),
                      domReadOutcome([&] { return pair.first(key); }));
        }
    }
    // The repeated key reads as its last value.
    EXPECT_EQ(readTextForm(element, "dup"), "5");
}

TEST(JsonDomRead, ElementsBecomeTheJsonValuesTheParserGives)
{
    const JsonDom dom(kDomReadObject);
    const Json fromElement = jsonOfElement(*dom.root());
    EXPECT_EQ(fromElement, parseJsonText(kDomReadObject));
    EXPECT_EQ(jsonTextForm(*dom.root()), jsonTextForm(parseJsonText(kDomReadObject)));
}

// A parser lent to a text while another text is still being walked, and
// given back out of order, never serves two texts at once.
TEST(JsonDomRead, TextsParsedWhileOthersAreAliveKeepTheirOwnElements)
{
    auto first = std::make_unique<JsonDom>(R"({"n": 1})");
    auto second = std::make_unique<JsonDom>(R"({"n": 2})");
    first.reset();
    const JsonDom third(R"({"n": 3})");
    const JsonDom fourth(R"({"n": 4})");
    const JsonDom fifth(R"({"n": 5})");
    const JsonDom sixth(R"({"n": 6})"); // more than the reused parsers
    EXPECT_EQ(optionalInt(*second->root(), "n").value(), 2);
    EXPECT_EQ(optionalInt(*third.root(), "n").value(), 3);
    EXPECT_EQ(optionalInt(*fourth.root(), "n").value(), 4);
    EXPECT_EQ(optionalInt(*fifth.root(), "n").value(), 5);
    EXPECT_EQ(optionalInt(*sixth.root(), "n").value(), 6);

    // A reused parser that took a large text takes a small one after it.
    std::string large = "[";
    for (int i = 0; i < 200000; ++i)
        large += std::to_string(i) + ",";
    large += "0]";
    second.reset();
    {
        const JsonDom big(large);
        EXPECT_EQ(big.root()->get_array().value().size(), 200001u);
    }
    const JsonDom small(R"({"n": 7})");
    EXPECT_EQ(optionalInt(*small.root(), "n").value(), 7);
}

} // namespace
} // namespace mofan
