#include "platform/editor/model/delta.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

const Json bold = Json{{"bold", true}};
const Json italic = Json{{"italic", true}};

std::string dump(const Delta& delta)
{
    return delta.toJson().dump();
}

} // namespace

TEST(EditorDelta, AppendingKeepsTheListMinimal)
{
    struct Case {
        std::vector<DeltaOperation> ops;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{DeltaOperation::insert("a", bold), DeltaOperation::insert("b", bold)},
         R"([{"insert":"ab","attributes":{"bold":true}}])"},
        // Attribute maps compare regardless of member order; an empty map is none.
        {{DeltaOperation::insert("a", Json::parse(R"({"bold":true,"italic":true})")),
          DeltaOperation::insert("b", Json::parse(R"({"italic":true,"bold":true})")),
          DeltaOperation::insert("c", Json::object()), DeltaOperation::insert("d")},
         R"([{"insert":"ab","attributes":{"bold":true,"italic":true}},{"insert":"cd"}])"},
        {{DeltaOperation::insert(""), DeltaOperation::retain(0), DeltaOperation::delete_(0)}, "[]"},
        {{DeltaOperation::insert("a", bold), DeltaOperation::insert(""), DeltaOperation::insert("b")},
         R"([{"insert":"a","attributes":{"bold":true}},{"insert":"b"}])"},
        {{DeltaOperation::delete_(1), DeltaOperation::delete_(2)}, R"([{"delete":3}])"},
        {{DeltaOperation::retain(1, bold), DeltaOperation::retain(2, bold), DeltaOperation::retain(1)},
         R"([{"retain":3,"attributes":{"bold":true}},{"retain":1}])"},
        // An insert without attributes goes before a delete (and joins the insert before it).
        {{DeltaOperation::retain(1), DeltaOperation::insert("x"), DeltaOperation::delete_(2), DeltaOperation::insert("y")},
         R"([{"retain":1},{"insert":"xy"},{"delete":2}])"},
        {{DeltaOperation::delete_(2), DeltaOperation::insert("y", bold)},
         R"([{"delete":2},{"insert":"y","attributes":{"bold":true}}])"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dump(Delta(c.ops)), c.expected);
}

TEST(EditorDelta, LengthAndTextCountUtf16)
{
    Delta delta;
    delta.insert(QString::fromUtf8("a😀")).insert(QString::fromUtf8("中"), bold);
    EXPECT_EQ(delta.length(), 4);
    EXPECT_EQ(delta.toPlainText(), QString::fromUtf8("a😀中"));
    EXPECT_EQ(delta.slice(1, 3).toPlainText(), QString::fromUtf8("😀"));
    EXPECT_EQ(dump(delta.slice(3)), R"([{"insert":"中","attributes":{"bold":true}}])");
    EXPECT_EQ(Delta().retain(3).delete_(2).insert("abc").baseLength(), 5);
}

TEST(EditorDelta, ComposeAppliesChanges)
{
    const Delta text = Delta().insert("Hello", bold).insert(" world");
    struct Case {
        const char* name;
        Delta change;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"insert inside a run takes no attributes of it", Delta().retain(2).insert("X"),
         R"([{"insert":"He","attributes":{"bold":true}},{"insert":"X"},{"insert":"llo","attributes":{"bold":true}},{"insert":" world"}])"},
        {"delete across runs", Delta().retain(4).delete_(3), R"([{"insert":"Hell","attributes":{"bold":true}},{"insert":"orld"}])"},
        {"format adds and null removes", Delta().retain(3, Json::parse(R"({"bold":null,"italic":true})")).retain(3, bold),
         R"([{"insert":"Hel","attributes":{"italic":true}},{"insert":"lo ","attributes":{"bold":true}},{"insert":"world"}])"},
        {"replace", Delta().delete_(5).insert("Bye"), R"([{"insert":"Bye world"}])"},
        {"append at the end", Delta().retain(11).insert("!", italic),
         R"([{"insert":"Hello","attributes":{"bold":true}},{"insert":" world"},{"insert":"!","attributes":{"italic":true}}])"},
    };
    for (const auto& c : cases) {
        const Delta after = text.compose(c.change);
        EXPECT_EQ(dump(after), c.expected) << c.name;
        // The inverse brings the text back.
        EXPECT_EQ(after.compose(c.change.invert(text)), text) << c.name;
    }
    // Changes compose with changes: first then second equals the composition.
    const Delta first = Delta().retain(2).insert("ab");
    const Delta second = Delta().retain(1).delete_(2).retain(1, bold);
    EXPECT_EQ(text.compose(first).compose(second), text.compose(first.compose(second)));
}

TEST(EditorDelta, EqualityIgnoresAttributeOrderOnly)
{
    EXPECT_EQ(Delta().insert("a", Json::parse(R"({"bold":true,"font_size":12})")),
              Delta().insert("a", Json::parse(R"({"font_size":12.0,"bold":true})")));
    EXPECT_NE(Delta().insert("a", bold), Delta().insert("a"));
    EXPECT_NE(Delta().insert("a", bold), Delta().insert("a", Json{{"bold", false}}));
    EXPECT_NE(Delta().retain(1), Delta().delete_(1));
}
