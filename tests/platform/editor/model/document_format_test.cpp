/*
 * Checks reading and writing of the editor document format: JSON text becomes a Document of Node
 * blocks, and writing that Document gives JSON back. Where the result matters in detail it is
 * compared as a dump, which also shows member order and the form of numbers. Malformed input has
 * to end in DocumentFormatError, whichever part of the text it sits in. The text reader is also
 * held against readEditorDocument on the decoded Json value, for results, for errors and for
 * blocks that are copied or changed before their data is read.
 */
#include "platform/editor/model/editor_document.h"
#include "platform/editor/model/stored_form.h"
#include "records/json_parse.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace mofan;

namespace {

std::string roundTrip(const std::string& text)
{
    return writeEditorDocument(readEditorDocumentText(text)).dump();
}

} // namespace

TEST(EditorDocumentFormat, WritesWhatItReadsByteForByte)
{
    // Unknown keys in "data" and in text attributes, member order, nested
    // children, a stored text that is not minimal and a "delta" that is not a
    // list all survive unchanged.
    const std::vector<std::string> documents = {
        R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"a","attributes":{"bold":true}},{"insert":"b","attributes":{"bold":true}}]}}]}})",
        R"({"document":{"type":"page","children":[{"type":"heading","data":{"zeta":1,"level":2,"delta":[{"insert":"T","attributes":{"x_custom":{"b":1,"a":[1.0,2]},"bold":true}}],"alpha":"keep"}}]}})",
        R"({"document":{"type":"page","children":[{"type":"bulleted_list","children":[{"type":"paragraph","data":{"delta":[]}}],"data":{"delta":[{"insert":"x"}]}},{"type":"divider"},{"type":"mystery","data":{"delta":"not a list"}}]}})",
        R"({"document":{"type":"page","children":[{"type":"ai_assistant","data":{"title":"AI改文","inputText":"","resultText":"","isProcessing":false,"isCompleted":false,"hasError":false,"nodeScenario":"emptyDocument"}}]}})",
        R"({"document":{"type":"page","children":[{"type":"image","data":{"url":"https://x/y.png","align":"center","width":320.5,"height":170.0}}]}})",
    };
    for (const auto& document : documents)
        EXPECT_EQ(roundTrip(document), document);
}

TEST(EditorDocumentFormat, WriterOmitsEmptyPartsAndNulls)
{
    // Leaving out the null "align" empties "data", and then "data" is left out as well. An empty
    // "delta" list stays, since it tells a block with empty text from a block with no text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"document":{"type":"page","children":[{"type":"divider"}]}})",
         R"({"document":{"type":"page","children":[{"type":"divider"}]}})"},
        {R"({"document":{"type":"page","children":[{"children":[],"data":{},"type":"divider"}]}})",
         R"({"document":{"type":"page","children":[{"type":"divider"}]}})"},
        {R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"align":null}}]}})",
         R"({"document":{"type":"page","children":[{"type":"paragraph"}]}})"},
        {R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"align":null,"delta":[]}}]}})",
         R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}}]}})"},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(roundTrip(input), expected) << input;

    EXPECT_EQ(writeEditorDocument(blankEditorDocument(true)).dump(),
              R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}}]}})");
    EXPECT_EQ(writeEditorDocument(blankEditorDocument(false)).dump(), R"({"document":{"type":"page"}})");
}

TEST(EditorDocumentFormat, MalformedDocumentsFailToRead)
{
    // Absent and null are not the same: a block may lack "data" or "children", but neither may be
    // null. The last text breaks off halfway and has to give DocumentFormatError too, not an error
    // of the JSON parser.
    const std::vector<std::string> texts = {
        R"({"document":{"type":"page","children":[{"type":"paragraph","data":null}]}})",
        R"({"document":{"type":"page","children":[{"type":"paragraph","children":null}]}})",
        R"({"document":{"type":7}})",
        R"({"document":{"children":[]}})",
        R"({"document":{"type":"page","data":[1]}})",
        R"({"document":{"type":"page","children":{}}})",
        R"({"document":{"type":"page","children":["paragraph"]}})",
        R"({"document":[]})",
        R"({"doc":{"type":"page"}})",
        R"([])",
        R"({"document":)",
    };
    for (const auto& text : texts)
        EXPECT_THROW(readEditorDocumentText(text), DocumentFormatError) << text;
}

TEST(EditorDocumentFormat, HostileTextsGiveOnlyTheFormatError)
{
    // Each round opens an object and a list, so the blocks reach about 100,000 levels. The second
    // loop closes them all and keeps the JSON well formed, so that depth is the only thing wrong.
    // A reader that calls itself for each level could run out of stack here before it reports
    // anything.
    std::string deep;
    for (int i = 0; i < 50'000; ++i)
        deep += R"({"type":"p","children":[)";
    deep += R"({"type":"p"})";
    for (int i = 0; i < 50'000; ++i)
        deep += "]}";
    // 1e400 lies beyond the largest double, about 1.8e308. 4294967296 is 2 to the 32nd and would
    // become 0 if cut to 32 bits, so the range has to be checked before the count is narrowed. The
    // byte FF occurs nowhere in valid UTF-8.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"a number beyond a real", R"({"document":{"type":"page","data":{"width":1e400}}})"},
        {"blocks nested 50,000 deep", R"({"document":)" + deep + "}"},
        {"text counts that overflow",
         R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"retain":2147483647},{"retain":1}]}}]}})"},
        {"a count beyond an int",
         R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"delete":4294967296}]}}]}})"},
        {"a negative count",
         R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"retain":-1}]}}]}})"},
        {"not UTF-8", "{\"document\":{\"type\":\"\xFF\"}}"},
        {"not JSON", "\x00\x01"},
    };
    for (const auto& [name, text] : cases) {
        // The empty handler is the pass. The last handler turns any other exception into a named
        // failure, so that one bad case does not end the loop and hide those after it.
        try {
            readEditorDocumentText(text);
            ADD_FAILURE() << name << ": read";
        } catch (const DocumentFormatError&) {
        } catch (...) {
            ADD_FAILURE() << name << ": another error";
        }
    }
    // An integer beyond 64 bits is no error: it reads, and is written, as a real.
    EXPECT_EQ(roundTrip(R"({"document":{"type":"page","data":{"n":123456789012345678901234567890}}})"),
              R"({"document":{"type":"page","data":{"n":1.2345678901234568e+29}}})");
}

TEST(EditorDocumentFormat, NestingLimitHoldsInEveryPartOfTheText)
{
    // Arrays nested from `depth` (the arrays and objects around the first)
    // down to the deepest level taken, or one level further.
    const auto nested = [](int depth, bool oneTooDeep) {
        // With depth containers around it, the first list is level depth + 1 and the last is level
        // depth + levels, which is exactly kJsonMaxDepth. If the limit were 10, depth 4 would give
        // 6 lists, levels 5 to 10, or 7 lists for one too deep.
        const int levels = kJsonMaxDepth - depth + (oneTooDeep ? 1 : 0);
        return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']');
    };
    // Leaves three containers open: the file object, the page object and its list of children. A
    // value directly inside a block is thus at depth 4, counting the block.
    const std::string page = R"({"document":{"type":"page","children":[)";
    // {text before, depth of the nested value, text after}
    const std::vector<std::tuple<const char*, std::string, int, std::string>> places = {
        {"an unknown key of the file", R"({"other":)", 1, R"(,"document":{"type":"page"}})"},
        {"a \"document\" that a later one replaces", R"({"document":)", 1, R"(,"document":{"type":"page"}})"},
        {"an unknown key of a block", page + R"({"type":"p","x":)", 4, "}]}}"},
        {"a \"data\" that a later one replaces", page + R"({"type":"p","data":)", 4, R"(,"data":{}}]}})"},
        {"a \"children\" that a later one replaces", page + R"({"type":"p","children":)", 4, R"(,"children":[]}]}})"},
        {"a \"type\" that a later one replaces", page + R"({"type":)", 4, R"(,"type":"p"}]}})"},
        {"an attribute", page + R"({"type":"p","data":{"x":)", 5, "}}]}}"},
        {"a text attribute", page + R"({"type":"p","data":{"delta":[{"insert":"a","attributes":{"x":)", 8, "}}]}}]}}"},
    };
    for (const auto& [name, before, depth, after] : places) {
        EXPECT_NO_THROW(readEditorDocumentText(before + nested(depth, false) + after)) << name;
        try {
            readEditorDocumentText(before + nested(depth, true) + after);
            ADD_FAILURE() << name << ": read";
        } catch (const DocumentFormatError& error) {
            // The message is checked because a text can fail for its shape with the same exception
            // type.
            EXPECT_NE(std::string(error.what()).find("nested deeper"), std::string::npos) << name << ": " << error.what();
        }
    }
    // Where the shape is wrong too, the depth is told.
    const std::vector<std::pair<const char*, std::string>> misshapen = {
        {"a \"data\" that is a list", page + R"({"type":"p","data":)" + nested(4, true) + "}]}}"},
        {"\"children\" that are no list", R"({"document":{"type":"page","children":{"x":)" + nested(3, true) + "}}}"},
        {"a child that is no block", page + nested(3, true) + "]}}"},
        {"a \"document\" that is a list", R"({"document":)" + nested(1, true) + "}"},
    };
    for (const auto& [name, text] : misshapen) {
        try {
            readEditorDocumentText(text);
            ADD_FAILURE() << name << ": read";
        } catch (const DocumentFormatError& error) {
            EXPECT_NE(std::string(error.what()).find("nested deeper"), std::string::npos) << name << ": " << error.what();
        }
    }
    // Blocks nested to the limit: a block costs two levels.
    std::string blocks = R"({"document":)";
    // For a limit of 10 this is 4: the file object is level 1, four blocks with their lists are
    // levels 2 to 9, and the innermost block is level 10. The first of the four is the page
    // itself. The sum ends on the limit only when kJsonMaxDepth is even.
    const int deepestBlocks = (kJsonMaxDepth - 1) / 2; // the page is at depth 1
    for (int i = 0; i < deepestBlocks; ++i)
        blocks += R"({"type":"p","children":[)";
    const std::string closing = [&] {
        std::string text;
        for (int i = 0; i < deepestBlocks; ++i)
            text += "]}";
        return text + "}";
    }();
    EXPECT_NO_THROW(readEditorDocumentText(blocks + R"({"type":"p"})" + closing));
    // An empty list of children counts as a level too, and that one level is over the limit.
    EXPECT_THROW(readEditorDocumentText(blocks + R"({"type":"p","children":[]})" + closing), DocumentFormatError);
}

TEST(EditorDocumentFormat, TextAndValueReadingAgree)
{
    // Text is read straight into the blocks; a decoded Json value the slower
    // way. Both give the same document or the same error, repeated keys too.
    const auto outcome = [](auto read) {
        // read is a callable and not a finished Document, so that the reading takes place inside
        // this try. The message becomes part of the result, so two readers that fail must also
        // word the error alike.
        try {
            return writeEditorDocument(read()).dump();
        } catch (const DocumentFormatError& e) {
            return std::string("error: ") + e.what();
        }
    };
    // Repeated keys are a place where the two readers could part: a decoded object holds one value
    // for a key, while the text reader comes across each of them in turn. The wrong type is
    // therefore tried both before and after the right one, as with "document".
    const std::vector<std::string> texts = {
        R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":"a"}],"n":1.0}}]}})",
        R"({"document":{"type":"page","type":"other"}})",
        R"({"document":{"type":"page","data":null,"data":{"a":1}}})",
        R"({"document":{"type":"page","x":1,"x":null}})",
        R"({"document":{"type":"page","x":null,"y":null}})",
        R"({"document":1,"document":{"type":"page"}})",
        R"({"document":{"type":"page"},"document":1})",
        R"({"document":{"type":"page","children":[{"type":"p","children":[1]}]}})",
        R"({"document":{"type":"page","children":[{"type":"p","data":{"delta":[{"retain":-1}]}}]}})",
        R"({"document":{"type":"page","children":{"type":"p"}}})",
        R"({"document":{"type":"page","data":{"n":123456789012345678901234567890}}})",
    };
    for (const auto& text : texts) {
        EXPECT_EQ(outcome([&] { return readEditorDocumentText(text); }),
                  outcome([&] { return readEditorDocument(Json::parse(text)); }))
            << text;
    }
}

TEST(EditorDocumentFormat, TextReadingSkipsEntriesThatAreNoOperation)
{
    // Four of the eight entries remain. A count that is a string, a fraction or negative drops its
    // entry, and so does an entry that is no object. Where "insert" is no string, another usable
    // key decides, so the entry with "insert" 5 and "retain" 2 reads as a retain. Attributes that
    // are empty or no object count as none, and the text is kept.
    const Json stored = Json::parse(R"([
        {"insert":"a","attributes":{}},
        {"retain":"3"},
        {"retain":2.5},
        {"delete":-1},
        7,
        {"insert":5,"retain":2,"attributes":{"bold":true}},
        {"insert":5,"delete":1},
        {"insert":"😀","attributes":"bold"}])");
    const Delta delta = Delta::fromJson(stored);
    ASSERT_EQ(delta.operations().size(), 4u);
    EXPECT_EQ(delta.operations()[0], DeltaOperation::insert("a"));
    EXPECT_EQ(delta.operations()[1], DeltaOperation::retain(2, Json{{"bold", true}}));
    EXPECT_EQ(delta.operations()[2], DeltaOperation::delete_(1));
    EXPECT_EQ(delta.operations()[3], DeltaOperation::insert(QString::fromUtf8("😀")));
    EXPECT_EQ(delta.toJson().dump(), R"([{"insert":"a"},{"retain":2,"attributes":{"bold":true}},{"delete":1},{"insert":"😀"}])");

    // Only a list counts as text.
    const auto document = readEditorDocumentText(
        R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":{"insert":"x"}}},{"type":"paragraph","data":{"delta":[]}}]}})");
    EXPECT_FALSE(document.first()->hasDelta());
    EXPECT_TRUE(document.last()->hasDelta());
}

TEST(EditorDocumentFormat, EmptyDocuments)
{
    // Empty means no children, or a single paragraph whose text has no characters; an insert of ""
    // changes nothing. A space, a second empty paragraph or a block such as a divider already
    // makes the document count as filled.
    const std::vector<std::pair<std::string, bool>> cases = {
        {R"({"document":{"type":"page"}})", true},
        {R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}}]}})", true},
        {R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":""}]}}]}})", true},
        {R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[{"insert":" "}]}}]}})", false},
        {R"({"document":{"type":"page","children":[{"type":"image","data":{"url":""}}]}})", false},
        {R"({"document":{"type":"page","children":[{"type":"divider"}]}})", false},
        {R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}},{"type":"paragraph","data":{"delta":[]}}]}})", false},
    };
    for (const auto& [text, empty] : cases)
        EXPECT_EQ(isDocumentEmpty(readEditorDocumentText(text)), empty) << text;
}

TEST(EditorDocumentFormat, RunTimeParts)
{
    const std::string text = R"({"document":{"type":"page","children":[{"type":"paragraph","data":{"delta":[]}},{"type":"paragraph","children":[{"type":"divider"}],"data":{"delta":[]}}]}})";
    auto first = readEditorDocumentText(text);
    auto second = readEditorDocumentText(text);

    // Ids: six characters of the alphabet, new on every read.
    const QString alphabet = QStringLiteral("ModuleSymbhasOwnPr-0123456789ABCDEFGHNRVfgctiUvz_KqYTJkLxpZXIjQW");
    std::set<QString> ids;
    for (const auto* document : {&first, &second}) {
        for (const Node* node = &document->root(); node; node = node->nextInDocumentOrder()) {
            ASSERT_EQ(node->id().size(), 6);
            for (const QChar c : node->id())
                EXPECT_TRUE(alphabet.contains(c));
            ids.insert(node->id());
        }
    }
    // Page, two paragraphs and a divider make 4 nodes, read twice: 8 ids, none shared between the
    // two documents.
    EXPECT_EQ(ids.size(), 8u);

    // Parent links and paths.
    Node* nested = first.nodeAtPath({1, 0});
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->type(), QStringLiteral("divider"));
    // Compares addresses: the path has to lead to the very node the child calls its parent, not to
    // an equal one.
    EXPECT_EQ(nested->parent(), first.nodeAtPath({1}));
    EXPECT_EQ(nested->path(), (Path{1, 0}));
    // An empty path is the root, and {1, 1} goes one past the only child and gives null.
    EXPECT_EQ(first.nodeAtPath({}), &first.root());
    EXPECT_EQ(first.nodeAtPath({1, 1}), nullptr);

    // Extra information travels with copies and is never written.
    first.first()->extraInfo()[QStringLiteral("imagePlaceholderKey")] = QStringLiteral("view-key");
    // The copy takes the whole subtree and the extra information along but gives its nodes new
    // ids.
    auto copy = first.root().copy();
    EXPECT_EQ(copy->firstChild()->extraInfo().value(QStringLiteral("imagePlaceholderKey")).toString(),
              QStringLiteral("view-key"));
    EXPECT_NE(copy->firstChild()->id(), first.first()->id());
    EXPECT_EQ(writeEditorDocument(first).dump(), text);
    // Moves the copy into the Document, so this has to be the last use of copy.
    EXPECT_EQ(Document(std::move(copy)).toJson().dump(), text);
}

TEST(EditorDocumentFormat, BuiltNodesKeepTheirAttributeOrder)
{
    // The keys are in no alphabetical order, so a map that sorts would show up in the dump. The
    // empty "prompt" and the false value are written too; neither is treated as missing the way
    // null is.
    Json attributes = Json::object();
    attributes["title"] = "AI生图";
    attributes["prompt"] = "";
    attributes["engineType"] = "stepfun";
    attributes["resolution"] = "square_512";
    attributes["useSuperResolution"] = false;
    attributes["status"] = "idle";
    Document document;
    document.root().appendChild(Node::create(QStringLiteral("ai_image_generator"), attributes));
    EXPECT_EQ(writeEditorDocument(document).dump(),
              R"({"document":{"type":"page","children":[{"type":"ai_image_generator","data":{"title":"AI生图","prompt":"","engineType":"stepfun","resolution":"square_512","useSuperResolution":false,"status":"idle"}}]}})");
}

TEST(EditorDocumentFormat, BlocksReadFromTextGiveWhatDecodedValuesGive)
{
    // Read from text, a block keeps its data in the parsed text until it is
    // first read; every way of reading it must give what a block read from
    // the decoded value gives, first read in any order.
    const std::string text = R"({"document":{"type":"page","children":[)"
        R"({"type":"paragraph","data":{"delta":[{"insert":"Plain text longer than fifteen bytes"},{"insert":"b","attributes":{"bold":true,"color":"0xFF00FF00"}},{"insert":"中文和表情😀\n\"quoted\"\\"},{"retain":3,"attributes":{"italic":true}},{"delete":2},{"retain":"3"},7,{"insert":"x","attributes":{}}],"align":"center"}},)"
        R"({"type":"heading","data":{"level":2,"n":-5,"big":18446744073709551615,"real":1.0,"zero":-0.0,"e":2.5e-8,"flag":false,"none":null,"list":[1,[2,{"a":[]}],{}],"obj":{"k":{"k":"v"}},"level":3,"delta":[{"insert":"H","insert":"heading"}]}},)"
        R"({"type":"bulleted_list","data":{"delta":{"insert":"not a list"},"bgColor":"them_color_tint2"},"children":[{"type":"paragraph","data":{"delta":[]}},{"type":"divider","data":{}}]},)"
        R"({"type":"image","data":{"url":"https://example.com/a.png","width":320.5}},)"
        R"({"type":"paragraph","data":{"delta":[{"insert":"a","attributes":{"href":"https://example.com","href":"https://example.org"}}]}}]}})";
    // Has to stay unchanged to the end, since expected holds plain pointers into it and the last
    // check compares with it.
    const Document decoded = readEditorDocument(Json::parse(text));
    const auto nodes = [](const Document& document) {
        std::vector<const Node*> all;
        for (const Node* node = &document.root(); node; node = node->nextInDocumentOrder())
            all.push_back(node);
        return all;
    };
    const auto expected = nodes(decoded);

    // Text first, attributes first, one attribute first, a copy first.
    const std::vector<std::pair<const char*, std::function<void(const Node&, const Node&)>>> orders = {
        {"text first", [](const Node& read, const Node& value) {
             // A failed ASSERT leaves only this lambda, which keeps delta() from being
             // dereferenced where just one of the two blocks has text; the next node is still
             // checked.
             ASSERT_EQ(read.hasDelta(), value.hasDelta());
             if (read.hasDelta()) {
                 EXPECT_EQ(*read.delta(), *value.delta());
             }
             EXPECT_EQ(read.attributes().dump(), value.attributes().dump());
         }},
        {"attributes first", [](const Node& read, const Node& value) {
             EXPECT_EQ(read.attributes().dump(), value.attributes().dump());
             EXPECT_EQ(read.attributes(), value.attributes());
             EXPECT_EQ(read.plainText(), value.plainText());
         }},
        {"one attribute first", [](const Node& read, const Node& value) {
             // "level" occurs twice in the heading, "zero" is -0.0 and "missing" is in no block,
             // so a single lookup has to agree on repeated keys, on the form of numbers and on
             // absent keys.
             for (const char* key : {"level", "delta", "zero", "missing"})
                 EXPECT_EQ(read.attribute(key).dump(), value.attribute(key).dump()) << key;
             EXPECT_EQ(read.toJson().dump(), value.toJson().dump());
         }},
        {"a copy first", [](const Node& read, const Node& value) {
             // The copy is taken before anything in the block is read. Afterwards the original is
             // compared as well, since using the copy must not disturb it.
             const auto copy = read.copy();
             EXPECT_TRUE(writesSameJson(*copy, value));
             EXPECT_EQ(copy->toJson().dump(), value.toJson().dump());
             EXPECT_EQ(read.toJson().dump(), value.toJson().dump());
         }},
    };
    for (const auto& [name, check] : orders) {
        // Each order needs a fresh document: blocks already read by an earlier order would no
        // longer test a first read.
        const Document read = readEditorDocumentText(text);
        const auto got = nodes(read);
        ASSERT_EQ(got.size(), expected.size()) << name;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The checks run the same lines for every node, so a failure needs this trace to tell
            // which order and node it belongs to.
            SCOPED_TRACE(std::string(name) + ", node " + std::to_string(i));
            check(*got[i], *expected[i]);
        }
        EXPECT_TRUE(writesSameJson(read, decoded)) << name;
    }

    // Changes to a block not read yet, and to a copy of one: the copy and
    // the original go their own ways.
    Document read = readEditorDocumentText(text);
    // This twin from the decoded value gets the same changes as read, one for one, so that the two
    // dumps at the end must match.
    Document value = readEditorDocument(Json::parse(text));
    const auto copy = read.first()->copy();
    EXPECT_TRUE(writesSameJson(*read.first(), *copy));
    read.first()->setAttribute("align", "left");
    EXPECT_FALSE(writesSameJson(*read.first(), *copy));
    value.first()->setAttribute("align", "left");
    // In the heading "none" was null and "flag" was false; the update gives the first a value and
    // the second null, and a null entry is left out when written.
    read.nodeAtPath({1})->updateAttributes(Json{{"none", 1}, {"flag", nullptr}});
    value.nodeAtPath({1})->updateAttributes(Json{{"none", 1}, {"flag", nullptr}});
    // The image stores "url" before "width", so this really swaps them.
    read.nodeAtPath({3})->reorderAttributes({"width", "url"});
    value.nodeAtPath({3})->reorderAttributes({"width", "url"});
    read.last()->setDelta(Delta({DeltaOperation::insert(QStringLiteral("new"))}));
    value.last()->setDelta(Delta({DeltaOperation::insert(QStringLiteral("new"))}));
    read.nodeAtPath({2})->appendToAttributeText("bgColor", "x");
    value.nodeAtPath({2})->appendToAttributeText("bgColor", "x");
    read.nodeAtPath({3})->truncateAttributeText("url", 8);
    value.nodeAtPath({3})->truncateAttributeText("url", 8);
    // This paragraph had an empty "delta" and nothing else, so with it gone the block has neither
    // text nor "data" to write.
    read.nodeAtPath({2, 0})->removeAttribute("delta");
    value.nodeAtPath({2, 0})->removeAttribute("delta");
    EXPECT_FALSE(read.nodeAtPath({2, 0})->hasDelta());
    EXPECT_EQ(writeEditorDocument(read).dump(), writeEditorDocument(value).dump());
    // The original now has "left"; the copy keeps "center" and still equals the block as decoded.
    EXPECT_EQ(copy->attribute("align"), "center");
    EXPECT_EQ(copy->toJson().dump(), decoded.first()->toJson().dump());
}
