#pragma once
// The component of the standard text blocks: paragraph, heading, quote,
// to-do, bulleted and numbered list items. A row holds the item's marker
// (check box, bullet, number or the quote's bar) at the start side and the
// block's rich text; nested blocks follow below it, indented on the start
// side.
//
// Subclasses (the application's callout, code block) reuse the text part:
// they may override the marker area, the styled text, the text's inner
// padding, the row's background and the selection colour.
#include "platform/editor/view/block_component.h"
#include "platform/editor/view/rich_text_layout.h"

#include <QMargins>

#include <optional>

namespace mofan {

class TodoCheckbox;

class TextBlockComponent : public BlockComponent {
    Q_OBJECT

public:
    TextBlockComponent(const BlockComponentContext& context, QWidget* parent);
    ~TextBlockComponent() override;

    // A change of the text alone repaints only the lines laid out anew.
    void nodeChanged() override;
    void styleChanged() override;
    void refreshDerived() override;
    bool isStale() const override;
    // Repaints only what showed the selection and what shows it now.
    void selectionChanged() override;

    bool hasText() const override;
    std::optional<Position> positionAt(const QPointF& point) override;
    std::optional<QRectF> caretRect(int offset) const override;
    std::optional<int> offsetOnAdjacentLine(int offset, int direction, qreal x) const override;
    int offsetEnteringAt(bool fromAbove, qreal x) const override;
    void setComposition(int offset, const QString& text, int cursor) override;
    void clearComposition() override;
    std::optional<QRectF> compositionCaretRect() const override;
    QList<QRectF> selectionRects() const override;

    // Where the rich text lies in this widget.
    QRectF textRect() const { return textRect_; }
    const RichTextLayout& richText() const { return text_; }
    Qt::LayoutDirection textDirection() const { return direction_; }
    // The number a numbered list item shows; 0 for other blocks.
    int listNumber() const { return number_; }
    QString placeholder() const { return placeholder_; }

protected:
    int layoutFor(int width) override;
    void paintEvent(QPaintEvent* event) override;

    // The width of the marker area at the start side (0 without marker).
    virtual int markerWidth() const;
    // Draws the marker into `area` (the start of the first line's row).
    virtual void paintMarker(QPainter& painter, const QRectF& area) const;
    // The text with its formats (by default the node's delta with its text
    // attributes over the block's base format).
    virtual StyledText styledText(const QTextCharFormat& base) const;
    // Gives the layout the text (by default the styled text as a whole).
    virtual void updateText(RichTextLayout& layout, const QTextCharFormat& base) const;
    // Space around the rich text inside the row.
    virtual QMargins textPadding() const { return {}; }
    // Fills the background of the row (the block's "bgColor").
    virtual void paintBackground(QPainter& painter, const QRectF& row) const;
    // The colour of selected text (by default the editor style's).
    virtual QColor textSelectionColor() const;

    // Reads the node again: text, styles, direction, marker.
    void reload();
    // "\n" in the text ends a line as the line separator does.
    void setBreakAtLineFeeds(bool on) { text_.setBreakAtLineFeeds(on); }
    QTextCharFormat baseFormat() const;
    QRectF rowRect() const { return rowRect_; }

private:
    enum class Marker { none, todo, bullet, number, quote };

    void updatePlaceholder();
    int bulletDepth() const;
    // Where the caret and the selection boxes of now are drawn.
    QRect selectionLook() const;

    Marker marker_ = Marker::none;
    Json shownAttributes_;
    RichTextLayout text_;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    std::optional<Qt::LayoutDirection> lastDirection_;
    QFont font_;
    QString placeholder_;
    int number_ = 0;
    bool checked_ = false;
    TodoCheckbox* checkbox_ = nullptr;
    QRectF rowRect_;
    QRectF textRect_;
    QRectF markerRect_;
    // What showed the selection at the last paint.
    QRect paintedSelection_;
    bool paintedWhole_ = false;
    // Only the text changed since the last layout.
    bool textRepaintPending_ = false;
};

} // namespace mofan
