#pragma once
// The laid-out text of one block: a QTextLayout over the block's styled
// text, with the editor's line height, the block's direction and alignment,
// an input-method composition shown inline at the caret, and the geometry
// the caret and the selection need. Offsets are those of the block's text
// (UTF-16 code units), never inside the composition. Coordinates start at
// the top left corner of the text area.
//
// The layout is cached: it is made again only after the content, the width
// or a setting changed. Text broken by line separators (U+2028, and "\n" when
// asked) is laid out
// one paragraph per QTextLayout, and a paragraph whose text and formats did
// not change keeps its layout, so an edit in a long multi-line text (a code
// block) lays out only the lines it touched. The lines before and after the
// change are found by comparing the text and the formats from both ends, so
// only the lines between are cut anew (with ranges in order that share their
// formats, as a code block's do, that comparison costs next to nothing).
#include "platform/editor/view/styled_text.h"

#include <QFont>
#include <QRectF>
#include <QTextLayout>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace mofan {

class RichTextLayout {
public:
    RichTextLayout();
    ~RichTextLayout();
    RichTextLayout(const RichTextLayout&) = delete;
    RichTextLayout& operator=(const RichTextLayout&) = delete;

    void setText(StyledText text);
    // The text after an edit that changed only its span [from, to): `formats`
    // (in order, in the new text's offsets, inside the span) take the place
    // of the ranges over the old span, whose neighbours keep their parts
    // outside it, and touching ranges of one format at the span's ends are
    // joined, as one list of the whole text has them (a code block's).
    // Only the lines the span reaches are laid out anew, without comparing
    // the rest of the text. False, and nothing changed, when the span does
    // not fit the texts or a list of ranges is not in order.
    bool editText(QString text, int from, int to, QList<QTextLayout::FormatRange> formats);
    const QString& text() const { return text_.text; }
    const QList<QTextLayout::FormatRange>& formats() const { return text_.formats; }
    // The font of text without formats (and of an empty text's line).
    void setBaseFont(const QFont& font);
    const QFont& baseFont() const { return baseFont_; }
    void setDirection(Qt::LayoutDirection direction);
    Qt::LayoutDirection direction() const { return direction_; }
    // Nothing aligns to the start of the direction; left and right are absolute.
    void setAlignment(std::optional<Qt::Alignment> alignment);
    // The height of a line as a multiple of its font size.
    void setLineHeight(qreal factor);
    // Whether "\n" ends a paragraph as the line separator does (a code
    // block's lines, laid out as they are stored, without a copy of the text
    // at each keystroke).
    void setBreakAtLineFeeds(bool on);
    // An input-method composition shown at `offset`, with its own caret.
    void setComposition(int offset, const QString& text, int cursor);
    void clearComposition();
    bool hasComposition() const { return !compositionText_.isEmpty(); }

    // Lays the text out for `width` when needed; true when it did.
    bool layout(qreal width);
    bool needsLayout(qreal width) const;
    // The rows (top, bottom) the last layout laid out anew when it kept every
    // other line where it was or moved only those below; nothing when any
    // line may have changed.
    std::optional<std::pair<qreal, qreal>> changedBand() const { return changedBand_; }
    qreal height() const { return height_; }
    int lineCount() const;

    // The closest caret place to `point` (never inside a character).
    int offsetAt(const QPointF& point) const;
    // The caret place on `line` closest to `x`.
    int offsetOnLine(int line, qreal x) const;
    int lineOf(int offset) const;
    QRectF lineRect(int line) const;
    QRectF caretRect(int offset) const;
    // The caret inside the composition.
    QRectF compositionCaretRect() const;
    // Line by line, the boxes of the text between the offsets; `toEnd` also
    // covers the end of the last line (the selection goes on past the text).
    QList<QRectF> selectionRects(int start, int end, bool toEnd = false) const;
    bool isValidCaretOffset(int offset) const;

    void draw(QPainter* painter, const QPointF& origin, const QRectF& clip) const;

private:
    // One line-separated piece of the shown text, laid out on its own.
    struct Paragraph;
    struct PlacedParagraph {
        int start = 0;  // in the shown text (the composition included)
        int length = 0; // without the separator after it
        std::shared_ptr<Paragraph> layout;
        qreal top = 0;
        int firstLine = 0;
    };

    struct ParagraphCut;
    // The paragraphs cut anew by the last rebuild, `count` from `first`, in
    // place of those that stood from `top` (line `firstLine`) to `endTop`
    // (line `endLine`).
    struct ParagraphChange {
        size_t first = 0;
        size_t count = 0;
        qreal top = 0;
        int firstLine = 0;
        qreal endTop = 0;
        int endLine = 0;
    };

    int toLayout(int offset) const;
    int fromLayout(int position) const;
    void rebuildContent();
    // Keeps the paragraphs before and after the change and cuts only those
    // between; false when it cannot tell (then every paragraph is cut anew).
    bool rebuildChanged(const QString& shown, const QList<QTextLayout::FormatRange>& formats);
    // Cuts anew the paragraphs between new positions `alikeBefore` and
    // `alikeAfter`, outside which the text shows what it did.
    bool recut(const QString& shown, const QList<QTextLayout::FormatRange>& formats, int alikeBefore, int alikeAfter);
    std::shared_ptr<Paragraph> makeParagraph(ParagraphCut cut, const QString& shown) const;
    static void layOutParagraph(Paragraph& paragraph, qreal width, qreal scale);
    std::vector<ParagraphCut> cutParagraphs(const QString& shown, const QList<QTextLayout::FormatRange>& formats,
                                            int from, int to) const;
    void invalidateParagraphs();
    // The paragraph holding a position of the shown text, and the one
    // holding a line.
    const PlacedParagraph* paragraphAt(int position) const;
    const PlacedParagraph* paragraphOfLine(int line) const;
    int shownLength() const;

    StyledText text_;
    QFont baseFont_;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    std::optional<Qt::Alignment> alignment_;
    qreal lineHeight_ = 1.5;
    bool breakAtLineFeeds_ = false;
    int compositionOffset_ = 0;
    QString compositionText_;
    int compositionCursor_ = 0;

    std::vector<PlacedParagraph> paragraphs_;
    // The text and formats the paragraphs were cut from.
    QString shownText_;
    QList<QTextLayout::FormatRange> shownFormats_;
    bool paragraphsStale_ = false;
    // The span an edit in place changed, for the next rebuild.
    std::optional<std::pair<int, int>> edit_;
    std::optional<ParagraphChange> change_;
    std::optional<std::pair<qreal, qreal>> changedBand_;
    bool contentDirty_ = true;
    qreal width_ = -1;
    qreal height_ = 0;
    // Top and height of each line's box (the text sits in its middle).
    QList<QPointF> lineBoxes_;
};

} // namespace mofan
