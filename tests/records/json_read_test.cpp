#include "records/json_read.h"
#include "records/record.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

const Json kObj = Json::parse(R"({
  "text": "墨帆", "int": 7, "real": 2.5, "whole": 3.0, "flag": true, "nothing": null,
  "list": [1, "a", "b"], "obj": {"k": "v"}, "neg": -4
})");

TEST(JsonRead, LenientReadersFallBackOnAbsentNullOrWrongKind)
{
    EXPECT_EQ(readText(kObj, "text"), QString::fromUtf8("墨帆"));
    EXPECT_EQ(readText(kObj, "missing"), "");
    EXPECT_EQ(readText(kObj, "int"), "");
    EXPECT_EQ(readText(kObj, "nothing", "dflt"), "dflt");
    EXPECT_EQ(readText(Json::array(), "text"), "");

    EXPECT_EQ(readInt(kObj, "int"), 7);
    EXPECT_EQ(readInt(kObj, "neg"), -4);
    EXPECT_EQ(readInt(kObj, "real"), 2);
    EXPECT_EQ(readInt(kObj, "text", -1), -1);

    EXPECT_EQ(readDouble(kObj, "int"), 7.0);
    EXPECT_EQ(readDouble(kObj, "real"), 2.5);
    EXPECT_EQ(readDouble(kObj, "flag"), 0.0);

    EXPECT_TRUE(readBool(kObj, "flag"));
    EXPECT_FALSE(readBool(kObj, "int"));

    EXPECT_EQ(readList(kObj, "list").size(), 3u);
    EXPECT_TRUE(readList(kObj, "obj").is_array());
    EXPECT_TRUE(readList(kObj, "obj").empty());
    EXPECT_EQ(readObject(kObj, "obj").value("k", ""), "v");
    EXPECT_TRUE(readObject(kObj, "list").is_object());
    EXPECT_EQ(readTextList(kObj, "list"), QStringList({"a", "b"}));

    EXPECT_TRUE(readNullableText(kObj, "nothing").isNull());
    EXPECT_TRUE(readNullableText(kObj, "missing").isNull());
    EXPECT_EQ(readNullableText(kObj, "text"), Nullable<QString>(QString::fromUtf8("墨帆")));
    EXPECT_TRUE(readNullableInt(kObj, "text").isNull());
    EXPECT_EQ(*readNullableInt(kObj, "int"), 7);
    EXPECT_EQ(*readNullableDouble(kObj, "whole"), 3.0);
    EXPECT_TRUE(readNullableBool(kObj, "nothing").isNull());
}

TEST(JsonRead, StrictReadersNameTheKey)
{
    EXPECT_EQ(requireText(kObj, "text"), QString::fromUtf8("墨帆"));
    EXPECT_EQ(requireInt(kObj, "int"), 7);
    EXPECT_EQ(requireDouble(kObj, "int"), 7.0);
    EXPECT_TRUE(requireBool(kObj, "flag"));
    EXPECT_EQ(requireList(kObj, "list").size(), 3u);
    EXPECT_EQ(requireObject(kObj, "obj").size(), 1u);

    const auto failure = [](auto read, const char* key) -> std::string {
        try {
            read(kObj, key);
        } catch (const JsonReadError& e) {
            EXPECT_EQ(e.key(), key);
            return e.what();
        }
        return "no error";
    };
    EXPECT_EQ(failure(requireText, "missing"), "JSON member \"missing\" is missing");
    EXPECT_EQ(failure(requireText, "int"), "JSON member \"int\" is not a text");
    EXPECT_EQ(failure(requireInt, "real"), "JSON member \"real\" is not an integer");
    EXPECT_EQ(failure(requireInt, "nothing"), "JSON member \"nothing\" is not an integer");
    EXPECT_EQ(failure(requireDouble, "text"), "JSON member \"text\" is not a number");
    EXPECT_EQ(failure(requireBool, "int"), "JSON member \"int\" is not a flag");
    EXPECT_EQ(failure(requireList, "obj"), "JSON member \"obj\" is not a list");
    EXPECT_EQ(failure(requireObject, "list"), "JSON member \"list\" is not an object");
}

TEST(JsonWrite, KeepsMemberOrderAndNumberKinds)
{
    Json out = Json::object();
    out["zeta"] = jsonReal(170);
    out["alpha"] = 170;
    out["name"] = jsonText(QString::fromUtf8("墨帆"));
    out["none"] = jsonNullableText({});
    EXPECT_EQ(jsonToText(out), QString::fromUtf8(R"({"zeta":170.0,"alpha":170,"name":"墨帆","none":null})"));

    const auto parsed = parseJson(jsonToUtf8(out));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE((*parsed)["zeta"].is_number_float());
    EXPECT_EQ(toString(*parsed), QString::fromUtf8("{zeta: 170.0, alpha: 170, name: 墨帆, none: null}"));
    EXPECT_FALSE(parseJson(std::string_view("{not json")).has_value());
}

} // namespace
} // namespace mofan
