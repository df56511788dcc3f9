// The two diff panes: headers, rows as a person sees them, status colours,
// and each pane following the other's scrolling.
#include "file_compare/views/diff_colors.h"
#include "file_compare/views/diff_panes_env.h"
#include "kit/theme/with_opacity.h"

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace mofan {
namespace {

// Adds nothing of its own to the environment: each test builds its panes with makePanes() and then
// reads them as a user would, through the headers, the scroll bars and rowLook(), which reports
// how one row is drawn.
class DiffPanesViewTest : public test::DiffPanesEnv {};

TEST_F(DiffPanesViewTest, EmptyTablesShowBothHeadersAndNoRows)
{
    // Two empty texts give no rows at all, not one empty line each; the headers still stand above
    // the empty lists.
    makePanes(QString(), QString());
    for (DiffPaneHeader* header : {view->leftHeader(), view->rightHeader()}) {
        EXPECT_TRUE(header->isVisible());
        EXPECT_EQ(header->caption(), u"对比视图"_qs);
        EXPECT_EQ(header->badge(), u"对比"_qs);
    }
    EXPECT_EQ(view->leftHeader()->name(), u"草稿 1.md"_qs);
    EXPECT_EQ(view->rightHeader()->name(), u"草稿 2.md"_qs);
    EXPECT_EQ(view->leftRows()->rowCount(), 0);
    EXPECT_EQ(view->rightRows()->rowCount(), 0);
    // A maximum of 0 means that there is nothing to scroll.
    EXPECT_EQ(view->leftRows()->verticalScrollBar()->maximum(), 0);
}

TEST_F(DiffPanesViewTest, RowsShowNumbersTextAndStatus)
{
    // Left "\nkeep\n": no line 1, a line of only its start at 3, and a
    // padding line 4 for the right's extra line.
    makePanes(u"\nkeep\n"_qs, u"new\nkeep\n\nmore"_qs);
    // The expected colours come from the same palette the panes use, so this test checks which
    // colour a row picks; the colour values themselves are checked in DiffColorsTest.
    const DiffColors light = DiffColors::of(Brightness::light);
    DiffRowList* left = view->leftRows();
    DiffRowList* right = view->rightRows();
    // Both panes must have the same number of rows, padded where one text is shorter. The check is
    // an ASSERT because the cases below read rows 0 to 3 of both panes.
    ASSERT_EQ(left->rowCount(), 4);
    ASSERT_EQ(right->rowCount(), 4);

    // The row index counts from 0 and the shown number from 1, so row 2 expects number 3.
    // Placeholder rows have no number, and their numberColor and tint are left invalid here
    // because the loop does not compare them.
    struct RowCase {
        const char* name;
        DiffRowList* pane;
        int row;
        bool placeholder;
        std::optional<int> number;
        QColor numberColor;
        QColor tint;
        QList<DiffSegment> segments;
    };
    // Unchanged rows are expected to have a fully transparent tint, which is not the same as the
    // default, invalid QColor of the placeholder cases.
    const QColor none = Qt::transparent;
    const std::vector<RowCase> cases = {
        {"missing line", left, 0, true, std::nullopt, {}, {}, {}},
        {"line start only", left, 2, false, 3, light.unchangedText, none, {}},
        {"padding line", left, 3, true, std::nullopt, {}, {}, {}},
        {"unchanged line", left, 1, false, 2, light.unchangedText, none, {{u"keep"_qs, DiffBlockType::unchanged}}},
        {"row 1 takes its first character's status", right, 0, false, 1, light.addedText,
         withOpacity(light.addedHighlight, 0.05), {{u"new"_qs, DiffBlockType::added}}},
        {"a later added line starts unchanged", right, 3, false, 4, light.unchangedText, none,
         {{u"more"_qs, DiffBlockType::added}}},
    };
    // Every case checks the placeholder flag, the number and the segments; colours are compared
    // for real lines alone.
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        const DiffRowList::RowLook look = c.pane->rowLook(c.row);
        EXPECT_EQ(look.placeholder, c.placeholder);
        EXPECT_EQ(look.number, c.number);
        EXPECT_EQ(look.segments, c.segments);
        if (c.placeholder) {
            // A placeholder has no text that could wrap, so its height is exactly the minimum.
            EXPECT_EQ(look.rect.height(), DiffRowList::kRowMinHeight);
        } else {
            EXPECT_EQ(look.numberColor, c.numberColor);
            EXPECT_EQ(look.tint, c.tint);
            // A real line may be taller than the minimum because its text can wrap or need more
            // room, so this is a lower bound and not an exact height.
            EXPECT_GE(look.rect.height(), DiffRowList::kRowMinHeight);
        }
    }
}

TEST_F(DiffPanesViewTest, AChangeInsideALineColoursOnlyTheCharacters)
{
    // The texts share "ab" and differ in the last character, so each pane splits its single row
    // into an unchanged segment "ab" and a changed one, "c" removed on the left and "d" added on
    // the right.
    makePanes(u"abc"_qs, u"abd"_qs);
    const DiffColors light = DiffColors::of(Brightness::light);
    const DiffRowList::RowLook left = view->leftRows()->rowLook(0);
    const DiffRowList::RowLook right = view->rightRows()->rowLook(0);
    EXPECT_EQ(left.segments, (QList<DiffSegment> {{u"ab"_qs, DiffBlockType::unchanged}, {u"c"_qs, DiffBlockType::removed}}));
    EXPECT_EQ(right.segments, (QList<DiffSegment> {{u"ab"_qs, DiffBlockType::unchanged}, {u"d"_qs, DiffBlockType::added}}));
    // The row begins with unchanged text, so its number and background stay neutral although a
    // change follows in the same line.
    for (const DiffRowList::RowLook& look : {left, right}) {
        EXPECT_EQ(look.numberColor, light.unchangedText);
        EXPECT_EQ(look.tint, QColor(Qt::transparent));
    }
}

TEST(DiffColorsTest, StatusColoursLightAndDark)
{
    // For added and removed text the tint is the highlight colour at 5 percent opacity; for
    // unchanged text both are transparent. The text colour is kept as a string, which also serves
    // to check the colour in diffCodeTextStyle().
    struct ColourCase {
        Brightness brightness;
        DiffBlockType status;
        const char* text;
        QColor highlight;
        QColor tint;
    };
    const QColor none = Qt::transparent;
    // Builds the expected tint from the same hex string as the highlight, so that the two columns
    // of a case cannot drift apart.
    const auto tint = [](const char* colour) { return withOpacity(QColor(colour), 0.05); };
    const std::vector<ColourCase> cases = {
        {Brightness::light, DiffBlockType::unchanged, "#374151", none, none},
        {Brightness::light, DiffBlockType::added, "#166534", QColor("#F0FDF4"), tint("#F0FDF4")},
        {Brightness::light, DiffBlockType::removed, "#9A3412", QColor("#FEF7F0"), tint("#FEF7F0")},
        {Brightness::dark, DiffBlockType::unchanged, "#D2D4D8", none, none},
        {Brightness::dark, DiffBlockType::added, "#71E094", QColor("#24392C"), tint("#24392C")},
        {Brightness::dark, DiffBlockType::removed, "#FFD090", QColor("#453021"), tint("#453021")},
    };
    for (const ColourCase& c : cases) {
        // Names the status and the brightness in a failure message, since all six cases share the
        // same expectations.
        SCOPED_TRACE(toString(c.status).toStdString() + (c.brightness == Brightness::dark ? " dark" : " light"));
        const DiffColors colors = DiffColors::of(c.brightness);
        EXPECT_EQ(colors.text(c.status), QColor(c.text));
        EXPECT_EQ(colors.highlight(c.status), c.highlight);
        EXPECT_EQ(colors.rowTint(c.status), c.tint);
        const TextStyle style = diffCodeTextStyle(c.status, c.brightness);
        EXPECT_EQ(style.color, QColor(c.text));
        EXPECT_EQ(style.fontSize, 13);
        // Compared exactly and not within a tolerance: the style has to carry the very value 1.6.
        EXPECT_EQ(style.lineHeight, 1.6);
    }
    // The order matters: Qt tries the families from first to last, so the generic monospace has to
    // stay at the end as the fallback.
    EXPECT_EQ(diffCodeFont(diffCodeTextStyle(DiffBlockType::unchanged)).families(),
              QStringList({u"SF Mono"_qs, u"Monaco"_qs, u"monospace"_qs}));
}

TEST_F(DiffPanesViewTest, ScrollingOnePaneBringsTheOtherToTheSameOffset)
{
    // Both texts have 80 lines, so both panes can reach every offset used below and neither is
    // stopped early by its own end.
    makePanes(numberedLines(80), numberedLines(80, u"第 "_qs));
    QScrollBar* left = view->leftRows()->verticalScrollBar();
    QScrollBar* right = view->rightRows()->verticalScrollBar();
    // Guards the test itself: with a smaller maximum, setValue(350) could be cut off and the equal
    // offsets would prove nothing.
    ASSERT_GT(left->maximum(), 400);
    // A scroll bar emits valueChanged only when its value really changes, so the counts show every
    // move, including one bounced back by the other pane.
    QSignalSpy leftMoves(left, &QScrollBar::valueChanged);
    QSignalSpy rightMoves(right, &QScrollBar::valueChanged);

    left->setValue(200);
    EXPECT_EQ(right->value(), 200);
    // Each pane moved once: the follower's own notification moved nothing back.
    EXPECT_EQ(leftMoves.size(), 1);
    // A second entry here would mean that the follower's change had gone back to the leader and
    // come round again.
    EXPECT_EQ(rightMoves.size(), 1);

    // Within a pixel neither moves the other.
    right->setValue(201);
    // The right pane stands at 201 and the left stays at 200; this tolerance of one pixel keeps
    // the two from chasing each other.
    EXPECT_EQ(left->value(), 200);
    EXPECT_EQ(leftMoves.size(), 1);

    right->setValue(350);
    EXPECT_EQ(left->value(), 350);
    // The left pane moved to 200 and then to 350. The right one moved to 200 as follower, to 201
    // on its own and to 350, which makes three.
    EXPECT_EQ(leftMoves.size(), 2);
    EXPECT_EQ(rightMoves.size(), 3);
}

TEST_F(DiffPanesViewTest, AFollowerThatEndsSoonerDoesNotPullTheLeaderBack)
{
    // Long wrapped lines make the left pane much taller than the right one.
    QString longLines;
    // Each line is a phrase of 8 characters repeated 30 times, so 240 characters that have to wrap
    // in the pane.
    for (int i = 0; i < 30; ++i)
        longLines += QString(u"很长的一行文字，"_qs).repeated(30) + u'\n';
    makePanes(longLines, numberedLines(30));
    QScrollBar* left = view->leftRows()->verticalScrollBar();
    QScrollBar* right = view->rightRows()->verticalScrollBar();
    // Scrolling measures the rows that come into view; go down in steps.
    for (int i = 0; i < 200 && left->value() < left->maximum(); ++i)
        left->setValue(left->value() + 300);
    // Makes sure that the panes really differ in scroll range; with equal ranges the follower
    // would never be cut off.
    ASSERT_GT(left->maximum(), right->maximum());
    // The right pane stops at its own end, while the left one stays at its larger offset. If the
    // follower's clamped value were sent back, the left pane would jump up to it.
    EXPECT_EQ(right->value(), right->maximum());
    EXPECT_EQ(left->value(), left->maximum());
}

TEST_F(DiffPanesViewTest, AWrappedLineMakesItsRowTaller)
{
    // The second line on the left has 23 characters repeated 40 times, 920 in all. The window size
    // is given here so that the wrapping does not depend on the default size.
    makePanes(u"short\n"_qs + QString(u"a long line that wraps "_qs).repeated(40), u"short\nx"_qs,
              Brightness::light, QSize(900, 600));
    const DiffRowList::RowLook wrapped = view->leftRows()->rowLook(1);
    const DiffRowList::RowLook plain = view->rightRows()->rowLook(1);
    // More than twice the minimum height shows that the text took several lines. The row beside it
    // keeps the minimum, so each pane measures its own rows and does not stretch them to match the
    // other.
    EXPECT_GT(wrapped.rect.height(), 2 * DiffRowList::kRowMinHeight);
    EXPECT_EQ(plain.rect.height(), DiffRowList::kRowMinHeight);
}

TEST_F(DiffPanesViewTest, ANewViewStartsAtTheTop)
{
    const QString text = numberedLines(100);
    makePanes(text, text);
    view->leftRows()->verticalScrollBar()->setValue(500);
    // Confirms that both panes had really moved, as otherwise the zero offsets of the new view
    // would mean nothing.
    ASSERT_EQ(view->rightRows()->offset(), 500);
    // Leaving the comparison removes the view; coming back makes a new one.
    makePanes(text, text);
    EXPECT_EQ(view->leftRows()->offset(), 0);
    EXPECT_EQ(view->rightRows()->offset(), 0);
}

TEST_F(DiffPanesViewTest, NewInputsKeepTheOffsets)
{
    // Unlike the test above, this one hands new inputs to the existing view, which must keep the
    // reader's place.
    const QString text = numberedLines(100);
    makePanes(text, text);
    view->leftRows()->verticalScrollBar()->setValue(300);
    // The new right text only gains characters at its end, so offset 300 remains within range on
    // both sides.
    view->setInputs(std::make_shared<const LineDiffResult>(computeLineDiffNow(text, text + u"末尾"_qs)),
                    u"甲"_qs, u"乙"_qs);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->leftRows()->offset(), 300);
    EXPECT_EQ(view->rightRows()->offset(), 300);
    // The changed name proves that the new inputs were taken over, and that the offsets did not
    // survive merely because the call was ignored.
    EXPECT_EQ(view->rightHeader()->name(), u"乙"_qs);
}

TEST_F(DiffPanesViewTest, RowsAreBuiltAsTheyShow)
{
    // The text is long enough that building a widget or layout for every row up front would show
    // clearly in the count.
    const QString text = numberedLines(20000);
    makePanes(text, text);
    DiffRowList* rows = view->leftRows();
    EXPECT_EQ(rows->rowCount(), 20001);
    // rowCount() covers the whole text while builtRowCount() stays near what fits in the window.
    EXPECT_LT(rows->builtRowCount(), 30);
    rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum() / 2);
    QCoreApplication::processEvents();
    // After a jump to the middle the count may grow by another screenful, but the thousands of
    // rows jumped over must not be built on the way.
    EXPECT_LT(rows->builtRowCount(), 60);
}

TEST_F(DiffPanesViewTest, TextOfARowCanBeSelectedAndCopied)
{
    makePanes(u"第一行\n第二行的文字"_qs, u"第一行\n第二行的文字"_qs);
    DiffRowList* rows = view->leftRows();
    const DiffRowList::RowLook look = rows->rowLook(1);
    // The text begins one pixel after the number cell, so the drag below starts beyond the line
    // number.
    const int textLeft = look.rect.left() + DiffRowList::kNumberCellWidth + 1;
    const int y = look.rect.center().y();
    // Press and release share one y, which keeps the selection within row 1. It starts at the left
    // edge of the text and ends 2 pixels before the right edge of the row, past the last
    // character, so the whole line is selected without its number.
    QTest::mousePress(rows->viewport(), Qt::LeftButton, {}, QPoint(textLeft + 1, y));
    QTest::mouseMove(rows->viewport(), QPoint(look.rect.right() - 2, y));
    QTest::mouseRelease(rows->viewport(), Qt::LeftButton, {}, QPoint(look.rect.right() - 2, y));
    EXPECT_EQ(rows->selectedText(), u"第二行的文字"_qs);
    rows->setFocus();
    // Copying has to put exactly the selected text on the clipboard, with neither the line number
    // nor the first row.
    QTest::keyClick(rows, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), u"第二行的文字"_qs);
}

} // namespace
} // namespace mofan
