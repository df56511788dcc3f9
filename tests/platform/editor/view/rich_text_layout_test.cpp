// The rich text layout of text broken by line separators: one line per
// paragraph, caret and selection across the breaks, and an edit of one line
// that lays out exactly like a fresh layout of the new text.
#include "platform/editor/view/rich_text_layout.h"

#include <QFont>

#include <gtest/gtest.h>

namespace mofan {
namespace {

constexpr qreal kRichTextTestWidth = 400;

QString richTextLines(std::initializer_list<const char*> lines)
{
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list.join(QChar(QChar::LineSeparator));
}

StyledText richTextStyled(const QString& text)
{
    // A bold run on every line's first word, so that formats cross nothing.
    StyledText styled{text, {}};
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    int start = 0;
    for (const QString& line : text.split(QChar(QChar::LineSeparator))) {
        const int word = static_cast<int>(line.indexOf(u' '));
        if (word > 0)
            styled.formats.append(QTextLayout::FormatRange{start, word, bold});
        start += static_cast<int>(line.size()) + 1;
    }
    return styled;
}

void layOutRichText(RichTextLayout& layout, const QString& text)
{
    QFont font;
    font.setPixelSize(15);
    layout.setBaseFont(font);
    layout.setText(richTextStyled(text));
    layout.layout(kRichTextTestWidth);
}

TEST(RichTextLayoutLines, EachSeparatedLineIsALine)
{
    RichTextLayout layout;
    layOutRichText(layout, richTextLines({"def f(x):", "", "    return x", ""}));
    EXPECT_EQ(layout.lineCount(), 4);
    for (int line = 1; line < layout.lineCount(); ++line)
        EXPECT_GE(layout.lineRect(line).top(), layout.lineRect(line - 1).bottom() - 0.5) << line;
    // The caret before a separator ends its line; after it, the next starts.
    EXPECT_EQ(layout.lineOf(9), 0);
    EXPECT_EQ(layout.lineOf(10), 1);
    EXPECT_EQ(layout.lineOf(11), 2);
    EXPECT_EQ(layout.lineOf(24), 3);
    EXPECT_LT(layout.caretRect(10).left(), 1);
    EXPECT_GT(layout.caretRect(11).top(), layout.caretRect(10).top());
    // Positions by point and by line.
    EXPECT_EQ(layout.offsetAt(QPointF(0, layout.lineRect(2).center().y())), 11);
    EXPECT_EQ(layout.offsetOnLine(0, 1000), 9);
    EXPECT_EQ(layout.offsetOnLine(3, 0), 24);
    // A selection over the empty line shows it, past its end.
    const QList<QRectF> rects = layout.selectionRects(5, 15);
    ASSERT_EQ(rects.size(), 3);
    EXPECT_GT(rects.at(1).width(), 0);
    EXPECT_EQ(rects.at(1).top(), layout.lineRect(1).top());
}

TEST(RichTextLayoutLines, AnEmptyLineIsAsHighAsTheTextAroundIt)
{
    // Large text throughout: the empty line between takes its size too.
    QTextCharFormat large;
    large.setProperty(QTextFormat::FontPixelSize, 30);
    const QString text = richTextLines({"one", "", "two"});
    RichTextLayout layout;
    QFont font;
    font.setPixelSize(15);
    layout.setBaseFont(font);
    layout.setText(StyledText{text, {QTextLayout::FormatRange{0, static_cast<int>(text.size()), large}}});
    layout.layout(kRichTextTestWidth);
    ASSERT_EQ(layout.lineCount(), 3);
    EXPECT_EQ(layout.lineRect(1).height(), layout.lineRect(0).height());
    EXPECT_EQ(layout.lineRect(2).height(), layout.lineRect(0).height());
}

TEST(RichTextLayoutLines, AnEditedLineLaysOutLikeAFreshLayout)
{
    const QString before = richTextLines({"alpha beta", "gamma delta", "epsilon zeta eta theta iota kappa lambda mu",
                                          "nu xi omicron"});
    const QString after = richTextLines({"alpha beta", "gamma delta!", "epsilon zeta eta theta iota kappa lambda mu",
                                         "", "nu xi omicron"});
    RichTextLayout edited;
    layOutRichText(edited, before);
    layOutRichText(edited, after);
    RichTextLayout fresh;
    layOutRichText(fresh, after);
    ASSERT_EQ(edited.lineCount(), fresh.lineCount());
    EXPECT_EQ(edited.height(), fresh.height());
    for (int line = 0; line < fresh.lineCount(); ++line)
        EXPECT_EQ(edited.lineRect(line), fresh.lineRect(line)) << line;
    for (int offset = 0; offset <= after.size(); ++offset) {
        EXPECT_EQ(edited.caretRect(offset), fresh.caretRect(offset)) << offset;
        EXPECT_EQ(edited.lineOf(offset), fresh.lineOf(offset)) << offset;
    }
    EXPECT_EQ(edited.selectionRects(3, 40), fresh.selectionRects(3, 40));
    // A narrower width lays every paragraph out again.
    edited.layout(120);
    fresh.layout(120);
    EXPECT_EQ(edited.lineCount(), fresh.lineCount());
    EXPECT_GT(fresh.lineCount(), 5);
}

TEST(RichTextLayoutLines, ACompositionInALaterLineStaysOnIt)
{
    RichTextLayout layout;
    layOutRichText(layout, richTextLines({"one", "two"}));
    layout.setComposition(6, QStringLiteral("中文"), 2);
    layout.layout(kRichTextTestWidth);
    EXPECT_EQ(layout.lineCount(), 2);
    EXPECT_EQ(layout.compositionCaretRect().top(), layout.caretRect(6).top());
    EXPECT_GT(layout.compositionCaretRect().left(), layout.caretRect(6).left());
}

} // namespace
} // namespace mofan
