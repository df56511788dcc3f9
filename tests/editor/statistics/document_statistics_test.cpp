// The document statistics: the character and image counts, their short
// form, and the view that follows every change of the document.
#include "editor/statistics/document_statistics.h"

#include "kit/hover/hover_tooltip.h"
#include "platform/editor/model/node.h"
#include "kit/theme/themed_frame.h"
#include "platform/editor/commands/editor_keyboard.h"
#include "support/editor_fixtures.h"
#include "support/kit_test_util.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::paragraphJson;

// The address is inserted as raw JSON, so callers bring their own quotes for a string and can also
// pass null.
std::string statisticsImage(const std::string& url)
{
    return R"({"type":"image","data":{"url":)" + url + "}}";
}

TEST(DocumentStatisticsCounts, ShortFormOfLargeNumbers)
{
    // Below 10000 the number is shown as it is, and from there in units of 10000 with one decimal.
    // The decimal is rounded, not cut off: 99999 is 9.9999 units and gives 10.0. 14500 is 1.45
    // units, which a double holds as slightly less, so it gives 1.4.
    const std::vector<std::pair<long long, QString>> cases = {
        {0, "0"}, {9999, "9999"}, {10000, "1.0万"}, {14500, "1.4万"}, {99999, "10.0万"}, {123456, "12.3万"},
    };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(formatStatisticCount(count), text) << count;
}

// The blocks' texts count as one joined text with nothing between them, trimmed only at its two
// ends. " ab" and "cd " give "abcd", which is 4. Characters are code points, so an emoji counts
// once although it takes two UTF-16 units.
TEST(DocumentStatisticsCounts, CharactersOfTheTopLevelTextTrimmedAtBothEnds)
{
    const std::string code = R"({"type":"code","data":{"language":"cpp","delta":[{"insert":"int x;"}]}})";
    const std::string callout = R"({"type":"callout","data":{"icon":"💡","delta":[{"insert":"note"}]}})";
    // Only the list item's own "ab" counts. The text of its child does not.
    const std::string nested = R"({"type":"bulleted_list","data":{"delta":[{"insert":"ab"}]},"children":[)"
                               + paragraphJson("nested text") + "]}";
    // The table has no text of its own, and the cell's paragraph lies two levels down, so the
    // count is 0.
    const std::string cell = R"({"type":"table","data":{"colsLen":1,"rowsLen":1},"children":[)"
                             R"({"type":"table/cell","data":{"colPosition":0,"rowPosition":0},"children":[)"
                             + paragraphJson("cell") + "]}]}";
    struct Case {
        const char* what;
        std::string blocks;
        int characters;
    };
    // The code block and callout give 6 for "int x;" and 4 for "note". In the case with blank
    // blocks around, both outer blocks and the outer spaces of " x y " vanish, leaving "x y" with
    // its inner space.
    const std::vector<Case> cases = {
        {"empty", "", 0},
        {"one empty paragraph", paragraphJson(""), 0},
        {"trimmed at the ends only", paragraphJson(" ab") + "," + paragraphJson("cd "), 4},
        {"an inner space counts", paragraphJson("a b"), 3},
        {"a final ideographic space", paragraphJson("中文\u3000"), 2},
        {"a byte-order mark first", paragraphJson("\uFEFFab"), 2},
        {"spaces only", paragraphJson("  ") + "," + paragraphJson("\u3000"), 0},
        {"blank blocks around", paragraphJson(" ") + "," + paragraphJson(" x y ") + "," + paragraphJson(" "), 3},
        {"an emoji", paragraphJson("😀"), 1},
        {"emoji and text", paragraphJson("写😀a"), 3},
        {"a nested child adds nothing", nested, 2},
        {"a table adds nothing", cell, 0},
        {"a code block and a callout", code + "," + callout, 10},
        {"formatted runs", test::paragraphBlockJson(test::insertJson(" a", R"({"bold":true})") + "," + test::insertJson("b ")), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(countDocumentCharacters(test::documentWith(c.blocks)), c.characters);
    }
}

// An image counts only if it is a top-level block and has an address that is not empty. Missing,
// null and empty addresses all count as no image, as they do for a placeholder not yet filled.
TEST(DocumentStatisticsCounts, ImagesWithAnAddress)
{
    struct Case {
        const char* what;
        std::string blocks;
        int images;
    };
    const std::vector<Case> cases = {
        {"none", paragraphJson("text"), 0},
        {"two images", statisticsImage(R"("https://a/1.png")") + "," + statisticsImage(R"("https://a/2.png")"), 2},
        {"an empty address", statisticsImage(R"("")"), 0},
        {"a null address", statisticsImage("null"), 0},
        {"no address", R"({"type":"image","data":{}})", 0},
        {"a nested image", R"({"type":"bulleted_list","data":{"delta":[]},"children":[)"
                               + statisticsImage(R"("https://a/1.png")") + "]}", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(countDocumentImages(test::documentWith(c.blocks)), c.images);
    }
}

class DocumentStatisticsViewTest : public test::WithFakeClock {
protected:
    // Builds a new state and view for the given blocks and shows them. The view is a child of the
    // frame, which deletes it, so the plain pointer is valid only until the next call.
    void showFor(const std::string& blocks)
    {
        frame.reset(); // a view shown before refers to the state replaced here
        state = std::make_unique<EditorState>(test::documentWith(blocks), *clock);
        frame = std::make_unique<ThemedFrame>();
        view = new DocumentStatistics(*state, frame.get());
        frame->resize(240, 40);
        view->move(10, 10);
        test::showActive(frame.get());
    }
    // What the view shows, next to the counts made from scratch.
    void expectShown(const char* characters, const char* images, const char* tooltip) const
    {
        // The labels are found by object name, so renaming them in the view breaks these lookups.
        EXPECT_EQ(view->findChild<QLabel*>("statisticsCharacters")->text(), QString::fromUtf8(characters));
        EXPECT_EQ(view->findChild<QLabel*>("statisticsImages")->text(), QString::fromUtf8(images));
        EXPECT_EQ(view->imageHover()->message(), QString::fromUtf8(tooltip));
        // The view's numbers are checked against a full recount, so a count that drifts from the
        // document over several edits is noticed.
        EXPECT_EQ(view->characterCount(), countDocumentCharacters(state->document()));
        EXPECT_EQ(view->imageCount(), countDocumentImages(state->document()));
    }

    // Declared before the frame on purpose: members are destroyed in reverse order, so the view
    // goes before the state it refers to.
    std::unique_ptr<EditorState> state;
    std::unique_ptr<ThemedFrame> frame;
    DocumentStatistics* view = nullptr;
};

TEST_F(DocumentStatisticsViewTest, AnEmptyDocumentHasNothing)
{
    showFor(paragraphJson(""));
    expectShown("0字", "0", "文档暂无图片");
}

// One document goes through a chain of edits, undos and redos, and the view is checked along the
// way. Each expected value builds on the steps before it, so a step added in the middle changes
// those after it.
TEST_F(DocumentStatisticsViewTest, TheCountsFollowEveryTransaction)
{
    showFor(paragraphJson(" ab") + "," + statisticsImage(R"("")") + "," + paragraphJson("cd "));
    expectShown("4字", "0", "文档暂无图片");

    const auto apply = [&](Transaction transaction) { state->apply(std::move(transaction)); };
    Node& first = *state->getNodeAtPath({0});
    // The text becomes " ab😀 " followed by "cd ". Trimmed, that is "ab😀 cd": six characters, with
    // the added space now an inner one.
    apply(std::move(Transaction().insertText(first, 3, "😀 ")));
    expectShown("6字", "0", "文档暂无图片");
    apply(std::move(Transaction().updateAttributesAtPath({1}, Json{{"url", "https://a/1.png"}})));
    expectShown("6字", "1", "文档包含 1 张图片");
    apply(std::move(Transaction().insertNode({3}, Node::create("image", Json{{"url", "https://a/2.png"}}))));
    expectShown("6字", "2", "文档包含 2 张图片");
    // Without the last text block the first one's trailing space ends the text.
    apply(std::move(Transaction().deleteNodesAtPath({2})));
    expectShown("3字", "2", "文档包含 2 张图片");
    // The first paragraph's leading space now stands behind the new letters and counts. That makes
    // 10000 + 4 = 10004 characters, shown as 1.0万.
    apply(std::move(Transaction().insertText(*state->getNodeAtPath({0}), 0, QString(10000, QLatin1Char('x')))));
    expectShown("1.0万字", "2", "文档包含 2 张图片");
    ASSERT_TRUE(state->undo());
    expectShown("3字", "2", "文档包含 2 张图片");
    // These three undo the deletion, the second image and the first image's address, leaving only
    // the inserted emoji and space.
    ASSERT_TRUE(state->undo());
    ASSERT_TRUE(state->undo());
    ASSERT_TRUE(state->undo());
    expectShown("6字", "0", "文档暂无图片");
    ASSERT_TRUE(state->redo());
    expectShown("6字", "1", "文档包含 1 张图片");

    // Typing through the keyboard, a child block under a list item and an
    // edit inside it.
    EditorKeyboard keyboard(*state, {}, {});
    state->setSelection(test::caretAt({0}, 0));
    // The new character goes before the leading space, which thereby becomes an inner one. The
    // count rises by two, from 6 to 8.
    keyboard.handleTextInput("写");
    expectShown("8字", "1", "文档包含 1 张图片");
    apply(std::move(Transaction().insertNode({0, 0}, Node::paragraph(Delta().insert("child")))));
    expectShown("8字", "1", "文档包含 1 张图片");
    // Even a change inside the nested block must leave the count alone, as only top-level text is
    // counted.
    apply(std::move(Transaction().insertText(*state->getNodeAtPath({0, 0}), 0, "more ")));
    expectShown("8字", "1", "文档包含 1 张图片");
}

TEST_F(DocumentStatisticsViewTest, HoveringTheImageCountSaysHowManyThereAre)
{
    showFor(paragraphJson("text"));
    test::pointerEnters(view->imageHover());
    // The clock is a fake one, so the tooltip's delay passes at once and without real waiting.
    advance(HoverTooltip::kWaitMs);
    ASSERT_TRUE(view->imageHover()->isTooltipShown());
    EXPECT_EQ(view->imageHover()->bubble()->text(), "文档暂无图片");
    // The shown bubble follows the document.
    state->apply(std::move(Transaction().insertNode({1}, Node::create("image", Json{{"url", "https://a/1.png"}}))));
    // The bubble must stay open and change its text in place, without the pointer leaving and
    // entering again.
    ASSERT_TRUE(view->imageHover()->isTooltipShown());
    EXPECT_EQ(view->imageHover()->bubble()->text(), "文档包含 1 张图片");
    EXPECT_EQ(view->findChild<QLabel*>("statisticsImages")->parentWidget()->cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
} // namespace mofan
