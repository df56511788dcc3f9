#pragma once
// Draws one callout: a box as wide as the page, corners rounded, on the
// callout's colour, holding a row of the emoji button and the rich text. An
// "align" places the row (then as narrow as its content) in the box.
#include "platform/editor/view/text_block_component.h"

#include <optional>

namespace mofan {

class EmojiIconButton;

class CalloutBlockComponent : public TextBlockComponent {
    Q_OBJECT
public:
    static constexpr qreal kBoxRadius = 8;

    CalloutBlockComponent(const BlockComponentContext& context, QWidget* parent);
    ~CalloutBlockComponent() override;

    void nodeChanged() override;
    void styleChanged() override;

    // The box and its colour, in this widget.
    QRectF boxRect() const { return box_; }
    QColor boxColor() const;
    EmojiIconButton* iconButton() const { return icon_; }
    // Where the row of icon and text starts and ends in the box.
    QRectF contentRect() const;

protected:
    int layoutFor(int width) override;
    int markerWidth() const override { return 0; }
    QMargins textPadding() const override;
    void paintBackground(QPainter& painter, const QRectF& row) const override;

private:
    void syncIcon();
    int iconWidth() const;

    EmojiIconButton* icon_ = nullptr;
    // Room before and after the row when an alignment narrows it.
    int alignBefore_ = 0;
    int alignAfter_ = 0;
    QRectF box_;
};

} // namespace mofan
