// The fixed toolbar above the article as a person uses it: how its controls
// fold into a second row as the window narrows and fade where a scroll edge
// cuts them, which entries can be pressed and show active for the selection,
// what each entry writes, the colour and image menus it opens, the AI
// assistant block it inserts, and the export.
#include "editor/toolbar/editor_toolbar_fixture.h"

#include "editor/image/image_source_menu.h"
#include "editor/statistics/document_statistics.h"
#include "editor/toolbar/toolbar_entries.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/editor/view/overlays/color_menu.h"
#include "platform/editor/view/overlays/color_menu_row.h"
#include "platform/editor/view/overlays/editor_overlays.h"
#include "platform/editor/view/overlays/link_menu.h"
#include "kit/theme/spacing_steps.h"
#include "support/layout_checks.h"

#include <QScrollArea>
#include <QScrollBar>

namespace mofan {
namespace {

using test::blockJson;
using test::insertJson;
using test::paragraphJson;

// One paragraph in three runs, whose offsets the selections below rely on: "plain " covers 0 to 6,
// "bold" 6 to 10 and " tail" 10 to 15.
const std::string kToolbarBoldWord =
    blockJson("paragraph", insertJson("plain ") + "," + insertJson("bold", R"({"bold":true})") + "," + insertJson(" tail"));

// A table whose first cell holds a paragraph with text.
std::string toolbarTable()
{
    // The tree is table, cell, paragraph, so with the table as first block the text sits at path
    // {0, 0, 0} and a second block in the cell would be {0, 0, 1}.
    return R"({"type":"table","data":{"colsLen":1,"rowsLen":1},"children":[)" + test::tableCellJson(0, 0, insertJson("cell"))
        + "]}";
}

// The twenty entries that entryButton looks up by id; the AI buttons, the export menu and the
// toggle have accessors of their own. The order matters, because enabledEntries collects ids in
// this order and the tests compare whole lists.
const QStringList kToolbarEntryIds = {"heading1",      "heading2",      "heading3",    "underline",    "bold",
                                      "italic",        "strikethrough", "align_left",  "align_center", "align_right",
                                      "bulleted_list", "numbered_list", "quote",       "text_color",   "highlight_color",
                                      "image",         "link",          "code_block",  "divider",      "table"};

// Every control in order, as the main row shows them at full width.
const QStringList kToolbarFullRow = {
    "ai_assistant", "|", "ai_image_generator", "|", "heading1", "heading2", "heading3", "|", "underline", "bold",
    "italic", "strikethrough", "|", "align_left", "align_center", "align_right", "|", "bulleted_list",
    "numbered_list", "quote", "|", "text_color", "highlight_color", "|", "image", "link", "code_block", "divider",
    "table", "|", "export"};

class EditorToolbarRowsTest : public test::EditorToolbarTest {};

// The two ends and the step fix the count: from 1092 to 476 is 616 pixels, or 22 steps of 28,
// which makes 23 values.
TEST_F(EditorToolbarRowsTest, TheBreakpointsRunFrom1092DownIn28PixelSteps)
{
    const std::vector<int> breakpoints = EditorToolbar::fillToolbarBreakpoints();
    ASSERT_EQ(breakpoints.size(), 23U);
    EXPECT_EQ(breakpoints.front(), 1092);
    EXPECT_EQ(breakpoints.back(), 476);
    for (std::size_t i = 1; i < breakpoints.size(); ++i)
        EXPECT_EQ(breakpoints[i - 1] - breakpoints[i], 28);
}

TEST_F(EditorToolbarRowsTest, ControlsThatDoNotFitFoldIntoTheSecondRow)
{
    // Opened at the default 1200, where everything fits; the cases then resize this same toolbar,
    // so they also show that it folds again on each resize without being rebuilt.
    openBar(paragraphJson("text"));
    ASSERT_EQ(kToolbarFullRow.size(), EditorToolbar::kControlCount);
    // The full row has 31 items, separators included. Taking 29 stops after "table", and the
    // toggle follows behind a separator of its own. Taking 10, as for 470, stops after "bold".
    const QStringList mainAt1080 = kToolbarFullRow.mid(0, 29) + QStringList{"|", "toggle"};
    const QStringList mainAt470 = kToolbarFullRow.mid(0, 10) + QStringList{"|", "toggle"};
    struct Case {
        int width;
        QStringList main;
        QStringList overflow;
    };
    // The number that moves matches the count of breakpoints above the width. At 840 nine lie
    // above, 1092 down to 868, so 22 of the 31 stay and the row ends at "text_color". A separator
    // left at the cut is shown in neither row. At 476 there are 22 breakpoints above, yet ten
    // controls stay, so the folding has a floor.
    const std::vector<Case> cases = {
        {1200, kToolbarFullRow, {}},
        {1092, kToolbarFullRow, {}},
        // One control moves: the export menu; the separator before it goes too.
        {1091, mainAt1080, {"export"}},
        {1080, mainAt1080, {"export"}},
        // Two: the separator and the menu, the same to see.
        {1036, mainAt1080, {"export"}},
        {1008, kToolbarFullRow.mid(0, 28) + QStringList{"|", "toggle"}, {"table", "|", "export"}},
        {840, kToolbarFullRow.mid(0, 22) + QStringList{"|", "toggle"}, kToolbarFullRow.mid(22)},
        // Ten: the main row ended in the colour group's separator, which
        // moves and is dropped, so the second row starts with the colours.
        {812, kToolbarFullRow.mid(0, 20) + QStringList{"|", "toggle"}, kToolbarFullRow.mid(21)},
        {476, mainAt470, kToolbarFullRow.mid(10)},
        {470, mainAt470, kToolbarFullRow.mid(10)},
        {200, mainAt470, kToolbarFullRow.mid(10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        setWidth(c.width);
        EXPECT_EQ(toolbar->width(), c.width);
        // Both lists are joined into one string, so a failure prints the two rows side by side in
        // a readable form.
        EXPECT_EQ(toolbar->mainRow().join(' ').toStdString(), c.main.join(' ').toStdString());
        EXPECT_EQ(toolbar->overflowRow().join(' ').toStdString(), c.overflow.join(' ').toStdString());
        EXPECT_FALSE(toolbar->isOverflowRowShown());
        // Folded controls take no height until the toggle is pressed: the bar stays one row high
        // even where the overflow list is not empty.
        EXPECT_EQ(toolbar->height(), EditorToolbar::kRowHeight);
    }
    // At 470 the main row keeps its ten: 21 controls moved.
    setWidth(470);
    EXPECT_EQ(toolbar->overflowRow().size(), 21);
    // Narrower, the ten scroll sideways and the toggle stays in view before
    // the statistics.
    setWidth(300);
    // The helper's list is expected to be empty, meaning the toggle is not reported as cut off by
    // the frame.
    EXPECT_EQ(test::clippedIn(frame.get(), {{"toggle", toolbar->toggleButton()}}).join(' ').toStdString(), "");
    EXPECT_LT(toolbar->toggleButton()->mapTo(toolbar, QPoint()).x(), toolbar->statistics()->mapTo(toolbar, QPoint()).x());
}

// Two states are told apart here: isExpanded is the person's choice, while isOverflowRowShown also
// needs something to have folded. A resize may change the second but must leave the first alone.
TEST_F(EditorToolbarRowsTest, TheToggleOpensAndClosesTheSecondRowAndTheFlagOutlivesWidths)
{
    openBar(paragraphJson("text"), 1080);
    ToolbarIconButton* toggle = toolbar->toggleButton();
    ASSERT_TRUE(toggle->isVisible());
    EXPECT_EQ(toggle->tooltip()->message(), "展开");
    EXPECT_FALSE(toggle->isActive());
    EXPECT_TRUE(toggle->isPressable());
    // At 1080 the export menu is the one control that has folded, which makes it the probe for
    // whether the second row is on screen.
    EXPECT_FALSE(toolbar->exportButton()->isVisible());

    pressToggle();
    EXPECT_TRUE(toolbar->isExpanded());
    EXPECT_TRUE(toolbar->isOverflowRowShown());
    EXPECT_EQ(toggle->tooltip()->message(), "收起");
    EXPECT_EQ(toolbar->height(), 2 * EditorToolbar::kRowHeight);
    EXPECT_TRUE(toolbar->exportButton()->isVisible());
    EXPECT_GE(toolbar->exportButton()->mapTo(toolbar, QPoint()).y(), EditorToolbar::kRowHeight) << "in the second row";

    // Wide enough for everything: one row whatever the flag says.
    setWidth(1200);
    EXPECT_TRUE(toolbar->isExpanded());
    EXPECT_FALSE(toolbar->isOverflowRowShown());
    EXPECT_FALSE(toggle->isVisible());
    EXPECT_EQ(toolbar->height(), EditorToolbar::kRowHeight);
    // No press in between: the second row returns because the earlier choice was kept while the
    // bar was wide.
    setWidth(1080);
    EXPECT_TRUE(toolbar->isOverflowRowShown());

    pressToggle();
    EXPECT_FALSE(toolbar->isOverflowRowShown());
    EXPECT_EQ(toggle->tooltip()->message(), "展开");
    EXPECT_EQ(toolbar->height(), EditorToolbar::kRowHeight);
}

TEST_F(EditorToolbarRowsTest, AControlCutByTheRowsScrollEdgeFadesIntoTheBar)
{
    openBar(paragraphJson("text"), 400);
    // The search is limited to direct children of the toolbar, so a scroll area nested deeper in
    // another widget cannot be picked up by mistake.
    auto* row = toolbar->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(row);
    QColor bar = themeOf(toolbar).fixedColors.editorToolbarBackground;
    bar.setAlpha(255);
    // The end columns of the row's viewport as drawn, without the bar's
    // hairlines along the top and bottom.
    const auto endInk = [&](bool right) {
        const QImage image = toolbar->grab().toImage();
        const QRect view(row->viewport()->mapTo(toolbar, QPoint()), row->viewport()->size());
        // QRect::right() is the last column inside the rectangle, hence the + 1. With a view
        // starting at 0, 100 wide, and a step of 4, right() is 99 and x is 96, so the strip covers
        // columns 96 to 99.
        const int x = right ? view.right() - spaceStep::kXs + 1 : view.left();
        return test::inkIn(image, QRect(x, view.top() + 1, spaceStep::kXs, view.height() - 2), bar.rgb());
    };
    // Wherever the scroll edge cuts the ten controls, nothing of them shows
    // in the row's last pixels.
    for (int width = 240; width <= 400; width += 5) {
        SCOPED_TRACE(width);
        setWidth(width);
        // Without something to scroll there would be no cut, and the two ink checks could pass
        // without testing the fade.
        ASSERT_GT(row->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(endInk(true), 0);
        // Scrolled to its end, the cut is at the start.
        row->horizontalScrollBar()->setValue(row->horizontalScrollBar()->maximum());
        EXPECT_EQ(endInk(false), 0);
        // Back to the start, so the next width again has its cut at the right end when the first
        // check runs.
        row->horizontalScrollBar()->setValue(0);
    }
}

TEST_F(EditorToolbarRowsTest, TheStatisticsStandAtTheRightEnd)
{
    // Text and image are counted apart: the two characters give "2字", and the image block adds to
    // the image count without changing the character count.
    openBar(paragraphJson("墨帆") + R"(,{"type":"image","data":{"url":"https://example.com/a.png"}})", 1200);
    DocumentStatistics* statistics = toolbar->statistics();
    ASSERT_TRUE(statistics->isVisible());
    EXPECT_EQ(statistics->characterText(), "2字");
    EXPECT_EQ(statistics->imageText(), "1");
    // Maps the point just past the widget's right side into the toolbar, so the check is that less
    // than 20 pixels remain to the bar's own right edge.
    const int right = statistics->mapTo(toolbar, QPoint(statistics->width(), 0)).x();
    EXPECT_GT(right, toolbar->width() - 20);
    // The caret goes behind the second character, so typing one more makes three; the count must
    // follow the edit without the toolbar being reopened.
    state->setSelection(test::caretAt({0}, 2));
    type("号");
    EXPECT_EQ(statistics->characterText(), "3字");
}

class EditorToolbarEntriesTest : public test::EditorToolbarTest {
protected:
    // Asks each button itself rather than the selection rules, and returns the pressable ids in
    // the order of kToolbarEntryIds, so expected lists must be written in that order too.
    QStringList enabledEntries() const
    {
        QStringList ids;
        for (const QString& id : kToolbarEntryIds) {
            if (toolbar->entryButton(id)->isPressable())
                ids << id;
        }
        return ids;
    }
};

// The divider is the exception in both halves of this test: it looks and reports pressable without
// a selection, but a press must still leave the document alone.
TEST_F(EditorToolbarEntriesTest, WithoutASelectionOnlyTheDividerCanBePressedAndDoesNothing)
{
    openBar(paragraphJson("text"), 1080);
    state->setSelection(std::nullopt);
    EXPECT_EQ(enabledEntries(), QStringList{"divider"});
    for (const QString& id : kToolbarEntryIds) {
        EXPECT_FALSE(toolbar->entryButton(id)->isActive()) << id.toStdString();
        if (id != u"divider") {
            EXPECT_EQ(toolbar->entryButton(id)->iconColor(), themeOf(toolbar).fixedColors.editorToolbarDisabled);
        }
    }
    // The AI entries, the export menu and the toggle stay usable.
    EXPECT_TRUE(toolbar->aiButton("ai_assistant")->isEnabled());
    EXPECT_TRUE(toolbar->exportButton()->button()->isEnabled());
    EXPECT_TRUE(toolbar->toggleButton()->isPressable());
    // The cursor shape follows the same state as the colour: a hand over the pressable divider, an
    // arrow over the disabled bold entry.
    EXPECT_EQ(entry("divider")->button()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(entry("bold")->button()->cursor().shape(), Qt::ArrowCursor);

    const std::string before = blocks();
    pressEntry("divider");
    pressEntry("bold");
    EXPECT_EQ(blocks(), before);
    // Equal blocks alone would not rule out an edit that changed nothing; an empty undo history
    // shows that neither press recorded a step.
    EXPECT_FALSE(state->canUndo());
}

TEST_F(EditorToolbarEntriesTest, WhatCanBePressedFollowsTheSelection)
{
    const QStringList everything = kToolbarEntryIds;
    // Starts from the full list and takes four away, leaving sixteen, which keeps the order that
    // enabledEntries returns.
    QStringList inCell = everything;
    for (const char* id : {"quote", "code_block", "image", "table"})
        inCell.removeAll(QString::fromLatin1(id));
    // Twelve of the twenty stay usable over several blocks. The headings, quote, code block,
    // image, link and table drop out, so tests that press those use a selection within one block.
    QStringList acrossBlocks;
    for (const char* id : {"underline", "bold", "italic", "strikethrough", "align_left", "align_center", "align_right",
                           "bulleted_list", "numbered_list", "text_color", "highlight_color", "divider"})
        acrossBlocks << QString::fromLatin1(id);
    struct Case {
        const char* what;
        std::string blocks;
        Selection selection;
        QStringList enabled;
    };
    // Paths and offsets pick the situation: {0, 0, 0} reaches through table and cell to the
    // paragraph, and the last case ends in a block without text, which turns off even the formats
    // that work across two paragraphs.
    const std::vector<Case> cases = {
        {"a caret in a paragraph", paragraphJson("one"), test::caretAt({0}, 1), everything},
        {"a caret in a table cell", toolbarTable(), test::caretAt({0, 0, 0}, 2), inCell},
        {"a range over two paragraphs", paragraphJson("one") + "," + paragraphJson("two"),
         Selection{{{0}, 1}, {{1}, 2}}, acrossBlocks},
        {"a range reaching a divider", paragraphJson("one") + R"(,{"type":"divider"})", Selection{{{0}, 1}, {{1}, 0}},
         {"divider"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openBar(c.blocks, 1200, c.selection);
        EXPECT_EQ(enabledEntries(), c.enabled);
    }
}

TEST_F(EditorToolbarEntriesTest, InlineFormatsShowActiveOnlyOverARangeWhoseEveryRunCarriesThem)
{
    openBar(kToolbarBoldWord + "," + paragraphJson(""), 1200, test::caretAt({0}, 8));
    EXPECT_FALSE(entry("bold")->isActive()) << "a caret in a bold word";
    // Exactly the bold run. The later range from 4 takes in the last letter and the space of
    // "plain " as well, and those two plain characters are enough to make the entry inactive.
    state->setSelection(Selection::single({0}, 6, 10));
    EXPECT_TRUE(entry("bold")->isActive());
    EXPECT_EQ(entry("bold")->iconColor(), themeOf(toolbar).colorScheme().primary);
    EXPECT_FALSE(entry("italic")->isActive());
    state->setSelection(Selection::single({0}, 4, 10));
    EXPECT_FALSE(entry("bold")->isActive()) << "a plain run inside";
    // A selected block with no text run fails the test.
    state->setSelection(Selection{{{0}, 6}, {{1}, 0}});
    EXPECT_FALSE(entry("bold")->isActive());

    // Pressing it formats the range and shows it active at once.
    state->setSelection(Selection::single({0}, 0, 5));
    pressEntry("italic");
    EXPECT_TRUE(entry("italic")->isActive());
    EXPECT_EQ(node({0}).delta()->operations().front().attributes, (Json{{"italic", true}}));
    pressEntry("italic");
    EXPECT_FALSE(entry("italic")->isActive());
}

TEST_F(EditorToolbarEntriesTest, BlockEntriesShowActiveForTheBlockAtTheSelectionStart)
{
    const std::string code = R"({"type":"code","data":{"delta":[{"insert":"int x;"}]}})";
    openBar(blockJson("heading", insertJson("title"), R"(,"level":2)") + "," + code + ","
                + blockJson("bulleted_list", insertJson("item")) + "," + blockJson("quote", insertJson("said")),
            1200, test::caretAt({0}, 1));
    EXPECT_TRUE(entry("heading2")->isActive());
    EXPECT_FALSE(entry("heading1")->isActive());
    state->setSelection(test::caretAt({1}, 1));
    EXPECT_TRUE(entry("code_block")->isActive()) << "the block at the start is a code block";
    // The range runs from the list item into the quote. The first of the two blocks decides, so
    // the list entry is active and the quote entry is not, although both blocks are selected.
    state->setSelection(Selection{{{2}, 1}, {{3}, 1}});
    EXPECT_TRUE(entry("bulleted_list")->isActive());
    EXPECT_FALSE(entry("quote")->isActive());
    state->setSelection(test::caretAt({3}, 1));
    EXPECT_TRUE(entry("quote")->isActive());
}

TEST_F(EditorToolbarEntriesTest, HeadingTwicePressedGoesBackToAParagraph)
{
    // Both extra attributes are there to be told apart by the conversion: the direction must
    // survive the change to a heading, while the alignment must not.
    openBar(blockJson("paragraph", insertJson("标题"), R"(,"align":"center","textDirection":"rtl")"), 1200,
            test::caretAt({0}, 1));
    pressEntry("heading2");
    EXPECT_EQ(node({0}).type(), "heading");
    EXPECT_EQ(node({0}).attribute("level"), 2);
    EXPECT_EQ(node({0}).plainText(), "标题");
    EXPECT_EQ(node({0}).attribute("textDirection"), "rtl");
    EXPECT_TRUE(node({0}).attribute("align").is_null()) << "a heading keeps only its level, colour and direction";
    EXPECT_EQ(selection(), test::caretAt({0}, 1));
    EXPECT_TRUE(entry("heading2")->isActive());

    pressEntry("heading2");
    EXPECT_EQ(node({0}).type(), "paragraph");
    EXPECT_EQ(node({0}).plainText(), "标题");
    EXPECT_FALSE(entry("heading2")->isActive());
    // Each press is one step back.
    state->undo();
    EXPECT_EQ(node({0}).type(), "heading");
}

TEST_F(EditorToolbarEntriesTest, AlignmentSetsOrClearsAlignOnEverySelectedBlock)
{
    // A mixed start: the first block has no alignment and the second is already centred. The first
    // press must therefore centre both rather than toggle each; the second press finds both
    // centred and clears both.
    openBar(paragraphJson("one") + "," + blockJson("paragraph", insertJson("two"), R"(,"align":"center","bgColor":"0x4c2196f3")"),
            1200, Selection{{{0}, 1}, {{1}, 1}});
    pressEntry("align_center");
    EXPECT_EQ(node({0}).attribute("align"), "center");
    EXPECT_EQ(node({1}).attribute("align"), "center");
    EXPECT_TRUE(entry("align_center")->isActive());
    EXPECT_EQ(node({1}).attribute("bgColor"), "0x4c2196f3") << "other attributes stay";

    pressEntry("align_center");
    EXPECT_TRUE(node({0}).attribute("align").is_null());
    EXPECT_TRUE(node({1}).attribute("align").is_null());
    pressEntry("align_right");
    EXPECT_EQ(node({1}).attribute("align"), "right");
    EXPECT_EQ(selection(), (Selection{{{0}, 1}, {{1}, 1}}));
}

// Unlike alignment, the list entries toggle block by block. The mixed pair swaps types on the
// first press, while neither block is a numbered list before the second, so both become one.
TEST_F(EditorToolbarEntriesTest, ListQuoteAndCodeEntriesToggleTheBlockType)
{
    openBar(paragraphJson("one") + "," + blockJson("bulleted_list", insertJson("two")), 1200, Selection{{{0}, 1}, {{1}, 1}});
    // Each block on its own: the paragraph becomes a list item, the item a paragraph.
    pressEntry("bulleted_list");
    EXPECT_EQ(node({0}).type(), "bulleted_list");
    EXPECT_EQ(node({1}).type(), "paragraph");
    pressEntry("numbered_list");
    EXPECT_EQ(node({0}).type(), "numbered_list");
    EXPECT_EQ(node({1}).type(), "numbered_list");

    // Narrowed to a caret because quote and code block cannot be pressed while the selection spans
    // two blocks.
    state->setSelection(test::caretAt({0}, 1));
    pressEntry("quote");
    EXPECT_EQ(node({0}).type(), "quote");
    EXPECT_EQ(node({0}).plainText(), "one");
    pressEntry("code_block");
    EXPECT_EQ(node({0}).type(), "code");
    EXPECT_TRUE(entry("code_block")->isActive());
}

// The count tells the two outcomes apart. Replacing the empty paragraph keeps two blocks, while
// inserting after a paragraph with text makes three, even with the caret at the very start of that
// text.
TEST_F(EditorToolbarEntriesTest, TheTableReplacesAnEmptyParagraphElseGoesAfterIt)
{
    struct Case {
        const char* what;
        std::string blocks;
        Path table;
        int count;
    };
    const std::vector<Case> cases = {
        {"an empty paragraph", paragraphJson("") + "," + paragraphJson("after"), {0}, 2},
        {"a paragraph with text", paragraphJson("text") + "," + paragraphJson("after"), {1}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openBar(c.blocks, 1200, test::caretAt({0}, 0));
        pressEntry("table");
        ASSERT_EQ(state->document().root().childCount(), c.count);
        const Node& table = node(c.table);
        EXPECT_EQ(table.type(), "table");
        EXPECT_EQ(table.attribute("colsLen"), 2);
        EXPECT_EQ(table.attribute("rowsLen"), 2);
        Path cell = c.table;
        // Extends the table's path by its first cell and that cell's first block: {0} becomes {0,
        // 0, 0} and {1} becomes {1, 0, 0}.
        cell.insert(cell.end(), {0, 0});
        EXPECT_EQ(selection(), test::caretAt(cell, 0)) << "the caret in its first cell";
        EXPECT_EQ(node(cell).type(), "paragraph");
        // The inserted table, the replaced paragraph and the moved caret must come back together,
        // so a single undo is compared with the whole starting text. The table reference above is
        // not used past this point.
        state->undo();
        EXPECT_EQ(blocks(), c.blocks) << "one step";
    }
}

TEST_F(EditorToolbarEntriesTest, TheDividerGoesAfterTheBlockAtTheSelectionStart)
{
    // Selected backwards, from block 1 up to block 0. The divider must go by document order and
    // land at {1}; "two" then moves to {2}, so the selection's first end moves with it while its
    // backward direction is kept.
    openBar(paragraphJson("one") + "," + paragraphJson("two") + "," + paragraphJson("three"), 1200,
            Selection{{{1}, 2}, {{0}, 1}});
    pressEntry("divider");
    ASSERT_EQ(state->document().root().childCount(), 4);
    EXPECT_EQ(node({1}).type(), "divider") << "after the normalised start's block";
    EXPECT_EQ(node({2}).plainText(), "two");
    EXPECT_EQ(selection(), (Selection{{{2}, 2}, {{0}, 1}})) << "the same text stays selected";

    // Inside a table cell: after the cell's paragraph, the caret where it was.
    openBar(toolbarTable(), 1200, test::caretAt({0, 0, 0}, 2));
    pressEntry("divider");
    EXPECT_EQ(node({0, 0, 1}).type(), "divider");
    EXPECT_EQ(selection(), test::caretAt({0, 0, 0}, 2));
}

TEST_F(EditorToolbarEntriesTest, TheImageEntryPutsAPlaceholderInAndOpensItsMenu)
{
    openBar(paragraphJson(""), 1200, test::caretAt({0}, 0));
    pressEntry("image");
    EXPECT_EQ(node({0}).type(), "image");
    EXPECT_EQ(node({0}).attribute("url"), "");
    // The menu is not expected straight after the press: two rounds of events pass before it is
    // looked for, and the search starts at the window rather than the toolbar.
    test::processPendingEvents();
    test::processPendingEvents();
    EXPECT_NE(frame->window()->findChild<ImageSourceMenu*>(), nullptr) << "its source menu opens";
}

TEST_F(EditorToolbarEntriesTest, ColourEntriesOpenTheColourMenuWithTheResetEntry)
{
    // Two runs with "plain" at 0 to 5 and "red" at 5 to 8. Later checks read the first operation
    // for the one and the last operation for the other.
    openBar(blockJson("paragraph", insertJson("plain") + "," + insertJson("red", R"({"font_color":"0xfff44336"})")), 1200,
            Selection::single({0}, 0, 5));
    pressEntry("text_color");
    ColorMenu* menu = page->overlays().colorMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->rowLabels().first(), i18n("editor.resetToDefaultColor")) << "even with no colour on the text";
    // The row is found by its label rather than a fixed position. indexOf gives -1 for a label
    // that is not there, which the next check catches before the value is used as a row number.
    const int blue = static_cast<int>(menu->rowLabels().indexOf(i18n("editor.fontColorBlue")));
    ASSERT_GE(blue, 0);
    QTest::mouseClick(menu->row(blue), Qt::LeftButton);
    test::processPendingEvents();
    EXPECT_EQ(node({0}).delta()->operations().front().attributes, (Json{{"font_color", "0xff2196f3"}}));
    EXPECT_TRUE(entry("text_color")->isActive());

    // The highlight menu of the red run, its colour marked.
    state->setSelection(Selection::single({0}, 5, 8));
    pressEntry("highlight_color");
    // Fetched again after each press, since the pointer from the earlier menu may no longer be
    // valid once a colour was chosen.
    menu = page->overlays().colorMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->rowLabels().first(), i18n("editor.clearHighlightColor"));
    const int blueBackground = static_cast<int>(menu->rowLabels().indexOf(i18n("editor.backgroundColorBlue")));
    ASSERT_GE(blueBackground, 0);
    QTest::mouseClick(menu->row(blueBackground), Qt::LeftButton);
    test::processPendingEvents();
    EXPECT_EQ(node({0}).delta()->operations().back().attributes["bg_color"], "0x4c2196f3");

    // The text colour of the red run is current; reset clears it.
    pressEntry("text_color");
    menu = page->overlays().colorMenu();
    ASSERT_NE(menu, nullptr);
    // The run stores 0xfff44336 and the field shows 0xf44336: the leading ff, the alpha part, is
    // left out of the text.
    EXPECT_EQ(menu->colorField()->text(), "0xf44336");
    QTest::mouseClick(menu->row(0), Qt::LeftButton);
    test::processPendingEvents();
    EXPECT_FALSE(node({0}).delta()->operations().back().attributes.contains("font_color"));
}

TEST_F(EditorToolbarEntriesTest, TheLinkEntryOpensTheLinkMenuForTheSelection)
{
    // The selection covers just the linked run, 0 to 4, so the link entry shows active and the
    // menu can be checked for its remove entry.
    openBar(blockJson("paragraph", insertJson("site", R"({"href":"https://example.com"})") + "," + insertJson(" text")),
            1200, Selection::single({0}, 0, 4));
    EXPECT_TRUE(entry("link")->isActive());
    pressEntry("link");
    LinkMenu* menu = page->overlays().linkMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->removeEntry(), nullptr) << "told the selection is a link";
}

TEST_F(EditorToolbarEntriesTest, AiRewriteInsertsAnAssistantBlockForTheSelection)
{
    // An empty document: at [0], its keys in this order.
    openBar(paragraphJson(""), 1200, test::caretAt({0}, 0));
    pressAi("ai_assistant");
    // Compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(writeEditorDocument(state->document())["document"]["children"][0].dump(),
              R"({"type":"ai_assistant","data":{"title":"AI改文","inputText":"","resultText":"","isProcessing":false,)"
              R"("isCompleted":false,"hasError":false,"nodeScenario":"emptyDocument"}})");
    // Unlike the table, the assistant block does not replace an empty paragraph; it goes in front
    // and pushes the paragraph to {1}.
    EXPECT_EQ(node({1}).type(), "paragraph");
    EXPECT_EQ(selection(), test::caretAt({0}, 0)) << "the selection is left as it was";

    struct Case {
        const char* what;
        std::optional<Selection> selection;
        Path at;
        std::string scenario;
        Json selectedText;
    };
    // The selection decides both place and content. A range puts the block after its last block
    // and takes those blocks' full text, joined by a line break, even though the range starts at
    // offset 2. With a caret or no selection there is no text to pass on, and the null expected
    // here is what attribute gives for it.
    const std::vector<Case> cases = {
        {"a range: the whole text of its blocks", Selection{{{0}, 2}, {{1}, 1}}, {2}, "selectedText", "first line\nsecond"},
        {"a caret: before its block", test::caretAt({1}, 2), {1}, "documentWithoutSelection", nullptr},
        {"no selection", std::nullopt, {0}, "documentWithoutSelection", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openBar(paragraphJson("first line") + "," + paragraphJson("second"), 1200, c.selection);
        pressAi("ai_assistant");
        const Node& block = node(c.at);
        ASSERT_EQ(block.type(), "ai_assistant");
        EXPECT_EQ(block.attribute("nodeScenario"), c.scenario);
        EXPECT_EQ(block.attribute("selectedText"), c.selectedText);
        EXPECT_FALSE(block.attributes().contains("selectionBackup"));
    }
}

TEST_F(EditorToolbarEntriesTest, AiImageDoesNothingWithoutTheAiLayer)
{
    openBar(paragraphJson("text"), 1200, Selection::single({0}, 0, 4));
    // A range of text is selected and compared before and after, so the press is shown to add no
    // block and to leave the text as it was.
    const std::string before = blocks();
    pressAi("ai_image_generator");
    EXPECT_EQ(blocks(), before);
}

TEST_F(EditorToolbarEntriesTest, ExportHandsOverACopyOfTheDocumentWithTheTitle)
{
    openBar(paragraphJson("正文"), 1200, test::caretAt({0}, 1));
    for (const auto& [value, kind] : {std::pair{kExportPdfMenuValue, ToolbarExportKind::pdf},
                                      std::pair{kExportWordMenuValue, ToolbarExportKind::word}}) {
        // The menu is opened to check its rows, but the export itself is started by choose with
        // the value, not by a click on the row.
        toolbar->exportButton()->openMenu();
        ASSERT_NE(toolbar->exportButton()->menu(), nullptr);
        // findChild matches the object name, so the rows must carry their label as object name for
        // this lookup to work.
        auto* row = toolbar->exportButton()->menu()->panel()->findChild<QWidget*>(
            value == kExportPdfMenuValue ? QStringLiteral("导出 PDF") : QStringLiteral("导出 Word"));
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->height(), 48);
        toolbar->exportButton()->choose(value);
        ASSERT_FALSE(exports.empty());
        EXPECT_EQ(exports.back().kind, kind);
        EXPECT_EQ(exports.back().title, "墨帆的文章");
        // The recorded text was written at the moment of the export and the document has not
        // changed since, so the two must match exactly.
        EXPECT_EQ(exports.back().document, writeEditorDocument(state->document()).dump());
    }
    // The title at the moment of the export.
    title = QStringLiteral("改过的标题");
    toolbar->exportButton()->choose(kExportWordMenuValue);
    EXPECT_EQ(exports.back().title, "改过的标题");
    // Two exports from the loop and one after the title changed; a repeated callback for a single
    // choice would show up here.
    EXPECT_EQ(exports.size(), 3U);
}

} // namespace
} // namespace mofan
