/*
 * Checks the Delta list of insert, retain and delete operations: how it merges while it is built,
 * how changes compose with a text and are undone by their inverse, and how counts behave at the
 * limits of int. Many results are compared as the JSON text that dump gives, since == accepts
 * attributes in another order. Offsets and lengths count UTF-16 units, so an emoji takes two.
 */
#include "platform/editor/model/delta.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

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
    // A plain y moves ahead of the delete and joins x to xy, but in the last case a bold y stays
    // behind the delete. An empty insert between two others leaves no trace, and the bold retain
    // of 3 does not take in the plain retain after it.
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
    // The base length counts what a change uses up of the text beneath it, 3 kept and 2 deleted;
    // inserted text is new and adds nothing.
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
    // The text has 5 bold and 6 plain units. Keeping 4 and deleting 3 takes out "o", the space and
    // "w", so the cut spans both runs. In the format case "Hel" loses bold and gains italic, while
    // "lo" and the space end up alike in bold and merge into one run.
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
    // invert needs the text from before the change, because a delete holds only a count and a
    // format only the new values; the removed letters and the old attributes have to come from
    // that text.
    for (const auto& c : cases) {
        const Delta after = text.compose(c.change);
        EXPECT_EQ(dump(after), c.expected) << c.name;
        // The inverse brings the text back.
        EXPECT_EQ(after.compose(c.change.invert(text)), text) << c.name;
    }
    // Changes compose with changes: first then second equals the composition.
    const Delta first = Delta().retain(2).insert("ab");
    // After first the text begins "Heabllo". second keeps H, deletes the old e together with the
    // new a, and makes the new b bold, so the composition has to cancel half of an insert and
    // format the rest.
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

TEST(EditorDelta, CountsNeverOverflow)
{
    // Read leniently, an operation past the longest text is dropped.
    const Delta read = Delta::fromJson(Json::parse(R"([{"retain":2147483647},{"retain":1},{"delete":-1}])"));
    // The first retain already fills INT_MAX, so the retain of 1 has no room; the delete goes
    // because its count is negative.
    EXPECT_EQ(read.length(), INT_MAX);
    EXPECT_EQ(dump(read), R"([{"retain":2147483647}])");

    // Built, counts merge only while their sum fits, and lengths stop at INT_MAX.
    const Delta built = Delta().retain(INT_MAX).retain(1).delete_(INT_MAX).delete_(2);
    // Unlike fromJson, the builder drops nothing here: 2147483647 + 1 would not fit an int, so the
    // second count stays an operation of its own.
    EXPECT_EQ(dump(built), R"([{"retain":2147483647},{"retain":1},{"delete":2147483647},{"delete":2}])");
    EXPECT_EQ(built.length(), INT_MAX);
    EXPECT_EQ(built.baseLength(), INT_MAX);
    const Delta composed = Delta().retain(INT_MAX).compose(Delta().retain(INT_MAX - 1).retain(1, bold));
    EXPECT_EQ(dump(composed), R"([{"retain":2147483646},{"retain":1,"attributes":{"bold":true}}])");

    // Offsets before the start count as the start.
    const Delta text = Delta().insert("ab");
    EXPECT_EQ(text.slice(INT_MIN), text);
    EXPECT_EQ(text.slice(-5, 1), Delta().insert("a"));
    // The end counts as 0, which lies before the start at 1, so the slice is empty.
    EXPECT_EQ(text.slice(1, INT_MIN), Delta());
    EXPECT_EQ(text.compose(Delta().retain(-3).insert("x")), Delta().insert("xab"));
}

TEST(EditorDelta, CountProblemsOfStoredTexts)
{
    // The first list is exactly at the limit, 1 + 3 + 2147483643 = 2147483647; the last is one
    // over, 2 + 2147483646. Inserted text counts towards the total by its length.
    const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
        {R"([{"insert":"a"},{"retain":3,"attributes":{"bold":true}},{"delete":2147483643}])", std::nullopt},
        {R"([{"retain":"3"},{"delete":1.5},"x",{"other":1}])", std::nullopt}, // no operations: skipped
        {R"("not a list")", std::nullopt},
        {R"([{"retain":2147483648}])", R"(a text operation's "retain" count 2147483648 is out of range)"},
        {R"([{"delete":-1}])", R"(a text operation's "delete" count -1 is out of range)"},
        {R"([{"retain":2147483647},{"retain":1}])", "a text longer than 2147483647 units"},
        {R"([{"insert":"ab"},{"delete":2147483646}])", "a text longer than 2147483647 units"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Delta::countProblem(Json::parse(text)), expected) << text;
}

TEST(EditorDelta, NoChangeSplitsACharacterOfTwoUnits)
{
    // "a😀b": the emoji is the units 1 and 2; offset 2 falls between its halves
    // and counts as 3, the offset after it.
    const Delta text = Delta().insert(QString::fromUtf8("a😀b"));
    struct Case {
        const char* name;
        Delta change;
        std::string expected;
    };
    // Both ends of a range move alike. [1, 2) becomes [1, 3) and takes in the whole emoji, while
    // [2, 3) becomes the empty [3, 3), so its delete removes nothing and the replacement only
    // inserts x at 3.
    const std::vector<Case> cases = {
        {"format [0, 2)", Delta().retain(2, bold), R"([{"insert":"a😀","attributes":{"bold":true}},{"insert":"b"}])"},
        {"format [2, 4)", Delta().retain(2).retain(2, bold), R"([{"insert":"a😀"},{"insert":"b","attributes":{"bold":true}}])"},
        {"format [1, 2)", Delta().retain(1).retain(1, bold), R"([{"insert":"a"},{"insert":"😀","attributes":{"bold":true}},{"insert":"b"}])"},
        {"delete [1, 2)", Delta().retain(1).delete_(1), R"([{"insert":"ab"}])"},
        {"delete [2, 3)", Delta().retain(2).delete_(1), R"([{"insert":"a😀b"}])"},
        {"insert at 2", Delta().retain(2).insert("x"), R"([{"insert":"a😀xb"}])"},
        {"replace [2, 3)", Delta().retain(2).delete_(1).insert("x", bold), R"([{"insert":"a😀"},{"insert":"x","attributes":{"bold":true}},{"insert":"b"}])"},
    };
    for (const auto& c : cases) {
        const Delta after = text.compose(c.change);
        EXPECT_EQ(dump(after), c.expected) << c.name;
        // The inverse must move offsets in the same way as compose did: for delete [1, 2) it has
        // to put back both units, not one.
        EXPECT_EQ(after.compose(c.change.invert(text)), text) << c.name;
    }
    EXPECT_EQ(text.slice(0, 2).toPlainText(), QString::fromUtf8("a😀"));
    EXPECT_EQ(text.slice(2).toPlainText(), QString::fromUtf8("b"));

    // A lone half that reached a text anyway is written as U+FFFD, never "?".
    const Delta broken = Delta().insert(QString(QChar(0xD83D)) + QStringLiteral("b") + QChar(0xDE00));
    // EF BF BD is U+FFFD in UTF-8. The literal is split before b because b is a hex digit and
    // would otherwise be read as part of the escape before it.
    EXPECT_EQ(dump(broken), "[{\"insert\":\"\xEF\xBF\xBD" "b\xEF\xBF\xBD\"}]");
}
