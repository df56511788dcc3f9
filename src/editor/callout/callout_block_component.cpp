/*
 * Lays out and paints a callout around the text that the base class draws. textPadding reserves
 * the room for the emoji button and for the alignment gaps, so layoutFor sets the gaps first, runs
 * the base layout, and then puts the button into the space left free. An aligned callout may be
 * laid out twice: once to measure its lines, once with the gaps. The painted box is kept apart
 * from the base row because the button can make it taller. syncIcon keeps the button in step with
 * the node.
 */
#include "editor/callout/callout_block_component.h"

#include "editor/callout/callout_block.h"
#include "editor/callout/emoji_icon_button.h"
#include "kit/popover/popover_handle.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/editor/model/node.h"
#include "platform/editor/view/editor_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr int kCalloutIconSide = spaceStep::kXs;  // left and right of the icon
constexpr int kCalloutIconTop = spaceStep::kSm;   // above the icon
constexpr int kCalloutTextVertical = spaceStep::kSm; // above and below the text
constexpr int kCalloutEndGap = spaceStep::kSm;    // after the text

} // namespace

CalloutBlockComponent::CalloutBlockComponent(const BlockComponentContext& context, QWidget* parent)
    : TextBlockComponent(context, parent)
{
    setObjectName(QStringLiteral("calloutBlock"));
    syncIcon();
}

CalloutBlockComponent::~CalloutBlockComponent() = default;

void CalloutBlockComponent::nodeChanged()
{
    TextBlockComponent::nodeChanged();
    syncIcon();
}

void CalloutBlockComponent::styleChanged()
{
    TextBlockComponent::styleChanged();
    // The box colour is worked out while painting, so a repaint is enough to show a new one.
    update();
}

void CalloutBlockComponent::syncIcon()
{
    const QString emoji = calloutIcon(node());
    // The same emoji keeps its button, so typing in the callout does not replace the button or its
    // popover.
    if (icon_ && icon_->emoji() == emoji)
        return;
    // A new emoji gets a new button, and with it a new popover. The old one
    // may be running the pick that replaced it: it goes once that is over.
    if (icon_) {
        // deleteLater leaves the old button in place until control is back in the event loop;
        // hidden, it does not show beside the new one.
        icon_->hide();
        icon_->deleteLater();
    }
    const auto* calloutBuilder = dynamic_cast<const CalloutBlockBuilder*>(&builder());
    QPointer<CalloutBlockComponent> self(this);
    icon_ = new EmojiIconButton(
        emoji, calloutBuilder ? calloutBuilder->emojiStore() : nullptr,
        [self](const EmojiEntry& entry, PopoverHandle& handle) {
            // If this change reaches nodeChanged at once, icon_ is already the new button
            // afterwards. The handle passed in still belongs to the button whose picker made the
            // pick, so that one is closed.
            if (self)
                setCalloutIcon(self->editor().state(), self->node(), entry.emoji);
            closePopover(handle);
        },
        this);
    // Qt does not show a child by itself when it is added to a parent that is already visible.
    icon_->show();
    // Another emoji can have another width, which moves the start of the text.
    invalidateLayout();
}

int CalloutBlockComponent::iconWidth() const
{
    return icon_ ? icon_->sizeHint().width() : EmojiIconButton::kMinWidth;
}

QMargins CalloutBlockComponent::textPadding() const
{
    // The start side holds the alignment gap, the icon with equal space on both its sides, and the
    // configured padding. For right-to-left text that sum becomes the right margin.
    const Node& block = node();
    const QMarginsF padding = configuration().padding ? configuration().padding(block) : QMarginsF();
    const int start = alignBefore_ + kCalloutIconSide + iconWidth() + kCalloutIconSide + qRound(padding.left());
    const int end = alignAfter_ + kCalloutEndGap + qRound(padding.right());
    const int top = kCalloutTextVertical + qRound(padding.top());
    const int bottom = kCalloutTextVertical + qRound(padding.bottom());
    if (textDirection() == Qt::RightToLeft)
        return QMargins(end, top, start, bottom);
    return QMargins(start, top, end, bottom);
}

int CalloutBlockComponent::layoutFor(int width)
{
    // The gaps of the previous layout must go first, or the lines would be measured in a row that
    // is already narrowed.
    alignBefore_ = 0;
    alignAfter_ = 0;
    int height = TextBlockComponent::layoutFor(width);
    if (const auto alignment = calloutAlignment(node())) {
        // The row is as narrow as its content and placed in the box.
        qreal natural = 0;
        for (int line = 0; line < richText().lineCount(); ++line)
            natural = std::max(natural, richText().lineRect(line).width());
        const QMargins inner = textPadding();
        // Rounding up and one spare pixel keep the narrowed row wider than its longest line. With
        // margins of 70 in sum and a longest line of 120.3, content is 70 + 121 + 1 = 192.
        const int content = inner.left() + inner.right() + static_cast<int>(std::ceil(natural)) + 1;
        const int free = static_cast<int>(rowRect().width()) - content;
        // A row of 500 with content of 192 leaves 308: for left-to-right text "center" puts 154 on
        // each side and "right" puts 308 before the row. Without free room the first layout
        // stands.
        if (free > 0) {
            const bool rightToLeft = textDirection() == Qt::RightToLeft;
            int before = 0;
            if (*alignment & Qt::AlignHCenter)
                before = free / 2;
            else if (*alignment & Qt::AlignRight)
                before = rightToLeft ? 0 : free;
            else if (rightToLeft)
                before = free;
            // "before" is on the start side of the text direction.
            alignBefore_ = rightToLeft ? free - before : before;
            alignAfter_ = free - alignBefore_;
            // textPadding now includes the gaps, so the text is laid out again to move to its
            // place.
            height = TextBlockComponent::layoutFor(width);
        }
    }
    box_ = rowRect();
    if (icon_) {
        const QSize size = icon_->sizeHint();
        const QRectF text = textRect();
        const bool rightToLeft = textDirection() == Qt::RightToLeft;
        const QMarginsF padding = configuration().padding ? configuration().padding(node()) : QMarginsF();
        const qreal x = rightToLeft ? text.right() + padding.right() + kCalloutIconSide
                                    : text.left() - padding.left() - kCalloutIconSide - size.width();
        icon_->setGeometry(QRect(QPoint(qRound(x), qRound(rowRect().top()) + kCalloutIconTop), size));
        // The box holds the icon even beside a short text.
        const qreal bottom = icon_->geometry().bottom() + 1 + kCalloutTextVertical;
        // A box ending at 30 with an icon that needs 34.5 grows to 34.5, and the height by 5,
        // rounded up to whole pixels.
        if (bottom > box_.bottom()) {
            height += qCeil(bottom - box_.bottom());
            box_.setBottom(bottom);
        }
    }
    return height;
}

QRectF CalloutBlockComponent::contentRect() const
{
    // The gaps are stored by text direction; here they are turned into left and right.
    const QRectF row = box_;
    const bool rightToLeft = textDirection() == Qt::RightToLeft;
    const int start = rightToLeft ? alignAfter_ : alignBefore_;
    const int end = rightToLeft ? alignBefore_ : alignAfter_;
    return row.adjusted(start, 0, -end, 0);
}

QColor CalloutBlockComponent::boxColor() const
{
    return calloutBackgroundColor(node(), editor().style(), themeColorsOf(this));
}

void CalloutBlockComponent::paintBackground(QPainter& painter, const QRectF&) const
{
    // Fills box_ and not the row passed in, as the row does not include the extra height for the
    // icon.
    QPainterPath box;
    box.addRoundedRect(box_, kBoxRadius, kBoxRadius);
    painter.fillPath(box, boxColor());
}

} // namespace mofan
