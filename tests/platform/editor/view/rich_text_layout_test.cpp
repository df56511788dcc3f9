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

// Ranges in order as a code block gives them: the first word of each line
// bold, text from a quote to the next one (across lines) large and red, the
// rest (line breaks too) a little larger than the base; equal looks share one
// format.
StyledText richTextQuoted(const QString& text)
{
    QTextCharFormat plain;
    plain.setProperty(QTextFormat::FontPixelSize, 20);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat quoted;
    quoted.setForeground(QColor(200, 0, 0));
    quoted.setProperty(QTextFormat::FontPixelSize, 24);
    StyledText styled{text, {}};
    const auto add = [&](int from, int to, const QTextCharFormat& format) {
        if (to > from)
            styled.formats.append(QTextLayout::FormatRange{from, to - from, format});
    };
    int i = 0;
    const int size = static_cast<int>(text.size());
    bool lineStart = true;
    while (i < size) {
        if (text[i] == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            const int end = close < 0 ? size : static_cast<int>(close) + 1;
            add(i, end, quoted);
            i = end;
            lineStart = false;
            continue;
        }
        int end = i;
        if (lineStart && text[i].isLetter()) {
            while (end < size && text[end].isLetter())
                ++end;
            add(i, end, bold);
        } else {
            while (end < size && text[end] != u'"' && !(end > i && text[end - 1] == QChar(QChar::LineSeparator)))
                ++end;
            add(i, end, plain);
        }
        lineStart = text[end - 1] == QChar(QChar::LineSeparator);
        i = end;
    }
    return styled;
}

void expectLaidOutAlike(const RichTextLayout& edited, const RichTextLayout& fresh, const std::string& what)
{
    ASSERT_EQ(edited.lineCount(), fresh.lineCount()) << what;
    EXPECT_EQ(edited.height(), fresh.height()) << what;
    for (int line = 0; line < fresh.lineCount(); ++line)
        EXPECT_EQ(edited.lineRect(line), fresh.lineRect(line)) << what << " line " << line;
    const int size = static_cast<int>(fresh.text().size());
    for (int offset = 0; offset <= size; ++offset) {
        EXPECT_EQ(edited.caretRect(offset), fresh.caretRect(offset)) << what << " offset " << offset;
        EXPECT_EQ(edited.lineOf(offset), fresh.lineOf(offset)) << what << " offset " << offset;
    }
    EXPECT_EQ(edited.selectionRects(0, size, true), fresh.selectionRects(0, size, true)) << what;
}

// Edits one after the other on one layout, each compared with a layout made
// from scratch of the same text: lines typed in, joined, split, emptied, and
// quotes that restyle every line after them.
TEST(RichTextLayoutLines, ALayoutEditedInPlaceIsTheLayoutOfTheNewText)
{
    struct LayoutEdit {
        const char* name;
        int at; // from the end when negative: -1 is the end
        int removed;
        const char* inserted;
    };
    const std::vector<LayoutEdit> edits = {
        {"types at the end", -1, 0, "a"},
        {"deletes it again", -1, 1, ""},
        {"types in a middle line", 14, 0, "x"},
        {"opens a quote that runs to the end", 20, 0, "\""},
        {"closes it two lines on", 52, 0, "\""},
        {"removes the opening", 20, 1, ""},
        {"ends a line", 30, 0, "\u2028"},
        {"joins it back", 30, 1, ""},
        {"adds empty lines", 0, 0, "\u2028\u2028"},
        {"types into the first", 0, 0, "top"},
        {"deletes across lines", 5, 25, ""},
        {"makes a line like another", 0, 3, "delta"},
        {"wraps a line", 40, 0, "wrap wrap wrap wrap wrap wrap wrap wrap wrap wrap wrap wrap wrap wrap"},
        {"empties the text", 0, -1, ""},
        {"writes lines into it", 0, 0, "one\u2028\u2028\"two\u2028three"},
        {"types into an empty line", 4, 0, "x"},
        {"empties it again", 4, 1, ""},
        {"adds lines inside the open quote", -1, 0, "\u2028\u2028four"},
        {"types into a quoted empty line", -6, 0, "x"},
        {"empties that line again", -6, 1, ""},
    };
    QString text = richTextLines({"alpha beta", "gamma delta", "epsilon zeta", "", "eta theta", "iota kappa",
                                  "lambda mu", "nu xi omicron"});
    QFont font;
    font.setPixelSize(15);
    RichTextLayout edited;
    edited.setBaseFont(font);
    edited.setText(richTextQuoted(text));
    edited.layout(kRichTextTestWidth);
    for (const LayoutEdit& edit : edits) {
        const int size = static_cast<int>(text.size());
        const int at = edit.at < 0 ? size + 1 + edit.at - edit.removed : std::min(edit.at, size);
        const int removed = edit.removed < 0 ? static_cast<int>(text.size()) : edit.removed;
        text.replace(at, removed, QString::fromUtf8(edit.inserted));
        std::vector<QRectF> linesBefore;
        for (int line = 0; line < edited.lineCount(); ++line)
            linesBefore.push_back(edited.lineRect(line));
        edited.setText(richTextQuoted(text));
        edited.layout(kRichTextTestWidth);
        // Lines outside the band said to be laid out anew stand as they stood.
        if (const auto band = edited.changedBand()) {
            for (int line = 0; line < edited.lineCount(); ++line) {
                const QRectF rect = edited.lineRect(line);
                if (rect.bottom() > band->first && rect.top() < band->second)
                    continue;
                EXPECT_NE(std::find(linesBefore.begin(), linesBefore.end(), rect), linesBefore.end())
                    << edit.name << " line " << line;
            }
        }
        RichTextLayout fresh;
        fresh.setBaseFont(font);
        fresh.setText(richTextQuoted(text));
        fresh.layout(kRichTextTestWidth);
        expectLaidOutAlike(edited, fresh, edit.name);
    }
}

// Text broken at "\n" lays out as the same text with line separators does,
// a separator in it still ending its line; edited in place too; without the
// setting a "\n" ends no paragraph.
TEST(RichTextLayoutLines, LineFeedsBreakLikeSeparatorsWhenAsked)
{
    QFont font;
    font.setPixelSize(15);
    const auto withSeparators = [](QString text) { return text.replace(u'\n', QChar(QChar::LineSeparator)); };
    // The same formats at the same offsets either way.
    const auto laidOut = [&](RichTextLayout& layout, const QString& text) {
        StyledText styled = richTextQuoted(withSeparators(text));
        styled.text = text;
        layout.setBaseFont(font);
        layout.setText(std::move(styled));
        layout.layout(kRichTextTestWidth);
    };
    for (const char* text : {"alpha beta\ngamma \"delta\n\nepsilon\" zeta\n", "\n\none\u2028two\nthree", "", "\n"}) {
        const QString fed = QString::fromUtf8(text);
        RichTextLayout fresh;
        laidOut(fresh, withSeparators(fed));
        RichTextLayout broken;
        broken.setBreakAtLineFeeds(true);
        laidOut(broken, fed);
        expectLaidOutAlike(broken, fresh, text);
        // An edit keeps the lines around it.
        const QString edited = fed + QStringLiteral("x\ny");
        laidOut(broken, edited);
        RichTextLayout freshEdited;
        laidOut(freshEdited, withSeparators(edited));
        expectLaidOutAlike(broken, freshEdited, std::string(text) + " edited");
    }
    RichTextLayout unbroken;
    laidOut(unbroken, QStringLiteral("one\ntwo"));
    EXPECT_EQ(unbroken.lineCount(), 1);
}

// An edit given by its span: the ranges of a fresh build of the new text
// take the place of those over the span, a composition shown meanwhile
// stays where it is, and a span that does not fit changes nothing.
TEST(RichTextLayoutLines, AnEditGivenByItsSpanLaysOutAsTheNewText)
{
    QFont font;
    font.setPixelSize(15);
    const QString before = richTextLines({"alpha \"beta", "gamma delta", "epsilon\" zeta", "eta"});
    const QString after = richTextLines({"alpha \"beta", "gamma", "x delta", "epsilon\" zeta", "eta"});
    const StyledText fresh = richTextQuoted(after);
    // The span from the start of the second line to the end of the third.
    const int from = static_cast<int>(after.indexOf(QStringLiteral("gamma")));
    const int to = static_cast<int>(after.indexOf(QStringLiteral("epsilon")));
    QList<QTextLayout::FormatRange> inside;
    for (const QTextLayout::FormatRange& range : fresh.formats) {
        const int start = std::max(range.start, from);
        const int end = std::min(range.start + range.length, to);
        if (end > start)
            inside.push_back({start, end - start, range.format});
    }
    for (const bool composing : {false, true}) {
        SCOPED_TRACE(composing ? "composing" : "not composing");
        RichTextLayout edited;
        edited.setBaseFont(font);
        edited.setText(richTextQuoted(before));
        edited.layout(kRichTextTestWidth);
        if (composing)
            edited.setComposition(2, QStringLiteral("中文"), 1);
        EXPECT_FALSE(edited.editText(after, to, from, inside));
        EXPECT_FALSE(edited.editText(after, from, static_cast<int>(after.size()) + 1, inside));
        EXPECT_EQ(edited.text(), before);
        ASSERT_TRUE(edited.editText(after, from, to, inside));
        edited.layout(kRichTextTestWidth);
        RichTextLayout whole;
        whole.setBaseFont(font);
        whole.setText(fresh);
        if (composing)
            whole.setComposition(2, QStringLiteral("中文"), 1);
        whole.layout(kRichTextTestWidth);
        EXPECT_TRUE(edited.formats() == fresh.formats);
        expectLaidOutAlike(edited, whole, composing ? "composing" : "plain");
    }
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
