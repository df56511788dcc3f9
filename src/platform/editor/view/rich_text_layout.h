#pragma once
// The laid-out text of one block: a QTextLayout over the block's styled
// text, with the editor's line height, the block's direction and alignment,
// an input-method composition shown inline at the caret, and the geometry
// the caret and the selection need. Offsets are those of the block's text
// (UTF-16 code units), never inside the composition. Coordinates start at
// the top left corner of the text area.
//
// The layout is cached: it is made again only after the content, the width
// or a setting changed.
#include "platform/editor/view/styled_text.h"

#include <QFont>
#include <QRectF>
#include <QTextLayout>

#include <memory>
#include <optional>

class QPainter;

namespace mofan {

class RichTextLayout {
public:
    RichTextLayout();
    ~RichTextLayout();
    RichTextLayout(const RichTextLayout&) = delete;
    RichTextLayout& operator=(const RichTextLayout&) = delete;

    void setText(StyledText text);
    const QString& text() const { return text_.text; }
    // The font of text without formats (and of an empty text's line).
    void setBaseFont(const QFont& font);
    const QFont& baseFont() const { return baseFont_; }
    void setDirection(Qt::LayoutDirection direction);
    Qt::LayoutDirection direction() const { return direction_; }
    // Nothing aligns to the start of the direction; left and right are absolute.
    void setAlignment(std::optional<Qt::Alignment> alignment);
    // The height of a line as a multiple of its font size.
    void setLineHeight(qreal factor);
    // An input-method composition shown at `offset`, with its own caret.
    void setComposition(int offset, const QString& text, int cursor);
    void clearComposition();
    bool hasComposition() const { return !compositionText_.isEmpty(); }

    // Lays the text out for `width` when needed; true when it did.
    bool layout(qreal width);
    bool needsLayout(qreal width) const;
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
    int toLayout(int offset) const;
    int fromLayout(int position) const;
    void rebuildContent();

    StyledText text_;
    QFont baseFont_;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    std::optional<Qt::Alignment> alignment_;
    qreal lineHeight_ = 1.5;
    int compositionOffset_ = 0;
    QString compositionText_;
    int compositionCursor_ = 0;

    std::unique_ptr<QTextLayout> layout_;
    bool contentDirty_ = true;
    qreal width_ = -1;
    qreal height_ = 0;
    // Top and height of each line's box (the text sits in its middle).
    QList<QPointF> lineBoxes_;
};

} // namespace mofan
