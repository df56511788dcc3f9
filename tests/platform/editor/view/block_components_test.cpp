/*
 * Opens small documents in a real editor widget and checks how their blocks look and react. Most
 * tests pass block JSON to the fixture's open, fetch the component at a path and then either query
 * its geometry and fonts or render it to an image and sample pixels. Pixel checks use a colour
 * tolerance, since edges are smoothed. Where a block reacts to input, the test sends keys or
 * clicks and compares the document's JSON or the selection afterwards. Paths count children in
 * document order, which for table cells need not be their place on screen.
 */
#include "editor_view_fixture.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/editor/view/placeholder_block_component.h"
#include "platform/editor/view/standard_block_builders.h"
#include "platform/editor/view/styled_text.h"
#include "platform/editor/view/table_block_component.h"
#include "platform/editor/view/text_block_component.h"
#include "platform/editor/view/todo_checkbox.h"

namespace mofan {
namespace {

using test::caretAt;
using test::paragraphJson;

class BlockComponentsTest : public test::EditorViewTest {
protected:
    // Gives null if the component at the path is not a text block, for example a placeholder box.
    TextBlockComponent* text(const Path& path) const { return dynamic_cast<TextBlockComponent*>(component(path)); }
};

// The three broken blocks fail in different ways: an unknown type, a table without the cells its
// lengths announce, and a paragraph without a delta. One valid paragraph sits among them so that
// there is something to type into.
TEST_F(BlockComponentsTest, UnknownAndInvalidBlocksDrawA30PixelBoxAndAreWrittenBackUnchanged)
{
    const std::string unknown = R"({"type":"mystery","data":{"z":1,"a":[1,2],"delta":"not a delta"}})";
    const std::string invalidTable = R"({"type":"table","data":{"colsLen":2,"rowsLen":1}})";
    const std::string invalidParagraph = R"({"type":"paragraph","data":{"text":"no delta"}})";
    open(unknown + "," + paragraphJson("x") + "," + invalidTable + "," + invalidParagraph, caretAt({1}, 1));
    for (const Path& path : {Path{0}, Path{2}, Path{3}}) {
        auto* box = dynamic_cast<PlaceholderBlockComponent*>(component(path));
        ASSERT_TRUE(box) << pathToString(path).toStdString();
        EXPECT_EQ(box->boxRect().height(), 30);
        // Rendered on white, so a centre pixel that is not white proves that the box paints
        // something and does not merely take up 30 pixels.
        const QImage image = test::renderWidget(box, Qt::white);
        const QPoint inside = box->boxRect().center().toPoint();
        EXPECT_FALSE(test::sameColor(image.pixelColor(inside), Qt::white, 2)) << "the box is drawn";
    }

    QTest::keyClicks(editor, "y");
    // Typing makes the document be written after a change. The other blocks must keep their
    // unknown members and member order, such as "z" before "a".
    EXPECT_EQ(blocks(), unknown + "," + paragraphJson("xy") + "," + invalidTable + "," + invalidParagraph);
}

TEST_F(BlockComponentsTest, HeadingsAreTheTextSizePlusTheirStepAtWeight600)
{
    std::string blocks;
    // Level 7 is one beyond the levels with a size step of their own. The heading of level n
    // stands at path n - 1, and the body paragraph follows at {7}.
    for (int level = 1; level <= 7; ++level) {
        blocks += (level > 1 ? "," : "") + std::string(R"({"type":"heading","data":{"level":)") + std::to_string(level)
            + R"(,"delta":[{"insert":"Heading"}]}})";
    }
    open(blocks + "," + paragraphJson("body"));
    // Added to the text size of 16, so level 1 gives 32 and level 6 gives 16. There are six
    // entries, which is why level 7 is checked after the loop.
    const int extra[] = {16, 12, 8, 4, 2, 0};
    for (int level = 1; level <= 6; ++level) {
        const QFont font = text({level - 1})->richText().baseFont();
        EXPECT_EQ(font.pixelSize(), 16 + extra[level - 1]) << "level " << level;
        EXPECT_EQ(font.weight(), 600) << "level " << level;
    }
    EXPECT_EQ(text({6})->richText().baseFont().pixelSize(), 16) << "level 7: the text size";
    EXPECT_EQ(text({6})->richText().baseFont().weight(), 600);
    EXPECT_EQ(text({7})->richText().baseFont().pixelSize(), 16);
    EXPECT_EQ(text({7})->richText().baseFont().weight(), QFont::Normal);
    EXPECT_GT(text({0})->height(), text({5})->height());
}

TEST_F(BlockComponentsTest, EmptyTextBlocksShowTheirPlaceholder)
{
    // A hint only in a paragraph that is its parent's only child.
    BlockComponentBuilders builders = standardBlockComponentBuilders();
    // Must be set before the editor is built from these builders. A sibling on either side makes
    // the text empty, and so no hint is drawn.
    builders[QStringLiteral("paragraph")]->configuration.placeholderText = [](const Node& node) {
        return node.previous() || node.next() ? QString() : QStringLiteral("Type / for commands");
    };
    state = test::editorWith(paragraphJson(""), caretAt({0}, 0));
    // Builds state, frame and editor by hand instead of calling open, so that the changed builders
    // are used. The frame is the editor's parent and therefore deletes it.
    frame = std::make_unique<ThemedFrame>();
    frame->resize(600, 400);
    editor = new EditorWidget(*state, builders, frame.get());
    editor->setGeometry(0, 0, 600, 400);
    test::showActive(frame.get());

    // Searches the first 120 pixels of the text area for the placeholder colour instead of one
    // fixed point, because where a glyph puts its ink depends on the font.
    const auto hinted = [this](const Path& path) {
        TextBlockComponent* block = text(path);
        const QImage image = test::renderWidget(block, editor->style().background);
        const QColor hint = editor->style().placeholderColor;
        for (int x = qRound(block->textRect().left()); x < qRound(block->textRect().left()) + 120; ++x) {
            for (int y = qRound(block->textRect().top()); y < qRound(block->textRect().bottom()); ++y) {
                if (test::sameColor(image.pixelColor(x, y), hint, 30))
                    return true;
            }
        }
        return false;
    };
    EXPECT_EQ(text({0})->placeholder(), u"Type / for commands");
    EXPECT_TRUE(hinted({0}));

    // Return in the empty paragraph leaves two of them. Each now has a sibling, so the hint must
    // also vanish from the first, whose own content did not change.
    press(Qt::Key_Return);
    EXPECT_FALSE(hinted({0})) << "two empty paragraphs: no hint in either";
    EXPECT_FALSE(hinted({1}));
}

TEST_F(BlockComponentsTest, LinksAreUnderlinedInThePrimaryColourAndInlineCodeIsTwoSmaller)
{
    open(paragraphJson("x"));
    const EditorStyle& style = editor->style();
    // The surrounding text's format, with a size of 16. Inline code takes its size from it, hence
    // the 14 expected below.
    QTextCharFormat base;
    base.setProperty(QTextFormat::FontPixelSize, 16);
    const QTextCharFormat link = formatForAttributes(Json{{"href", "https://example.com"}}, node({0}), style, base);
    EXPECT_TRUE(link.fontUnderline());
    EXPECT_EQ(link.foreground().color(), themeOf(editor).colorScheme().primary);
    const QTextCharFormat code = formatForAttributes(Json{{"code", true}}, node({0}), style, base);
    EXPECT_EQ(code.property(QTextFormat::FontPixelSize).toInt(), 14);
    const QTextCharFormat bold = formatForAttributes(Json{{"bold", true}, {"italic", true}}, node({0}), style, base);
    EXPECT_EQ(bold.fontWeight(), 600);
    EXPECT_TRUE(bold.fontItalic());
}

TEST_F(BlockComponentsTest, BulletMarkersChangeWithDepth)
{
    // Three levels: a disc, a ring, a square.
    open(R"({"type":"bulleted_list","data":{"delta":[{"insert":"one"}]},"children":[)"
         R"({"type":"bulleted_list","data":{"delta":[{"insert":"two"}]},"children":[)"
         R"({"type":"bulleted_list","data":{"delta":[{"insert":"three"}]}}]}]})");
    // The middle of the marker in the block's own coordinates: 13 pixels left of the text and
    // level with the centre of its first line.
    const auto markerCenter = [this](const Path& path) {
        TextBlockComponent* item = text(path);
        const QRectF line = item->richText().lineRect(0).translated(item->textRect().topLeft());
        const qreal x = item->textRect().left() - 13;
        return QPointF(x, line.center().y());
    };
    const QColor ink = editor->style().textColor;
    // Tells whether the pixel at an offset from the marker's middle has the text colour. The
    // shapes are told apart by two points: a ring is empty at the middle, and the corner is inked
    // for a square but not for a disc.
    const auto inked = [&](const Path& path, QPointF offset) {
        const QImage image = test::renderWidget(text(path), Qt::white);
        return test::sameColor(image.pixelColor((markerCenter(path) + offset).toPoint()), ink, 40);
    };
    EXPECT_TRUE(inked({0}, {0, 0})) << "a filled disc";
    EXPECT_FALSE(inked({0}, {2.6, 2.6})) << "round corners";
    EXPECT_FALSE(inked({0, 0}, {0, 0})) << "a ring is empty inside";
    EXPECT_TRUE(inked({0, 0, 0}, {0, 0})) << "a filled square";
    EXPECT_TRUE(inked({0, 0, 0}, {2.2, 2.2})) << "with corners";
}

TEST_F(BlockComponentsTest, NumberedItemsContinueFromTheirNumber)
{
    // Leaves "number" out when none is given, so the item has to take its number from the ones
    // before it.
    const auto item = [](const std::string& text, const std::string& number = "") {
        return R"({"type":"numbered_list","data":{)" + (number.empty() ? "" : R"("number":)" + number + ",")
            + R"("delta":[{"insert":")" + text + R"("}]}})";
    };
    open(item("a", "5") + "," + item("b") + "," + item("c") + "," + paragraphJson("break") + "," + item("d") + ","
         + item("e"));
    // The first item sets 5 and the next two count on to 6 and 7. The paragraph at {3} ends the
    // run, so the items at {4} and {5} start over at 1 and 2.
    const std::vector<std::pair<Path, int>> expected{{{0}, 5}, {{1}, 6}, {{2}, 7}, {{4}, 1}, {{5}, 2}};
    for (const auto& [path, number] : expected)
        EXPECT_EQ(text(path)->listNumber(), number) << pathToString(path).toStdString();

    Transaction transaction;
    // Only the first item's node changes, yet the following two must be renumbered, to 11 and 12,
    // although nothing in their own data did.
    transaction.updateNode(node({0}), Json{{"number", 10}});
    state->apply(std::move(transaction));
    EXPECT_EQ(text({1})->listNumber(), 11);
    EXPECT_EQ(text({2})->listNumber(), 12);
}

TEST_F(BlockComponentsTest, AToDoCheckboxTogglesChecked)
{
    open(R"({"type":"todo_list","data":{"delta":[{"insert":"buy milk"}],"checked":false}})");
    auto* box = component({0})->findChild<TodoCheckbox*>();
    ASSERT_TRUE(box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    // Compared as full text, so the toggle must replace the value where it stands and leave the
    // delta alone.
    EXPECT_EQ(blocks(), R"({"type":"todo_list","data":{"delta":[{"insert":"buy milk"}],"checked":true}})");
    box = component({0})->findChild<TodoCheckbox*>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    EXPECT_EQ(blocks(), R"({"type":"todo_list","data":{"delta":[{"insert":"buy milk"}],"checked":false}})");

    // The box is unchecked at this point, so a click that still got through would set the
    // attribute to true.
    state->setEditable(false);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, box->rect().center());
    EXPECT_EQ(node({0}).attribute("checked"), Json(false)) << "read-only";
}

TEST_F(BlockComponentsTest, TablesPlaceTheirCellsByPosition)
{
    // Cells listed out of order still land in their column and row.
    const auto cell = [](int col, int row, const std::string& text) {
        return R"({"type":"table/cell","data":{"colPosition":)" + std::to_string(col) + R"(,"rowPosition":)"
            + std::to_string(row) + R"(},"children":[)" + paragraphJson(text) + "]}";
    };
    // The order is d, a, b, c, so path {0, 0} is the cell in column 1, row 1 and {0, 1} the one in
    // column 0, row 0. A layout that followed the order of the children would put d at the top
    // left and fail the first two checks.
    open(R"({"type":"table","data":{"colsLen":2,"rowsLen":2},"children":[)" + cell(1, 1, "d") + "," + cell(0, 0, "a")
         + "," + cell(1, 0, "b") + "," + cell(0, 1, "c") + "]}");
    auto* table = dynamic_cast<TableBlockComponent*>(component({0}));
    ASSERT_TRUE(table);
    const auto cellRect = [this](const Path& path) { return component(path)->geometry(); };
    EXPECT_GT(cellRect({0, 0}).left(), cellRect({0, 1}).left()) << "d right of a";
    EXPECT_GT(cellRect({0, 0}).top(), cellRect({0, 1}).top()) << "d below a";
    EXPECT_EQ(cellRect({0, 2}).top(), cellRect({0, 1}).top()) << "b beside a";
    EXPECT_EQ(cellRect({0, 3}).left(), cellRect({0, 1}).left()) << "c under a";

    // Path {0, 0, 0} is the paragraph inside cell d, so the click has to pass through the table
    // and the cell to reach it.
    click(caretPoint({0, 0, 0}, 1));
    EXPECT_EQ(selection(), caretAt({0, 0, 0}, 1)) << "a click reaches the text in a cell";
}

TEST_F(BlockComponentsTest, ARowsOrAColumnsBackgroundFillsItsCells)
{
    // Row 0 red, column 1 blue: the row's colour lies over the column's.
    const auto cell = [](int col, int row, const std::string& extra) {
        return R"({"type":"table/cell","data":{"colPosition":)" + std::to_string(col) + R"(,"rowPosition":)"
            + std::to_string(row) + extra + R"(},"children":[)" + paragraphJson("") + "]}";
    };
    const std::string red = R"(,"rowBackgroundColor":"0xffff0000")";
    const std::string blue = R"(,"colBackgroundColor":"0xff0000ff")";
    // The cells are listed row by row, and the second one carries both colours to show which wins.
    // The third has neither and must stay white, so a colour may not spread beyond its own row or
    // column.
    open(R"({"type":"table","data":{"colsLen":2,"rowsLen":2},"children":[)" + cell(0, 0, red) + ","
         + cell(1, 0, red + blue) + "," + cell(0, 1, "") + "," + cell(1, 1, blue) + "]}");
    auto* table = dynamic_cast<TableBlockComponent*>(component({0}));
    ASSERT_TRUE(table);
    const QImage image = test::renderWidget(table, Qt::white);
    const auto colourIn = [&](const Path& path) {
        const QRect cellRect = component(path)->geometry();
        // Near a cell's lower right corner, clear of its text and grid lines.
        return image.pixelColor(cellRect.bottomRight() - QPoint(4, 4));
    };
    EXPECT_TRUE(test::sameColor(colourIn({0, 0}), Qt::red, 2));
    EXPECT_TRUE(test::sameColor(colourIn({0, 1}), Qt::red, 2)) << "the row over the column";
    EXPECT_TRUE(test::sameColor(colourIn({0, 2}), Qt::white, 2));
    EXPECT_TRUE(test::sameColor(colourIn({0, 3}), Qt::blue, 2));
}

TEST_F(BlockComponentsTest, QuotesAndRightToLeftTextDrawOnTheirStartSide)
{
    // The paragraph's direction is "auto", so it has to be found from its Hebrew text, while the
    // quote keeps the default side.
    open(R"({"type":"quote","data":{"delta":[{"insert":"quoted"}]}},)"
         R"({"type":"paragraph","data":{"textDirection":"auto","delta":[{"insert":"שלום עולם"}]}})");
    EXPECT_EQ(text({1})->textDirection(), Qt::RightToLeft);
    const QRectF rtl = *text({1})->caretRect(0);
    EXPECT_GT(rtl.left(), text({1})->width() / 2) << "the start of right-to-left text is on the right";

    const QImage quote = test::renderWidget(text({0}), Qt::white);
    // A point 2 pixels from the left edge at half the height, where the quote's bar must be.
    const QColor bar = quote.pixelColor(2, text({0})->height() / 2);
    EXPECT_TRUE(test::sameColor(bar, editor->style().quoteColor, 30));
    EXPECT_GT(text({0})->textRect().left(), 10) << "the text starts after the bar";
}

TEST_F(BlockComponentsTest, ARightToLeftEditorIndentsNestedBlocksFromTheRight)
{
    open(R"({"type":"bulleted_list","data":{"delta":[{"insert":"outer"}]},"children":[)"
         R"({"type":"bulleted_list","data":{"delta":[{"insert":"inner"}]}}]})");
    // Taken before the direction changes, as the comparison needs the left-to-right position.
    const int leftToRight = component({0, 0})->geometry().left();
    editor->setLayoutDirection(Qt::RightToLeft);

    EXPECT_EQ(text({0})->textDirection(), Qt::RightToLeft);
    BlockComponent* inner = component({0, 0});
    EXPECT_LT(inner->geometry().left(), leftToRight) << "the indent moved to the right side";
    // QRect::right() is the last pixel inside, one less than left plus width. With the indent of
    // 26 at the right, a parent 600 pixels wide gives 600 - 1 - 26 = 573.
    EXPECT_EQ(inner->geometry().right(), text({0})->width() - 1 - 26);
    EXPECT_GT(text({0})->caretRect(0)->left(), text({0})->width() / 2) << "text starts on the right";
}

} // namespace
} // namespace mofan
