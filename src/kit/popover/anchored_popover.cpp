/*
 * Gives a Popover a card for its panel. The constructor translates its parameters into Popover's
 * and wraps the caller's builder, so that the content built at an opening goes into a PopoverCard.
 * buildCard() makes the same card without an anchor.
 */
#include "kit/popover/anchored_popover.h"

#include <QVBoxLayout>

namespace mofan {

namespace {

// The card on the popup decoration, sized by the constraints.
class PopoverCard : public PopupDecorationBox {
public:
    PopoverCard(QWidget* content, const PanelConstraints& c, const QMargins& margin)
    {
        setObjectName(QStringLiteral("anchoredPopoverCard"));
        setMinimumSize(c.minWidth, c.minHeight);
        setMaximumSize(c.maxWidth, c.maxHeight);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(margin);
        layout->setSpacing(0);
        // Null content leaves the card empty; otherwise the layout makes the content a child of
        // the card, which then owns it.
        if (content)
            layout->addWidget(content);
    }
};

Popover::Params popoverParams(AnchoredPopover::Params p)
{
    const PanelConstraints constraints = p.constraints;
    const QMargins margin = p.margin;
    // The panel is built after this function has returned, so the lambda below holds its own
    // copies of the builder, constraints and margin.
    auto build = std::move(p.popupBuilder);
    // Room for the shadow on all four sides, separate from the card's inner margin.
    const int room = AnchoredPopover::kShadowBlur;
    return {.child = p.child,
            .handle = p.handle,
            .offset = p.offset,
            .windowPadding = p.windowPadding,
            .popupBuilder = [build, constraints, margin]() -> QWidget* {
                return AnchoredPopover::buildCard(build ? build() : nullptr, constraints, margin);
            },
            .triggerActions = p.triggerActions,
            .direction = p.direction,
            .onClose = std::move(p.onClose),
            .asBarrier = false,
            .clickHandler = p.clickHandler,
            .panelDecorationMargins = QMargins(room, room, room, room)};
}

} // namespace

QWidget* AnchoredPopover::buildCard(QWidget* content, const PanelConstraints& constraints, const QMargins& margin)
{
    return new PopoverCard(content, constraints, margin);
}

AnchoredPopover::AnchoredPopover(Params params, QWidget* parent) : Popover(popoverParams(std::move(params)), parent)
{
}

} // namespace mofan
