/*
 * Shows one text block: its rich text, the marker beside it (check box, bullet, number or quote
 * bar), the placeholder, the selection and the caret, with child blocks below. reload() copies
 * everything needed from the node and style into members, layoutFor() turns these into the row,
 * text and marker rects, and painting and hit testing use those rects. The text layout works in
 * its own coordinates, so results are shifted by the top left of the text rect. Much of the rest
 * keeps repaints small: the class remembers which attributes it read and what selection it last
 * painted, and updates just the difference where it can.
 */
#include "platform/editor/view/text_block_component.h"

#include "kit/theme/spacing_steps.h"
#include "platform/editor/model/node.h"
#include "platform/editor/model/table_node.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/view/text_direction.h"
#include "platform/editor/view/todo_checkbox.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>

namespace mofan {

namespace {

constexpr int kMarkerWidth = 26;
constexpr int kNumberGap = spaceStep::kSm;
constexpr int kQuoteMarkerWidth = 18;
constexpr qreal kQuoteBarWidth = 4;
constexpr qreal kBulletSize = 6;
constexpr int kHeadingWeight = 600;
constexpr qreal kBackgroundRadius = 4;

bool isTrue(const Json& value)
{
    return value.is_boolean() && value.get<bool>();
}

// Whether two attribute objects differ in nothing but the text.
bool sameApartFromText(const Json& a, const Json& b)
{
    // Equal sizes are required because the loop looks only at the keys of a, and would miss one
    // added in b. Attributes that are not objects count as different, which leads to the full
    // update.
    if (!a.is_object() || !b.is_object() || a.size() != b.size())
        return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
        if (it.key() == "delta")
            continue;
        const auto other = b.find(it.key());
        if (other == b.end() || *other != it.value())
            return false;
    }
    return true;
}

// A numbered item shows its own "number", else one more than the item before
// it; the first item of a run without one shows 1.
int numberOf(const Node& node)
{
    // Walks back through the unbroken run of numbered siblings, counting steps until one has its
    // own number. After an item numbered 5, the second item without a number takes two steps and
    // shows 5 + 2 = 7. With no number in the run, the count includes this item, so the third shows
    // 3.
    int count = 0;
    for (const Node* item = &node; item && item->type() == u"numbered_list"; item = item->previous()) {
        if (const auto number = readIntegral(item->attribute("number")))
            return *number + count;
        ++count;
    }
    return count;
}

} // namespace

TextBlockComponent::TextBlockComponent(const BlockComponentContext& context, QWidget* parent)
    : BlockComponent(context, parent)
{
    reload();
    syncChildren();
}

TextBlockComponent::~TextBlockComponent() = default;

void TextBlockComponent::nodeChanged()
{
    // Must be compared before reload(), which overwrites shownAttributes_ with the new ones.
    const bool onlyText = layoutValid() && sameApartFromText(node().attributes(), shownAttributes_);
    reload();
    if (!onlyText) {
        BlockComponent::nodeChanged();
        return;
    }
    // Which lines changed is known only after the text is laid out again, so the repaint is left
    // to layoutFor().
    textRepaintPending_ = true;
    invalidateLayout();
}

// Repaints the area of the selection last painted together with that of the new one, so the old
// highlight or caret is cleared as the new one appears. A block selected as a whole, now or at the
// last paint, is repainted in full, as is one without a valid layout, whose boxes cannot be relied
// on.
void TextBlockComponent::selectionChanged()
{
    const bool whole = selectionPart().whole;
    if (!layoutValid() || whole || paintedWhole_) {
        update();
        return;
    }
    const QRect dirty = paintedSelection_.united(selectionLook());
    if (!dirty.isEmpty())
        update(dirty);
}

QRect TextBlockComponent::selectionLook() const
{
    QRectF look;
    // The qualified call uses this class's own rects even if a subclass overrides the method;
    // paintEvent() fills the same ones.
    for (const QRectF& rect : TextBlockComponent::selectionRects())
        look = look.united(rect);
    const auto& selection = editor().state().selection();
    if (selection && selection->isCollapsed() && selection->end.path == node().path()) {
        const auto caret = text_.hasComposition() ? compositionCaretRect() : caretRect(selection->end.offset);
        if (caret)
            look = look.united(*caret);
    }
    // Antialiased edges reach a pixel past the boxes.
    return look.isEmpty() ? QRect() : look.toAlignedRect().adjusted(-2, -2, 2, 2);
}

// The font and colours are copied into the layout's formats, so they must be read again before the
// base class reacts.
void TextBlockComponent::styleChanged()
{
    reload();
    BlockComponent::styleChanged();
}

// Reads font_, marker_ and checked_, so reload() must set these first. The pixel size is set as a
// property because inline code reads it back from the format to apply its size delta.
QTextCharFormat TextBlockComponent::baseFormat() const
{
    const EditorStyle& style = editor().style();
    QTextCharFormat format;
    format.setProperty(QTextFormat::FontPixelSize, font_.pixelSize());
    format.setFontWeight(font_.weight());
    format.setForeground(style.textColor);
    if (marker_ == Marker::todo && checked_) {
        format.setFontStrikeOut(true);
        format.setForeground(style.placeholderColor);
    }
    return format;
}

StyledText TextBlockComponent::styledText(const QTextCharFormat& base) const
{
    const auto delta = node().delta();
    if (!delta)
        return {};
    return styledTextOf(*delta, node(), editor().style(), base);
}

void TextBlockComponent::updateText(RichTextLayout& layout, const QTextCharFormat& base) const
{
    layout.setText(styledText(base));
}

// Brings every member taken from the node, configuration or style up to date. The order matters:
// the marker type, font and checked state feed baseFormat(), which in turn feeds the text. It only
// prepares data; measuring waits for layoutFor().
void TextBlockComponent::reload()
{
    const Node& block = node();
    const QString& type = block.type();
    const EditorStyle& style = editor().style();
    shownAttributes_ = block.attributes();
    if (type == u"todo_list")
        marker_ = Marker::todo;
    else if (type == u"bulleted_list")
        marker_ = Marker::bullet;
    else if (type == u"numbered_list")
        marker_ = Marker::number;
    else if (type == u"quote")
        marker_ = Marker::quote;
    else
        marker_ = Marker::none;

    BlockTextStyle textStyle = configuration().textStyle ? configuration().textStyle(block) : BlockTextStyle{};
    if (type == u"heading") {
        const int level = readIntegral(block.attribute("level")).value_or(1);
        // A size or weight from the configuration wins over the heading defaults. A heading
        // without a readable level counts as level 1.
        textStyle.fontSize = textStyle.fontSize.value_or(style.headingFontSize(level));
        textStyle.fontWeight = textStyle.fontWeight.value_or(kHeadingWeight);
    }
    font_ = style.baseFont(font());
    if (textStyle.fontSize)
        font_.setPixelSize(std::max(1, qRound(*textStyle.fontSize)));
    if (textStyle.fontWeight)
        font_.setWeight(static_cast<QFont::Weight>(*textStyle.fontWeight));
    checked_ = isTrue(block.attribute("checked"));

    text_.setBaseFont(font_);
    text_.setLineHeight(style.lineHeight);
    updateText(text_, baseFormat());
    direction_ = resolveTextDirection(block, style.defaultTextDirection, editor().layoutDirection(), lastDirection_);
    // Kept as an input for the next resolution.
    lastDirection_ = direction_;
    text_.setDirection(direction_);
    text_.setAlignment(configuration().textAlign ? configuration().textAlign(block) : std::nullopt);

    if (marker_ == Marker::todo) {
        // The check box exists only while the block is a to-do item, and is reused across reloads.
        // It needs an explicit show(), because Qt leaves a child hidden when it is added to a
        // parent that is already visible.
        if (!checkbox_) {
            checkbox_ = new TodoCheckbox(this);
            checkbox_->show();
        }
        checkbox_->setChecked(checked_);
    } else if (checkbox_) {
        delete checkbox_;
        checkbox_ = nullptr;
    }
    refreshDerived();
}

bool TextBlockComponent::isStale() const
{
    return node().attributes() != shownAttributes_;
}

// Refreshes what can change without a change to this node: the placeholder and the number, which
// depends on the items before it.
void TextBlockComponent::refreshDerived()
{
    // The placeholder may depend on the block's neighbours.
    const QString placeholder = placeholder_;
    updatePlaceholder();
    if (placeholder != placeholder_)
        update();
    const int number = marker_ == Marker::number ? numberOf(node()) : 0;
    if (number != number_) {
        number_ = number;
        // A new number may need a wider marker, as from "9." to "10.", which narrows the text; a
        // new placeholder only needs a repaint.
        invalidateLayout();
        update();
    }
}

void TextBlockComponent::updatePlaceholder()
{
    placeholder_ = configuration().placeholderText ? configuration().placeholderText(node()) : QString();
}

// Counts every bulleted ancestor, also across blocks of other types in between.
int TextBlockComponent::bulletDepth() const
{
    int depth = 0;
    for (const Node* parent = node().parent(); parent; parent = parent->parent()) {
        if (parent->type() == u"bulleted_list")
            ++depth;
    }
    return depth;
}

int TextBlockComponent::markerWidth() const
{
    switch (marker_) {
    case Marker::none: return 0;
    case Marker::quote: return kQuoteMarkerWidth;
    case Marker::number: {
        const QFontMetricsF metrics(font_);
        return std::max(kMarkerWidth, qCeil(metrics.horizontalAdvance(QStringLiteral("%1.").arg(number_))) + kNumberGap);
    }
    default: return kMarkerWidth;
    }
}

// Places the row and its marker, then the children under it, and returns the full height. The text
// gets what padding and marker leave: a width of 400 with 8 of padding on each side and a marker
// of 26 leaves 358, or less with inner text padding. Both widths are held at 1 or more for very
// narrow blocks.
int TextBlockComponent::layoutFor(int width)
{
    const Node& block = node();
    const QMarginsF padding = configuration().padding ? configuration().padding(block) : QMarginsF();
    const int indent = configuration().indentPadding ? qRound(configuration().indentPadding(block)) : 0;
    const QMargins inner = textPadding();
    const int rowLeft = qRound(padding.left());
    const int rowWidth = std::max(1, width - qRound(padding.left() + padding.right()));
    const int marker = markerWidth();
    const qreal textWidth = std::max(1, rowWidth - marker - inner.left() - inner.right());
    const bool laidOut = text_.layout(textWidth);
    // The old rects are kept to tell whether the row or text moved or changed size.
    const QRectF rowBefore = rowRect_;
    const QRectF textBefore = textRect_;

    const qreal top = padding.top();
    const qreal rowHeight = text_.height() + inner.top() + inner.bottom();
    rowRect_ = QRectF(rowLeft, top, rowWidth, rowHeight);
    const bool rightToLeft = direction_ == Qt::RightToLeft;
    // In right-to-left text the marker sits at the row's right end, so the text starts at the left
    // without leaving room for it.
    const qreal textLeft = rightToLeft ? rowLeft + inner.left() : rowLeft + marker + inner.left();
    textRect_ = QRectF(textLeft, top + inner.top(), textWidth, text_.height());
    const QRectF firstLine = text_.lineCount() > 0 ? text_.lineRect(0) : QRectF(0, 0, 0, text_.height());
    const qreal markerLeft = rightToLeft ? rowLeft + rowWidth - marker : rowLeft;
    // The marker takes the height of the first line only, so it stays beside that line when the
    // text wraps.
    markerRect_ = QRectF(markerLeft, textRect_.top() + firstLine.top(), marker, firstLine.height());
    if (checkbox_)
        checkbox_->setGeometry(markerRect_.toAlignedRect());
    // The flag is taken and cleared, so one text change causes one repaint. Without a known band,
    // or if the rects changed, the whole block is repainted; an empty band repaints nothing. A
    // band of 20 to 40 under a text top of 8 covers 28 to 48, widened by 2 on both sides to 26 to
    // 50.
    if (std::exchange(textRepaintPending_, false)) {
        const auto band = laidOut ? text_.changedBand() : std::nullopt;
        if (!band || rowRect_ != rowBefore || textRect_ != textBefore)
            update();
        else if (band->second > band->first)
            update(QRectF(rowRect_.left(), textRect_.top() + band->first, rowRect_.width(), band->second - band->first)
                       .toAlignedRect()
                       .adjusted(0, -2, 0, 2));
    }

    const int bottom = layoutChildren(qCeil(top + rowHeight), rowLeft, rowWidth, indent, direction_);
    return bottom + qCeil(padding.bottom());
}

bool TextBlockComponent::hasText() const
{
    return true;
}

std::optional<Position> TextBlockComponent::positionAt(const QPointF& point)
{
    const auto& children = childComponents();
    // From the top of the first child downwards the point is left to the base class; anything
    // above, marker and padding included, maps to an offset in this text.
    if (!children.empty() && point.y() >= children.front()->geometry().top())
        return BlockComponent::positionAt(point);
    return Position{node().path(), text_.offsetAt(point - textRect_.topLeft())};
}

std::optional<QRectF> TextBlockComponent::caretRect(int offset) const
{
    const QRectF rect = text_.caretRect(offset);
    const qreal width = editor().style().cursorWidth;
    // The caret is centred on the boundary between characters: a width of 2 at x 50 covers 49 to
    // 51.
    return QRectF(rect.left() - width / 2, rect.top(), width, rect.height()).translated(textRect_.topLeft());
}

std::optional<QRectF> TextBlockComponent::compositionCaretRect() const
{
    if (!text_.hasComposition())
        return std::nullopt;
    const qreal width = editor().style().cursorWidth;
    const QRectF rect = text_.compositionCaretRect();
    return QRectF(rect.left() - width / 2, rect.top(), width, rect.height()).translated(textRect_.topLeft());
}

// The direction is added to the line index, so -1 is the line above and 1 the line below. No value
// means the move leaves this block's text. The x is in widget coordinates and is turned into the
// layout's own.
std::optional<int> TextBlockComponent::offsetOnAdjacentLine(int offset, int direction, qreal x) const
{
    const int line = text_.lineOf(offset) + direction;
    if (line < 0 || line >= text_.lineCount())
        return std::nullopt;
    return text_.offsetOnLine(line, x - textRect_.left());
}

// Entering from above lands on the first line, from below on the last.
int TextBlockComponent::offsetEnteringAt(bool fromAbove, qreal x) const
{
    return text_.offsetOnLine(fromAbove ? 0 : text_.lineCount() - 1, x - textRect_.left());
}

// The composed text is held by the layout and not written to the node here. It takes up room in
// the lines, so they must be laid out again.
void TextBlockComponent::setComposition(int offset, const QString& text, int cursor)
{
    text_.setComposition(offset, text, cursor);
    invalidateLayout();
    update();
}

void TextBlockComponent::clearComposition()
{
    // Returns early to spare a layout and repaint when there is nothing to clear.
    if (!text_.hasComposition())
        return;
    text_.clearComposition();
    invalidateLayout();
    update();
}

void TextBlockComponent::paintBackground(QPainter& painter, const QRectF& row) const
{
    const Json& color = node().attribute("bgColor");
    if (!color.is_string())
        return;
    const auto fill = editor().style().colorOf(node(), QString::fromStdString(color.get<std::string>()));
    if (!fill)
        return;
    QPainterPath shape;
    shape.addRoundedRect(row, kBackgroundRadius, kBackgroundRadius);
    painter.fillPath(shape, *fill);
}

QColor TextBlockComponent::textSelectionColor() const
{
    return editor().style().selectionColor;
}

void TextBlockComponent::paintMarker(QPainter& painter, const QRectF& area) const
{
    const EditorStyle& style = editor().style();
    switch (marker_) {
    case Marker::bullet: {
        const QPointF center = area.center();
        const QRectF dot(center.x() - kBulletSize / 2, center.y() - kBulletSize / 2, kBulletSize, kBulletSize);
        // Filled disc, ring, square, then round again by depth.
        switch (bulletDepth() % 3) {
        case 0:
            painter.setPen(Qt::NoPen);
            painter.setBrush(style.textColor);
            painter.drawEllipse(dot);
            break;
        case 1:
            painter.setPen(QPen(style.textColor, 1.2));
            painter.setBrush(Qt::NoBrush);
            // The ring is inset by half its 1.2 pen, so its outer edge matches the 6 pixel disc.
            painter.drawEllipse(dot.adjusted(0.6, 0.6, -0.6, -0.6));
            break;
        default:
            painter.setPen(Qt::NoPen);
            painter.setBrush(style.textColor);
            painter.drawRect(dot);
            break;
        }
        break;
    }
    case Marker::number:
        painter.setPen(style.textColor);
        painter.setFont(font_);
        // Aligned to the outer side, so the spare width, including the gap, lies between the
        // number and the text.
        painter.drawText(area, Qt::AlignVCenter | (direction_ == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft),
                         QStringLiteral("%1.").arg(number_));
        break;
    case Marker::quote: {
        const qreal x = direction_ == Qt::RightToLeft ? area.right() - kQuoteBarWidth : area.left();
        // The bar takes its height from the whole row, as the marker area covers just the first
        // line.
        const QRectF bar(x, rowRect_.top(), kQuoteBarWidth, rowRect_.height());
        QPainterPath shape;
        shape.addRoundedRect(bar, kQuoteBarWidth / 2, kQuoteBarWidth / 2);
        painter.fillPath(shape, style.quoteColor);
        break;
    }
    default: break;
    }
}

QList<QRectF> TextBlockComponent::selectionRects() const
{
    const SelectionPart part = selectionPart();
    // Without a selected text range there is nothing to highlight; whole-block selection is
    // painted separately.
    if (!part.text)
        return {};
    QList<QRectF> rects = text_.selectionRects(part.text->first, part.text->second, part.continuesAfter);
    for (QRectF& rect : rects)
        rect.translate(textRect_.topLeft());
    return rects;
}

// Paints from back to front: block background, selection, text or placeholder, marker, and the
// caret on top.
void TextBlockComponent::paintEvent(QPaintEvent* event)
{
    const EditorStyle& style = editor().style();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The backgrounds of tall blocks paint the exposed rows only.
    painter.setClipRect(event->rect());
    // Recorded for selectionChanged(), which needs to know what is on screen to clear it.
    paintedSelection_ = selectionLook();
    paintedWhole_ = selectionPart().whole;
    paintBackground(painter, rowRect_);
    paintWholeSelection(painter);

    const QColor selectionColor = textSelectionColor();
    for (const QRectF& rect : TextBlockComponent::selectionRects())
        painter.fillRect(rect, selectionColor);
    text_.draw(&painter, textRect_.topLeft(), QRectF(event->rect()));

    const auto& selection = editor().state().selection();
    const bool caretHere = selection && selection->isCollapsed() && selection->end.path == node().path();
    // A running composition hides the placeholder even though the block's own text is still empty.
    if (text_.text().isEmpty() && !text_.hasComposition() && !placeholder_.trimmed().isEmpty()) {
        painter.setPen(style.placeholderColor);
        painter.setFont(font_);
        // Uses the height of the first line but the full text width, since an empty line has no
        // width of its own to draw in.
        const QRectF line = text_.lineCount() > 0 ? text_.lineRect(0).translated(textRect_.topLeft()) : textRect_;
        const QRectF box(textRect_.left(), line.top(), textRect_.width(), line.height());
        painter.drawText(box, Qt::AlignVCenter | (direction_ == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft),
                         placeholder_);
    }
    paintMarker(painter, markerRect_);

    // During a composition the caret follows the composed text instead of the selection's offset.
    if (caretHere && editor().caretShown() && editor().state().editable()) {
        const auto caret = text_.hasComposition() ? compositionCaretRect() : caretRect(selection->end.offset);
        if (caret)
            painter.fillRect(*caret, style.cursorColor);
    }
}

} // namespace mofan
