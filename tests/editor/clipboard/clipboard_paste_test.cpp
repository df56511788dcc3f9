/*
 * Checks what pasting does to a document when the content is handed over directly: lines of text,
 * a web address as a link, the app's own JSON, ready-made blocks and a picture's URL. The table
 * tests build a fresh editor for each case from block JSON and a selection, call a paste function
 * and compare what the editor then holds. Blocks are compared as serialized text, so the order of
 * fields in the expected JSON counts. Refused pastes must leave the document as it was, and
 * unreadable input must also log one message.
 */
#include "editor/clipboard/clipboard_paste.h"

#include "platform/editor/state/editor_state.h"
#include "support/console_capture.h"
#include "support/editor_fixtures.h"
#include "support/images.h"

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// The address goes into the JSON unescaped, so a quote or backslash in it would break the expected
// text.
std::string linkedJson(const std::string& text, const std::string& href)
{
    return insertJson(text, R"({"href":")" + href + "\"}");
}

// Keeps the field order url, width, align, because the result is compared as a string and not as
// parsed JSON.
std::string pastedImageJson(const std::string& url, int width)
{
    return R"({"type":"image","data":{"url":")" + url + R"(","width":)" + std::to_string(width)
        + R"(,"align":"center"}})";
}

} // namespace

// The first line joins the text before the caret and the last line takes the text after it. With
// "abcd" and the caret at 2, "one" gives "abone", "two" stands alone and "three" gives "threecd",
// with the caret at 5, right after the pasted part. A selected range is removed before this split,
// so "abXYcd" becomes "ab1" and "2cd".
TEST(PastePlainTextLines, PastesAsAUserExpects)
{
    struct Case {
        const char* what;
        std::string blocks;
        Selection selection;
        QString text;
        std::string expected;
        Selection after;
    };
    const std::vector<Case> cases = {
        {"three lines split the paragraph at the caret", paragraphJson("abcd"), caretAt({0}, 2), "one\ntwo\nthree",
         paragraphJson("abone") + "," + paragraphJson("two") + "," + paragraphJson("threecd"), caretAt({2}, 5)},
        {"a web address over a selected word links the word", paragraphJson("see here now"),
         Selection::single({0}, 4, 8), "https://a.example/x",
         paragraphBlockJson(insertJson("see ") + "," + linkedJson("here", "https://a.example/x") + "," + insertJson(" now")),
         Selection::single({0}, 4, 8)},
        {"a web address at a caret in an empty paragraph links to itself", paragraphJson(""), caretAt({0}, 0),
         "https://a.example/x", paragraphBlockJson(linkedJson("https://a.example/x", "https://a.example/x")),
         caretAt({0}, 19)},
        {"carriage returns and trailing blanks go", paragraphJson(""), caretAt({0}, 0), "a \r\nb\r\n",
         paragraphJson("a") + "," + paragraphJson("b") + "," + paragraphJson(""), caretAt({2}, 0)},
        {"a line with an address among text links whole", paragraphJson("x"), caretAt({0}, 1), "go www.b.cn\nsee http://b.cn/p ok",
         paragraphJson("xgo www.b.cn") + ","
             + paragraphBlockJson(linkedJson("see http://b.cn/p ok", "see http://b.cn/p ok")),
         caretAt({1}, 20)},
        {"one line joins the caret's text", paragraphJson("ad"), caretAt({0}, 1), "bc", paragraphJson("abcd"),
         caretAt({0}, 3)},
        {"a selected range goes first", paragraphJson("abXYcd"), Selection::single({0}, 2, 4), "1\n2",
         paragraphJson("ab1") + "," + paragraphJson("2cd"), caretAt({1}, 1)},
    };
    for (const Case& c : cases) {
        auto state = editorWith(c.blocks, c.selection);
        pastePlainTextLines(*state, c.text);
        EXPECT_EQ(blocksOf(*state), c.expected) << c.what;
        EXPECT_EQ(state->selection(), c.after) << c.what;
    }
}

// A link needs a selection inside one block, so the caret and the range from block 0 to block 1
// are refused. The address may stand among other words, but ftp, an upper-case scheme and a host
// without a dot don't count as a web address here.
TEST(PasteTextAsLink, OnlyForARangeInOneBlockAndAWebAddress)
{
    struct Case {
        Selection selection;
        QString text;
        bool linked;
    };
    const std::vector<Case> cases = {
        {Selection::single({0}, 0, 2), "https://a.example/x", true},
        {Selection::single({0}, 0, 2), "http://www.b.cn", true},
        {Selection::single({0}, 0, 2), "see https://a.example too", true},
        {Selection::single({0}, 0, 2), "ftp://a.example/x", false},
        {Selection::single({0}, 0, 2), "HTTPS://A.EXAMPLE", false},
        {Selection::single({0}, 0, 2), "https://localhost", false},
        {caretAt({0}, 1), "https://a.example/x", false},
        {Selection{{{0}, 1}, {{1}, 1}}, "https://a.example/x", false},
    };
    for (const Case& c : cases) {
        auto state = editorWith(paragraphJson("abc") + "," + paragraphJson("def"), c.selection);
        const std::string before = blocksOf(*state);
        EXPECT_EQ(pasteTextAsLink(*state, c.text), c.linked) << c.text.toStdString();
        // The return value has to agree with the document: true comes with a change, and false
        // leaves the blocks untouched, so that a caller can go on to another way of pasting.
        EXPECT_EQ(blocksOf(*state) != before, c.linked) << c.text.toStdString();
    }
}

// The code block takes the place of the empty paragraph and keeps its language. The caret goes
// behind the six characters of "x := 1".
TEST(PasteInAppJson, PastesTheBlocksOfThePage)
{
    const QString json = QString::fromStdString(R"({"document":{"type":"page","children":[)"
                                                + blockJson("code", insertJson("x := 1"), R"(,"language":"go")")
                                                + "]}}");
    auto state = editorWith(paragraphJson(""), caretAt({0}, 0));
    EXPECT_TRUE(pasteInAppJson(*state, json));
    EXPECT_EQ(blocksOf(*state), blockJson("code", insertJson("x := 1"), R"(,"language":"go")"));
    EXPECT_EQ(state->selection(), caretAt({0}, 6));
}

// Both kinds of input give false, but they differ in the log: an empty page is silent, while
// unreadable JSON is reported together with the text that was refused. The three bad inputs are
// broken syntax, an array instead of an object, and a document that is a number.
TEST(PasteInAppJson, APageWithoutBlocksOrUnreadableJsonPastesNothing)
{
    auto state = editorWith(paragraphJson("ab"), caretAt({0}, 1));
    ConsoleCapture console;
    EXPECT_FALSE(pasteInAppJson(*state, R"({"document":{"type":"page","children":[]}})"));
    EXPECT_TRUE(console.texts().isEmpty()) << "an empty page is no failure";
    for (const QString& bad : {QStringLiteral("{not json"), QStringLiteral("[1]"), QStringLiteral(R"({"document":3})")}) {
        // Without clearing, messages of earlier inputs would add up and the count of one would
        // fail from the second input on.
        console.clear();
        EXPECT_FALSE(pasteInAppJson(*state, bad));
        // Stops the test when nothing was logged, since front() on an empty list is undefined.
        ASSERT_EQ(console.texts().size(), 1) << bad.toStdString();
        EXPECT_TRUE(console.texts().front().contains("Failed to paste in app json: " + bad + ", error: "))
            << console.texts().front().toStdString();
    }
    // The same editor went through all four pastes, so this one check covers them together.
    EXPECT_EQ(blocksOf(*state), paragraphJson("ab"));
}

// An image, table or divider has no text to merge with what stays beside it, so the paste is
// refused when text would remain on either side.
TEST(PasteInAppJson, ABlockWithoutTextNextToTextPastesNothingAndKeepsTheSelection)
{
    const std::string table = R"({"type":"table","data":{"colsLen":1,"rowsLen":1},"children":[)"
        + tableCellJson(0, 0, insertJson("格")) + "]}";
    const std::string kinds[] = {R"({"type":"image","data":{"url":"https://a.example/p.png"}})", table,
                                 R"({"type":"divider"})"};
    // Removing 1 to 3 of "一二三四" would leave a character on each side. The selection is checked as
    // well as the blocks, because a refusal that came after the removal would already have lost
    // the two characters in the middle.
    const Selection over{Position{{0}, 1}, Position{{0}, 3}};
    const Selection places[] = {caretAt({0}, 2), over};
    for (const std::string& kind : kinds) {
        for (const Selection& place : places) {
            SCOPED_TRACE(kind + (place.isCollapsed() ? " at a caret" : " over a selection"));
            auto state = editorWith(paragraphJson("一二三四"), place);
            const QString json = QString::fromStdString(R"({"document":{"type":"page","children":[)" + kind + "]}}");
            EXPECT_FALSE(pasteInAppJson(*state, json));
            EXPECT_EQ(blocksOf(*state), paragraphJson("一二三四"));
            EXPECT_EQ(state->selection(), place);
        }
    }
    // A selection over the whole paragraph leaves room for the block.
    auto state = editorWith(paragraphJson("一二"), Selection{Position{{0}, 0}, Position{{0}, 2}});
    EXPECT_TRUE(pasteInAppJson(*state, QString::fromStdString(R"({"document":{"type":"page","children":[{"type":"divider"}]}})")));
    EXPECT_EQ(blocksOf(*state), R"({"type":"divider"})");
}

// Covers where the pasted blocks, the rest of the caret's text and the children of both end up.
// With "ab", caret at 1 and the paragraphs "1" and "2", the result is "a1" and "2b", and the child
// moves to "2b" because the tail of its parent went there. A lone picture inside text is refused,
// while a list that starts with a picture goes behind the caret's block without splitting it.
TEST(PasteBlocks, FollowTheCaretBlock)
{
    const std::string image = R"({"type":"image","data":{"url":"https://a.example/p.png"}})";
    struct Case {
        const char* what;
        std::string blocks;
        Selection caret;
        std::vector<std::string> pasted;
        std::string expected;
        Selection after;
    };
    const std::vector<Case> cases = {
        {"one picture inside a non-empty paragraph: nothing", paragraphJson("ab"), caretAt({0}, 1), {image},
         paragraphJson("ab"), caretAt({0}, 1)},
        {"one picture in place of an empty paragraph", paragraphJson(""), caretAt({0}, 0), {image}, image,
         caretAt({0}, 0)},
        {"an empty paragraph's children follow the pasted block's",
         paragraphBlockJson("", paragraphJson("c1")), caretAt({0}, 0),
         {paragraphBlockJson(insertJson("p"), paragraphJson("p1"))},
         paragraphBlockJson(insertJson("p"), paragraphJson("p1") + "," + paragraphJson("c1")), caretAt({0}, 1)},
        {"a list block takes the pasted block's children first",
         blockJson("bulleted_list", insertJson("ab"), "", paragraphJson("own")), caretAt({0}, 1),
         {paragraphBlockJson(insertJson("X"), paragraphJson("kid"))},
         blockJson("bulleted_list", insertJson("aXb"), "", paragraphJson("kid") + "," + paragraphJson("own")),
         caretAt({0}, 2)},
        {"blocks starting with a picture go after the caret's block", paragraphJson("ab"), caretAt({0}, 1),
         {image, paragraphJson("t")}, paragraphJson("ab") + "," + image + "," + paragraphJson("t"), caretAt({2}, 1)},
        {"an empty heading gives its type to the first pasted block",
         blockJson("heading", "", R"(,"level":2)"), caretAt({0}, 0),
         {paragraphJson("one"), paragraphJson("two")},
         blockJson("heading", insertJson("one"), R"(,"level":2)") + "," + paragraphJson("two"), caretAt({1}, 3)},
        {"the caret block's children go to the last pasted block",
         paragraphBlockJson(insertJson("ab"), paragraphJson("kid")), caretAt({0}, 1),
         {paragraphJson("1"), paragraphJson("2")},
         paragraphJson("a1") + "," + paragraphBlockJson(insertJson("2b"), paragraphJson("kid")), caretAt({1}, 1)},
    };
    for (const Case& c : cases) {
        auto state = editorWith(c.blocks, c.caret);
        // Built anew for each case, because the paste function takes the nodes over by move.
        Node::Children blocks;
        for (const std::string& block : c.pasted)
            blocks.push_back(Node::fromJson(Json::parse(block)));
        // One block and several blocks follow different rules, so the number of pasted blocks
        // picks the function under test.
        if (blocks.size() == 1)
            pasteSingleBlock(*state, std::move(blocks.front()));
        else
            pasteBlockList(*state, std::move(blocks));
        EXPECT_EQ(blocksOf(*state), c.expected) << c.what;
        EXPECT_EQ(state->selection(), c.after) << c.what;
    }
}

// A picture never splits a paragraph: with the caret at 1 in "ab" it still goes behind the whole
// block. The caret then moves to the start of the block after the picture, and when there is none
// an empty paragraph is added, so that typing can go on.
TEST(InsertPastedImage, TakesAnEmptyParagraphsPlaceOrGoesAfterTheBlock)
{
    const std::string picture = pastedImageJson("https://cdn.example.com/u1/k.png", 640);
    struct Case {
        std::string blocks;
        Selection caret;
        std::string expected;
        Selection after;
    };
    const std::vector<Case> cases = {
        {paragraphJson("") + "," + paragraphJson("next"), caretAt({0}, 0), picture + "," + paragraphJson("next"),
         caretAt({1}, 0)},
        {paragraphJson("ab") + "," + paragraphJson("next"), caretAt({0}, 1),
         paragraphJson("ab") + "," + picture + "," + paragraphJson("next"), caretAt({2}, 0)},
        {paragraphJson(""), caretAt({0}, 0), picture + "," + paragraphJson(""), caretAt({1}, 0)},
        {paragraphJson("ab"), caretAt({0}, 2), paragraphJson("ab") + "," + picture + "," + paragraphJson(""),
         caretAt({2}, 0)},
    };
    for (const Case& c : cases) {
        auto state = editorWith(c.blocks, c.caret);
        insertPastedImage(*state, "https://cdn.example.com/u1/k.png", 640);
        EXPECT_EQ(blocksOf(*state), c.expected);
        EXPECT_EQ(state->selection(), c.after);
    }
    // A selected range makes the call do nothing. The text in the range isn't removed either.
    auto ranged = editorWith(paragraphJson("ab"), Selection::single({0}, 0, 1));
    insertPastedImage(*ranged, "https://cdn.example.com/u1/k.png", 640);
    EXPECT_EQ(blocksOf(*ranged), paragraphJson("ab")) << "a range is no place for a picture";
}

TEST(ReadImageResolution, GivesThePixelSizeOrNothing)
{
    const auto resolution = readImageResolution(pngOf(Qt::green, QSize(640, 480)));
    ASSERT_TRUE(resolution.has_value());
    // The inner parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma between the braces.
    EXPECT_EQ(*resolution, (ImageResolution{640, 480}));

    ConsoleCapture console;
    EXPECT_EQ(readImageResolution(QByteArray("not a picture")), std::nullopt);
    ASSERT_EQ(console.texts().size(), 1);
    EXPECT_TRUE(console.texts().front().contains("获取图片分辨率失败"));
}
