// Writing a document's text without building its JSON value: the text must be
// the one the value dumps to, also after any change to a block that has been
// written before.
#include "platform/editor/model/document.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/model/node.h"
#include "records/json.h"

#include <gtest/gtest.h>

#include <string>

using namespace mofan;

namespace {

// The reference the writer is held to: builds the full JSON value and dumps it on one line,
// keeping non-ASCII characters as they are. The replace handler puts U+FFFD where bytes are not
// valid UTF-8; the default handler would throw, and the "bad" attribute step below could not be
// compared.
std::string dumpedText(const Document& document)
{
    return document.toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Raw pieces that join into one text, so backslash escapes reach the JSON parser untouched. The
// numbers cover forms that are easy to lose: 1.0 and -0.0 must stay floating point,
// 18446744073709551615 fits only an unsigned 64-bit integer and -9223372036854775808 is the
// smallest signed one. Children 0 to 3 are the paragraph, the heading, the list and the table.
const char* const kWriterPage =
    R"({"document":{"type":"page","data":{"title":"页"},"children":[)"
    R"({"type":"paragraph","data":{"delta":[{"insert":"a\"b\\c\n\t\u0001 😀 中文"},)"
    R"({"insert":"bold","attributes":{"bold":true,"font_color":"0xff00ff00"}}]}},)"
    R"({"type":"heading","data":{"level":2,"delta":[{"insert":"H"}],"n":1.0,"z":-0.0,"big":18446744073709551615,)"
    R"("neg":-9223372036854775808,"f":0.1,"e":1e300,"arr":[],"obj":{}}},)"
    R"({"type":"bulleted_list","children":[{"type":"paragraph"},{"type":"paragraph","data":{}}]},)"
    R"({"type":"table","data":{"colsLen":1,"rowsLen":1},"children":[{"type":"table/cell","data":{"colPosition":0,)"
    R"("rowPosition":0},"children":[{"type":"paragraph","data":{"delta":[{"insert":"cell"}]}}]}]}]}})";

} // namespace

TEST(DocumentTextWriterTest, WritesTheTextTheValueDumpsTo)
{
    const Document read = Document::fromJsonText(kWriterPage);
    EXPECT_EQ(read.toJsonText(), dumpedText(read));
    // Once more, from the kept parts.
    EXPECT_EQ(read.toJsonText(), dumpedText(read));
    EXPECT_EQ(writeEditorDocumentText(read), dumpedText(read));

    // The same page read through a parsed value instead of from text; both ways in must lead to
    // the same written text.
    const Document built = Document::fromJson(Json::parse(kWriterPage));
    EXPECT_EQ(built.toJsonText(), dumpedText(built));
    EXPECT_EQ(built.toJsonText(), read.toJsonText());

    const Document blank = blankEditorDocument(true);
    EXPECT_EQ(blank.toJsonText(), dumpedText(blank));
}

TEST(DocumentTextWriterTest, FollowsEveryChangeOfAWrittenBlock)
{
    Document document = Document::fromJsonText(kWriterPage);
    Node& root = document.root();
    // Every call also writes the document, so the change that follows hits blocks written before.
    // A part kept from the earlier writing and not dropped by the change would show up as a
    // difference at that step.
    const auto check = [&document](const char* step) {
        EXPECT_EQ(document.toJsonText(), dumpedText(document)) << step;
    };
    check("first");
    root.childAt(0)->setDelta(Delta().insert(QStringLiteral("new text")));
    check("setDelta");
    root.childAt(1)->setAttribute("level", 3);
    check("setAttribute");
    root.childAt(1)->removeAttribute("n");
    check("removeAttribute");
    root.childAt(1)->updateAttributes(Json{{"z", nullptr}, {"added", "x"}});
    check("updateAttributes");
    root.childAt(1)->setAttribute("text", "abc");
    check("setAttribute text");
    root.childAt(1)->appendToAttributeText("text", "def");
    check("appendToAttributeText");
    root.childAt(1)->truncateAttributeText("text", 2);
    check("truncateAttributeText");
    root.childAt(1)->reorderAttributes({"text", "level"});
    check("reorderAttributes");
    root.childAt(2)->setAttributes(Json{{"checked", true}, {"gone", nullptr}});
    check("setAttributes");
    root.childAt(2)->appendChild(Node::paragraph(Delta().insert(QStringLiteral("child"))));
    check("appendChild");
    // This shifts the old children up by one: the list moves from 2 to 3 and is the one taken out
    // next, and childAt(1) is then the original paragraph.
    root.insertChild(0, Node::paragraph());
    check("insertChild");
    root.takeChild(3);
    check("takeChild");
    root.childAt(1)->setAttribute("bad", std::string("\xff\xfe ok"));
    check("invalid UTF-8");
    root.setAttribute("title", "新");
    check("page attribute");
}

TEST(DocumentTextWriterTest, WritingLeavesUnreadBlocksUnread)
{
    const Document document = Document::fromJsonText(kWriterPage);
    const Node& block = *document.root().childAt(1);
    const auto copy = block.copy();
    // The starting condition: without shared attributes before the writing, the same check after
    // it would prove nothing.
    ASSERT_TRUE(block.sharesStoredAttributes(*copy));
    (void)document.toJsonText();
    EXPECT_TRUE(block.sharesStoredAttributes(*copy));
    EXPECT_EQ(block.attribute("level"), Json(2));
}
