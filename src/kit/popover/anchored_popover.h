#pragma once
// A Popover whose panel is a card: the caller's content inside the given
// constraints and inner spacing, on the theme's popup decoration
// (popup_decoration.h). Transparent mask, 200 ms animation, never a barrier.
#include "kit/menu/panel_constraints.h"
#include "kit/popover/popover.h"
#include "kit/popover/popup_decoration.h"

namespace mofan {

class AnchoredPopover : public Popover {
    Q_OBJECT
public:
    static constexpr int kShadowBlur = static_cast<int>(PopupDecoration::kShadowBlur);

    struct Params {
        QWidget* child = nullptr;
        std::function<QWidget*()> popupBuilder {};
        PopoverDirection direction = PopoverDirection::bottomWithCenterAligned;
        int triggerActions = PopoverTrigger::click;
        PanelConstraints constraints {};
        QMargins margin {};
        QPointF offset {};
        QMarginsF windowPadding {};
        std::function<void()> onClose {};
        PopoverClickHandler clickHandler = PopoverClickHandler::listener;
        PopoverHandle* handle = nullptr;
    };

    explicit AnchoredPopover(Params params, QWidget* parent = nullptr);

    // The card as a standalone panel (also used by menus that are not anchored).
    static QWidget* buildCard(QWidget* content, const PanelConstraints& constraints, const QMargins& margin);
};

} // namespace mofan
