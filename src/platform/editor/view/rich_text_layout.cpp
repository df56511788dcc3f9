#include "platform/editor/view/rich_text_layout.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace mofan {

RichTextLayout::RichTextLayout() = default;

RichTextLayout::~RichTextLayout() = default;

void RichTextLayout::setText(StyledText text)
{
    text_ = std::move(text);
    compositionOffset_ = std::clamp(compositionOffset_, 0, static_cast<int>(text_.text.size()));
    contentDirty_ = true;
}

void RichTextLayout::setBaseFont(const QFont& font)
{
    if (font == baseFont_)
        return;
    baseFont_ = font;
    contentDirty_ = true;
}

void RichTextLayout::setDirection(Qt::LayoutDirection direction)
{
    if (direction == direction_)
        return;
    direction_ = direction;
    contentDirty_ = true;
}

void RichTextLayout::setAlignment(std::optional<Qt::Alignment> alignment)
{
    if (alignment == alignment_)
        return;
    alignment_ = alignment;
    contentDirty_ = true;
}

void RichTextLayout::setLineHeight(qreal factor)
{
    if (qFuzzyCompare(factor, lineHeight_))
        return;
    lineHeight_ = factor;
    contentDirty_ = true;
}

void RichTextLayout::setComposition(int offset, const QString& text, int cursor)
{
    compositionOffset_ = std::clamp(offset, 0, static_cast<int>(text_.text.size()));
    compositionText_ = text;
    compositionCursor_ = std::clamp(cursor, 0, static_cast<int>(text.size()));
    contentDirty_ = true;
}

void RichTextLayout::clearComposition()
{
    if (compositionText_.isEmpty())
        return;
    compositionText_.clear();
    compositionCursor_ = 0;
    contentDirty_ = true;
}

int RichTextLayout::toLayout(int offset) const
{
    return offset > compositionOffset_ ? offset + static_cast<int>(compositionText_.size()) : offset;
}

int RichTextLayout::fromLayout(int position) const
{
    const int length = static_cast<int>(compositionText_.size());
    if (position <= compositionOffset_)
        return position;
    if (position <= compositionOffset_ + length)
        return compositionOffset_;
    return position - length;
}

void RichTextLayout::rebuildContent()
{
    QString shown = text_.text;
    QList<QTextLayout::FormatRange> formats;
    const int inserted = static_cast<int>(compositionText_.size());
    if (inserted == 0) {
        formats = text_.formats;
    } else {
        shown.insert(compositionOffset_, compositionText_);
        QTextCharFormat compositionFormat;
        for (const auto& range : text_.formats) {
            const int end = range.start + range.length;
            if (range.start < compositionOffset_ && end > compositionOffset_) {
                formats.push_back({range.start, compositionOffset_ - range.start, range.format});
                formats.push_back({compositionOffset_ + inserted, end - compositionOffset_, range.format});
            } else if (range.start >= compositionOffset_) {
                formats.push_back({range.start + inserted, range.length, range.format});
            } else {
                formats.push_back(range);
            }
            // The composition takes the look of the text it is typed into.
            if (range.start < compositionOffset_ && end >= compositionOffset_)
                compositionFormat = range.format;
        }
        compositionFormat.setFontUnderline(true);
        compositionFormat.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        formats.push_back({compositionOffset_, inserted, compositionFormat});
    }

    layout_ = std::make_unique<QTextLayout>(shown, baseFont_);
    QTextOption option;
    option.setTextDirection(direction_);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    if (alignment_)
        option.setAlignment(*alignment_ == Qt::AlignHCenter ? Qt::AlignHCenter : (*alignment_ | Qt::AlignAbsolute));
    else // QTextLayout does not mirror alignment itself: the start side is ours to pick.
        option.setAlignment(direction_ == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
    layout_->setTextOption(option);
    layout_->setFormats(formats);
    layout_->setCacheEnabled(true);
    contentDirty_ = false;
    width_ = -1;
}

bool RichTextLayout::needsLayout(qreal width) const
{
    return contentDirty_ || !layout_ || !qFuzzyCompare(width + 1, width_ + 1);
}

bool RichTextLayout::layout(qreal width)
{
    if (!needsLayout(width))
        return false;
    if (contentDirty_ || !layout_)
        rebuildContent();
    width_ = width;
    lineBoxes_.clear();

    // A line box is its font's natural height scaled so that text of the
    // base size gets lineHeight x its size; the text sits in the middle.
    const QFontMetricsF metrics(baseFont_);
    const qreal natural = metrics.ascent() + metrics.descent();
    const qreal scale = natural > 0 ? lineHeight_ * baseFont_.pixelSize() / natural : 1;

    qreal y = 0;
    layout_->beginLayout();
    while (true) {
        QTextLine line = layout_->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max<qreal>(1, width));
        const qreal lineNatural = line.ascent() + line.descent();
        const qreal box = std::ceil(std::max(lineNatural, lineNatural * scale));
        line.setPosition(QPointF(0, y + (box - lineNatural) / 2));
        lineBoxes_.push_back(QPointF(y, box));
        y += box;
    }
    layout_->endLayout();
    height_ = y;
    return true;
}

int RichTextLayout::lineCount() const
{
    return layout_ ? layout_->lineCount() : 0;
}

int RichTextLayout::lineOf(int offset) const
{
    if (!layout_ || layout_->lineCount() == 0)
        return 0;
    const int position = std::clamp(toLayout(offset), 0, static_cast<int>(layout_->text().size()));
    const int line = layout_->lineForTextPosition(position).lineNumber();
    return line < 0 ? layout_->lineCount() - 1 : line;
}

QRectF RichTextLayout::lineRect(int line) const
{
    if (!layout_ || line < 0 || line >= layout_->lineCount())
        return {};
    const QTextLine textLine = layout_->lineAt(line);
    const QPointF box = lineBoxes_[line];
    return QRectF(textLine.x(), box.x(), std::max<qreal>(textLine.naturalTextWidth(), 1), box.y());
}

int RichTextLayout::offsetOnLine(int line, qreal x) const
{
    if (!layout_ || layout_->lineCount() == 0)
        return 0;
    line = std::clamp(line, 0, layout_->lineCount() - 1);
    const QTextLine textLine = layout_->lineAt(line);
    int position = textLine.xToCursor(x, QTextLine::CursorBetweenCharacters);
    // The end of a wrapped line is the start of the next one: stay on this
    // line, before its trailing space.
    const int lineEnd = textLine.textStart() + textLine.textLength();
    if (line + 1 < layout_->lineCount() && position >= lineEnd && lineEnd > textLine.textStart())
        position = lineEnd - 1;
    while (position > 0 && !layout_->isValidCursorPosition(position))
        --position;
    return fromLayout(position);
}

int RichTextLayout::offsetAt(const QPointF& point) const
{
    if (!layout_ || layout_->lineCount() == 0)
        return 0;
    int line = 0;
    while (line + 1 < lineBoxes_.size() && point.y() >= lineBoxes_[line].x() + lineBoxes_[line].y())
        ++line;
    return offsetOnLine(line, point.x());
}

bool RichTextLayout::isValidCaretOffset(int offset) const
{
    if (offset < 0 || offset > text_.text.size())
        return false;
    if (offset == 0 || offset == text_.text.size())
        return true;
    return !(text_.text[offset - 1].isHighSurrogate() && text_.text[offset].isLowSurrogate());
}

QRectF RichTextLayout::caretRect(int offset) const
{
    if (!layout_ || layout_->lineCount() == 0)
        return {};
    const int position = std::clamp(toLayout(offset), 0, static_cast<int>(layout_->text().size()));
    const int lineNumber = lineOf(offset);
    const QTextLine line = layout_->lineAt(lineNumber);
    const qreal x = line.cursorToX(position);
    return QRectF(x, line.y(), 0, line.ascent() + line.descent());
}

QRectF RichTextLayout::compositionCaretRect() const
{
    if (!layout_ || layout_->lineCount() == 0)
        return {};
    const int position = compositionOffset_ + compositionCursor_;
    const QTextLine line = layout_->lineForTextPosition(position);
    if (!line.isValid())
        return caretRect(compositionOffset_);
    return QRectF(line.cursorToX(position), line.y(), 0, line.ascent() + line.descent());
}

QList<QRectF> RichTextLayout::selectionRects(int start, int end, bool toEnd) const
{
    QList<QRectF> rects;
    if (!layout_ || layout_->lineCount() == 0)
        return rects;
    const int from = toLayout(std::min(start, end));
    const int to = toLayout(std::max(start, end));
    const bool rightToLeft = direction_ == Qt::RightToLeft;
    for (int i = 0; i < layout_->lineCount(); ++i) {
        const QTextLine line = layout_->lineAt(i);
        const int lineStart = line.textStart();
        const int lineEnd = lineStart + line.textLength();
        const bool last = i + 1 == layout_->lineCount();
        if (to < lineStart || from > lineEnd || (from == lineEnd && !last && from != to))
            continue;
        const int a = std::max(from, lineStart);
        const int b = std::min(to, lineEnd);
        qreal x1 = line.cursorToX(a);
        qreal x2 = line.cursorToX(b);
        if (x1 > x2)
            std::swap(x1, x2);
        // A selection that goes on past the line covers its end too, so an
        // empty line inside a selection shows as selected.
        if (to > lineEnd || (last && toEnd)) {
            constexpr qreal kPastEnd = 6;
            if (rightToLeft)
                x1 -= kPastEnd;
            else
                x2 += kPastEnd;
        }
        if (x2 - x1 < 0.5)
            continue;
        const QPointF box = lineBoxes_[i];
        rects.push_back(QRectF(x1, box.x(), x2 - x1, box.y()));
    }
    return rects;
}

void RichTextLayout::draw(QPainter* painter, const QPointF& origin, const QRectF& clip) const
{
    if (!layout_)
        return;
    layout_->draw(painter, origin, {}, clip);
}

} // namespace mofan
