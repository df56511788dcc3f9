/*
 * Checks how members are read out of Json objects and how values are written back as JSON text.
 * Three families of readers treat trouble differently: read* falls back to a default or null,
 * require* throws JsonReadError, and optional* gives null for an absent or null member but throws
 * for a wrong kind. Further tests cover whole numbers at the ends of the 64-bit range, printed
 * text forms and ISO date-times. The tests share two constant sample objects and otherwise build
 * their own values.
 */
#include "records/json_read.h"
#include "records/record.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace mofan {
namespace {

// The reader of a Json value by that name (element readers share the names).
#define JSON_MEMBER_READER(reader) [](const Json& o, std::string_view k) { return reader(o, k); }

// The member list mixes a number with texts, while texts holds only texts. That separates the
// lenient text-list reader, which drops the 1, from the optional one, which refuses the whole
// list.
const Json kObj = Json::parse(R"({
  "text": "墨帆", "int": 7, "real": 2.5, "whole": 3.0, "flag": true, "nothing": null,
  "list": [1, "a", "b"], "obj": {"k": "v"}, "neg": -4, "texts": ["a", "b"]
})");

TEST(JsonRead, LenientReadersFallBackOnAbsentNullOrWrongKind)
{
    EXPECT_EQ(readText(kObj, "text"), QString::fromUtf8("墨帆"));
    EXPECT_EQ(readText(kObj, "missing"), "");
    // A number is not converted to text; a wrong kind counts like an absent member and gives the
    // default.
    EXPECT_EQ(readText(kObj, "int"), "");
    EXPECT_EQ(readText(kObj, "nothing", "dflt"), "dflt");
    // A list in place of the object behaves like an object without the member, so the caller need
    // not check the kind first.
    EXPECT_EQ(readText(Json::array(), "text"), "");

    EXPECT_EQ(readInt(kObj, "int"), 7);
    EXPECT_EQ(readInt(kObj, "neg"), -4);
    // The fraction is cut off, 2.5 giving 2. The text below is not a number, so that call gives
    // the passed fallback of -1.
    EXPECT_EQ(readInt(kObj, "real"), 2);
    EXPECT_EQ(readInt(kObj, "text", -1), -1);

    EXPECT_EQ(readDouble(kObj, "int"), 7.0);
    EXPECT_EQ(readDouble(kObj, "real"), 2.5);
    // A flag is not taken as 0 or 1, and in the check below a number is not taken as a flag.
    EXPECT_EQ(readDouble(kObj, "flag"), 0.0);

    EXPECT_TRUE(readBool(kObj, "flag"));
    EXPECT_FALSE(readBool(kObj, "int"));

    EXPECT_EQ(readList(kObj, "list").size(), 3u);
    // A wrong kind gives an empty list and not null, so the result can be looped over without a
    // check. readObject likewise gives an empty object.
    EXPECT_TRUE(readList(kObj, "obj").is_array());
    EXPECT_TRUE(readList(kObj, "obj").empty());
    EXPECT_EQ(readObject(kObj, "obj").value("k", ""), "v");
    EXPECT_TRUE(readObject(kObj, "list").is_object());
    EXPECT_EQ(readTextList(kObj, "list"), QStringList({"a", "b"}));

    EXPECT_TRUE(readNullableText(kObj, "nothing").isNull());
    EXPECT_TRUE(readNullableText(kObj, "missing").isNull());
    EXPECT_EQ(readNullableText(kObj, "text"), Nullable<QString>(QString::fromUtf8("墨帆")));
    // In this family a wrong kind also reads as null, so the caller cannot tell it from an absent
    // member. The optional readers below do make that difference.
    EXPECT_TRUE(readNullableInt(kObj, "text").isNull());
    EXPECT_EQ(*readNullableInt(kObj, "int"), 7);
    EXPECT_EQ(*readNullableDouble(kObj, "whole"), 3.0);
    EXPECT_TRUE(readNullableBool(kObj, "nothing").isNull());
}

TEST(JsonRead, StrictReadersNameTheKey)
{
    EXPECT_EQ(requireText(kObj, "text"), QString::fromUtf8("墨帆"));
    EXPECT_EQ(requireInt(kObj, "int"), 7);
    // An integer is accepted where a real is required, 7 reading as 7.0. The reverse is refused:
    // requireInt throws for 2.5 below.
    EXPECT_EQ(requireDouble(kObj, "int"), 7.0);
    EXPECT_TRUE(requireBool(kObj, "flag"));
    EXPECT_EQ(requireList(kObj, "list").size(), 3u);
    EXPECT_EQ(requireObject(kObj, "obj").size(), 1u);

    // Runs one reader and returns its error message. A reader that does not throw yields "no
    // error", which then fails the comparison at the call. The key held by the error is checked
    // separately from the message.
    const auto failure = [](auto read, const char* key) -> std::string {
        try {
            read(kObj, key);
        } catch (const JsonReadError& e) {
            EXPECT_EQ(e.key(), key);
            return e.what();
        }
        return "no error";
    };
    // Reader names are overloaded, so one cannot be passed to a generic parameter directly. The
    // macro wraps it in a lambda with fixed parameter types, which settles the overload.
    EXPECT_EQ(failure(JSON_MEMBER_READER(requireText), "missing"), "JSON member \"missing\" is missing");
    EXPECT_EQ(failure(JSON_MEMBER_READER(requireText), "int"), "JSON member \"int\" is not a text");
    EXPECT_EQ(failure(JSON_MEMBER_READER(requireInt), "real"), "JSON member \"real\" is not an integer");
    // A null member is present, so the message speaks of a wrong kind and not of a missing member.
    EXPECT_EQ(failure(JSON_MEMBER_READER(requireInt), "nothing"), "JSON member \"nothing\" is not an integer");
    EXPECT_EQ(failure(JSON_MEMBER_READER(requireDouble), "text"), "JSON member \"text\" is not a number");
    EXPECT_EQ(failure(JSON_MEMBER_READER(requireBool), "int"), "JSON member \"int\" is not a flag");
    EXPECT_EQ(failure(JSON_MEMBER_READER(requireList), "obj"), "JSON member \"obj\" is not a list");
    EXPECT_EQ(failure(JSON_MEMBER_READER(requireObject), "list"), "JSON member \"list\" is not an object");
}

// int64Max is the largest value a signed 64-bit integer holds, while uint64Max and huge lie above
// it. They show whether a reader refuses such a number or holds it at the limit.
const Json kNumbers = Json::parse(R"({
  "int": 7, "real": 2.5, "negReal": -2.7, "uint64Max": 18446744073709551615,
  "int64Max": 9223372036854775807, "huge": 1e300, "text": "7", "nothing": null
})");

// What a reader gave for the key, as text: its printed value, "null", or the error.
template <class Read>
std::string readOutcome(Read read, const Json& obj, const char* key)
{
    try {
        const auto value = read(obj, key);
        // Tests whether a value is present, not what it is, so it works for a Nullable as well as
        // for a pointer. The dereference is reached only when there is something to print.
        return value ? toString(*value).toStdString() : "null";
    } catch (const JsonReadError& e) {
        return e.what();
    }
}

TEST(JsonRead, OptionalReadersGiveNullForAbsentOrNullAndThrowForAWrongKind)
{
    struct Case {
        // Only a label for the failure message; the callable beside it does the reading.
        const char* reader;
        std::function<std::string(const Json&, const char*)> read;
        const Json& obj;
        const char* key;
        std::string expected;
    };
    // The optional readers return different types. Each wrapper turns its result into a
    // std::string, so all of them fit the one std::function type in Case.
    const auto text = [](const Json& o, const char* k) { return readOutcome(JSON_MEMBER_READER(optionalText), o, k); };
    const auto integer = [](const Json& o, const char* k) { return readOutcome(JSON_MEMBER_READER(optionalInt), o, k); };
    const auto whole = [](const Json& o, const char* k) { return readOutcome(JSON_MEMBER_READER(optionalWholeNumber), o, k); };
    const auto real = [](const Json& o, const char* k) { return readOutcome(JSON_MEMBER_READER(optionalDouble), o, k); };
    const auto flag = [](const Json& o, const char* k) { return readOutcome(JSON_MEMBER_READER(optionalBool), o, k); };
    const auto list = [](const Json& o, const char* k) { return readOutcome(JSON_MEMBER_READER(optionalList), o, k); };
    const auto object = [](const Json& o, const char* k) { return readOutcome(JSON_MEMBER_READER(optionalObject), o, k); };
    const auto texts = [](const Json& o, const char* k) { return readOutcome(JSON_MEMBER_READER(optionalTextList), o, k); };
    // Named: a case keeps a reference, which a temporary would not outlive.
    const Json notAnObject = Json::array();
    // optionalInt and optionalWholeNumber differ on the same members: for 2.5 the first throws and
    // the second gives 2. Cutting goes towards zero, so -2.7 gives -2 and not -3. Above the range,
    // whole numbers stop at 9223372036854775807. For text lists, a member that is no list and a
    // list with a wrong element give different messages.
    const std::vector<Case> cases = {
        {"text", text, kObj, "text", "墨帆"},
        {"text", text, kObj, "missing", "null"},
        {"text", text, kObj, "nothing", "null"},
        {"text", text, notAnObject, "text", "null"},
        {"text", text, kObj, "int", "JSON member \"int\" is not a text"},
        {"int", integer, kNumbers, "int", "7"},
        {"int", integer, kNumbers, "int64Max", "9223372036854775807"},
        {"int", integer, kNumbers, "nothing", "null"},
        {"int", integer, kNumbers, "real", "JSON member \"real\" is not an integer"},
        {"int", integer, kNumbers, "uint64Max", "JSON member \"uint64Max\" is not an integer"},
        {"int", integer, kNumbers, "text", "JSON member \"text\" is not an integer"},
        {"whole number", whole, kNumbers, "real", "2"},
        {"whole number", whole, kNumbers, "negReal", "-2"},
        {"whole number", whole, kNumbers, "uint64Max", "9223372036854775807"},
        {"whole number", whole, kNumbers, "huge", "9223372036854775807"},
        {"whole number", whole, kNumbers, "missing", "null"},
        {"whole number", whole, kNumbers, "text", "JSON member \"text\" is not a number"},
        {"double", real, kNumbers, "int", "7.0"},
        {"double", real, kNumbers, "real", "2.5"},
        {"double", real, kNumbers, "nothing", "null"},
        {"double", real, kNumbers, "text", "JSON member \"text\" is not a number"},
        {"bool", flag, kObj, "flag", "true"},
        {"bool", flag, kObj, "nothing", "null"},
        {"bool", flag, kObj, "int", "JSON member \"int\" is not a flag"},
        {"list", list, kObj, "list", "[1, a, b]"},
        {"list", list, kObj, "nothing", "null"},
        {"list", list, kObj, "obj", "JSON member \"obj\" is not a list"},
        {"object", object, kObj, "obj", "{k: v}"},
        {"object", object, kObj, "missing", "null"},
        {"object", object, kObj, "list", "JSON member \"list\" is not an object"},
        {"text list", texts, kObj, "texts", "[a, b]"},
        {"text list", texts, kObj, "nothing", "null"},
        {"text list", texts, kObj, "list", "JSON member \"list\" is not a list of texts"},
        {"text list", texts, kObj, "text", "JSON member \"text\" is not a list"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.read(c.obj, c.key), c.expected) << c.reader << " " << c.key;
}

TEST(JsonRead, RequiredWholeNumbersKeepTheIntegerPartAndRejectNullAndOtherKinds)
{
    EXPECT_EQ(requireWholeNumber(kNumbers, "int"), 7);
    EXPECT_EQ(requireWholeNumber(kNumbers, "negReal"), -2);
    EXPECT_EQ(requireWholeNumber(kNumbers, "uint64Max"), INT64_MAX);
    EXPECT_EQ(requireWholeNumber(kNumbers, "huge"), INT64_MAX);
    // In C++ converting a real outside the integer's range is undefined, so the limit has to be
    // applied before the cast. -1e300 then gives the lowest 64-bit value.
    EXPECT_EQ(requireWholeNumber(Json{{"low", -1e300}}, "low"), INT64_MIN);
    EXPECT_EQ(readInt(kNumbers, "uint64Max"), INT64_MAX) << "lenient integers follow the same rule";
    // Null and absent both throw here, while optionalWholeNumber gives null for them.
    EXPECT_THROW(requireWholeNumber(kNumbers, "nothing"), JsonReadError);
    EXPECT_THROW(requireWholeNumber(kNumbers, "missing"), JsonReadError);
    EXPECT_THROW(requireWholeNumber(kNumbers, "text"), JsonReadError);
    EXPECT_THROW(requireInt(kNumbers, "uint64Max"), JsonReadError) << "an integer beyond 64 bits does not wrap";
    // The lenient readers hold such numbers at the ends of the range.
    EXPECT_EQ(readInt(kNumbers, "uint64Max"), INT64_MAX);
    EXPECT_EQ(*readNullableInt(kNumbers, "uint64Max"), INT64_MAX);
    EXPECT_EQ(readInt(Json{{"n", -1e300}}, "n"), INT64_MIN);
}

TEST(JsonWrite, KeepsMemberOrderAndNumberKinds)
{
    // Members are written in the order they were added, zeta before alpha, so the output is not
    // sorted by key.
    Json out = Json::object();
    // jsonReal keeps the number a real, written 170.0; the plain 170 assigned next stays an
    // integer. The comparison below would fail if the two kinds were merged.
    out["zeta"] = jsonReal(170);
    out["alpha"] = 170;
    out["name"] = jsonText(QString::fromUtf8("墨帆"));
    // An empty value is written as null, so the key still appears in the output.
    out["none"] = jsonNullableText({});
    out["offset"] = jsonNullable(Nullable<double>(2.0));
    out["count"] = jsonNullable(Nullable<std::int64_t>(3));
    out["flag"] = jsonNullable(Nullable<bool>());
    EXPECT_EQ(jsonToText(out), QString::fromUtf8(R"({"zeta":170.0,"alpha":170,"name":"墨帆","none":null,)"
                                                 R"("offset":2.0,"count":3,"flag":null})"));
    EXPECT_EQ(jsonToText(jsonTextList({"a", QString::fromUtf8("墨")})), QString::fromUtf8(R"(["a","墨"])"));
    // An empty list is written as [] and not as null.
    EXPECT_EQ(jsonToText(jsonTextList({})), "[]");
    EXPECT_EQ(jsonToText(jsonNullable(Nullable<QDateTime>(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC)))),
              R"("2024-05-01T08:00:00.000Z")");
    EXPECT_EQ(jsonToText(jsonNullable(Nullable<QDateTime>())), "null");

    // Goes through UTF-8 bytes and back, to show that order and number kinds survive the trip:
    // zeta is still a real afterwards.
    const auto parsed = parseJson(jsonToUtf8(out));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE((*parsed)["zeta"].is_number_float());
    // The printed form is not JSON: neither keys nor texts are quoted, so it cannot be parsed
    // back.
    EXPECT_EQ(toString(*parsed),
              QString::fromUtf8("{zeta: 170.0, alpha: 170, name: 墨帆, none: null, offset: 2.0, count: 3, flag: null}"));
    EXPECT_FALSE(parseJson(std::string_view("{not json")).has_value());
}

TEST(JsonRead, TextFormsTakeAnyValue)
{
    const Json obj = Json::parse(R"({"text":"墨帆","int":170,"real":1.0,"flag":false,"list":["a",null],"obj":{"k":2},
                                    "nothing":null})");
    EXPECT_EQ(readTextForm(obj, "text"), QString::fromUtf8("墨帆"));
    EXPECT_EQ(readTextForm(obj, "int"), "170");
    // The real keeps its .0, so the text still shows which kind of number the member held.
    EXPECT_EQ(readTextForm(obj, "real"), "1.0");
    EXPECT_EQ(readTextForm(obj, "flag"), "false");
    // Texts inside a list print without quotes, and a null element prints as null. A null member
    // itself reads as an empty text instead, as checked below.
    EXPECT_EQ(readTextForm(obj, "list"), "[a, null]");
    EXPECT_EQ(readTextForm(obj, "obj"), "{k: 2}");
    EXPECT_EQ(readTextForm(obj, "nothing"), "") << "null is no value";
    EXPECT_EQ(readTextForm(obj, "missing"), "");
    EXPECT_EQ(jsonTextForm(Json()), "null") << "a null element keeps its printed form";
    EXPECT_EQ(readNullableTextForm(obj, "int"), Nullable<QString>("170"));
    EXPECT_EQ(readNullableTextForm(obj, "text"), Nullable<QString>(QString::fromUtf8("墨帆")));
    // The nullable form keeps absent and null apart from an empty text, a difference that
    // readTextForm loses by giving "" for them.
    EXPECT_FALSE(readNullableTextForm(obj, "nothing"));
    EXPECT_FALSE(readNullableTextForm(obj, "missing"));
}

TEST(JsonRead, DateTimesAreIsoTexts)
{
    // The samples differ in how they state their zone: none, Z, or a short offset. The last
    // members cover an unreadable text, the hour 24, a number in place of a text, and null.
    const Json obj = Json::parse(R"({"local":"2024-05-01 08:00:00","utc":"2024-05-01T00:00:00.5Z","day":"2024-05-01",
                                    "offset":"2024-05-01T08:00+08","bad":"yesterday","late":"2024-05-01T24:00:00",
                                    "number":1714550400,"nothing":null})");
    const Nullable<QDateTime> local = optionalDateTime(obj, "local");
    ASSERT_TRUE(local.hasValue());
    // A text without a zone is local time, and a space is accepted in place of the T. The expected
    // value is built as local time too, so the check does not depend on the machine's zone.
    EXPECT_EQ(local->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(*local, QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::LocalTime));
    EXPECT_EQ(jsonDateTime(*local), "2024-05-01T08:00:00.000");

    const Nullable<QDateTime> utc = optionalDateTime(obj, "utc");
    ASSERT_TRUE(utc.hasValue());
    EXPECT_EQ(jsonDateTime(*utc), "2024-05-01T00:00:00.500Z");
    EXPECT_EQ(jsonDateTime(*optionalDateTime(obj, "offset")), "2024-05-01T08:00:00.000+08:00")
        << "an offset is kept, not turned into UTC";
    // 08:00 at +08 is 00:00 UTC. This == compares instants only, so it would pass even if the
    // offset were lost; the text check above is what proves the offset is kept.
    EXPECT_EQ(*optionalDateTime(obj, "offset"), QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(jsonDateTime(*optionalDateTime(obj, "day")), "2024-05-01T00:00:00.000");

    EXPECT_TRUE(optionalDateTime(obj, "nothing").isNull());
    EXPECT_TRUE(optionalDateTime(obj, "missing").isNull());
    // A member that is present but cannot be read throws, unlike an absent or null one. The number
    // fails because only texts are taken as date-times.
    for (const char* key : {"bad", "late", "number"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(optionalDateTime(obj, key), JsonReadError);
    }
}

} // namespace
} // namespace mofan
