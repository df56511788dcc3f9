/*
 * Builds a column of buttons from a fixed table, wraps it in a flat box or a shadowed card, and
 * shows it as a panel anchored to a widget. The panel's size is computed beforehand so that its
 * offset can be corrected to fit the window. Row presses and dismissal share one close function,
 * which reaches the shown entry through a shared guarded pointer.
 */
#include "topics/views/hand_off_menu.h"

#include "topics/views/hot_surface_box.h"

#include "kit/buttons/general_button.h"
#include "kit/icons/svg_icon.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/popover/anchored_popover.h"
#include "kit/text/general_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QPointer>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kMenuWidth = 200;
constexpr int kIconSize = 12;
constexpr double kHandOffMenuLabelFontSize = typeStep::kBodySmall;
constexpr int kIconGap = spaceStep::kSm;
constexpr int kVerticalPadding = spaceStep::kSm;
constexpr double kFlatCornerRadius = 4;
constexpr int kWindowMargin = spaceStep::kSm;

struct MenuEntry {
    CreationHandOffTarget target;
    const char* label;
    const char* icon;
};

// The order here is the order of the rows, and the number of entries also sets the panel's height.
constexpr MenuEntry kEntries[] = {
    {CreationHandOffTarget::studio, "交给工作室创作该话题", "assets/icons/24x/sidebar-workspaces1.svg"},
    {CreationHandOffTarget::agent, "交给即时创作该话题", "assets/icons/24x/sidebar-ai-creation.svg"},
    {CreationHandOffTarget::planned, "交给计划创作该话题", "assets/icons/24x/calendar.svg"},
};

// The offset moved so that the menu stays inside the anchor's window.
QPoint keptInWindow(QWidget* anchor, QPoint offset, QSize menu)
{
    QWidget* window = anchor->window();
    const QPoint at = anchor->mapTo(window, offset);
    const int right = window->width() - kWindowMargin - menu.width();
    const int bottom = window->height() - kWindowMargin - menu.height();
    // Taking a margin of 8 as an example, a menu 200 wide in a window 1000 wide has right = 792,
    // so a left edge at 900 moves to 792. The outer max makes the left and top margins win when
    // the window is too small for the menu.
    const QPoint kept(std::max(kWindowMargin, std::min(at.x(), right)), std::max(kWindowMargin, std::min(at.y(), bottom)));
    // Only the shift is added, here 792 - 900 = -108, so the result stays in the anchor's
    // coordinates.
    return offset + (kept - at);
}

} // namespace

AnchoredPanelEntry* showHandOffMenu(QWidget* anchor, HandOffMenuPlacement placement,
                                    std::function<void(CreationHandOffTarget)> chosen)
{
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->setContentsMargins(0, kVerticalPadding, 0, kVerticalPadding);
    rows->setSpacing(0);
    // The row callbacks are built before the entry exists, so they share this cell, which is
    // filled once show() returns. The QPointer in it turns null if the entry is destroyed by other
    // means.
    auto entry = std::make_shared<QPointer<AnchoredPanelEntry>>();
    auto close = [entry] {
        // A later call finds the pointer null and does nothing, so closing twice is harmless.
        if (*entry)
            (*entry)->remove();
        *entry = nullptr;
    };
    for (const MenuEntry& e : kEntries) {
        GeneralButton::Params row;
        row.type = ButtonType::none;
        row.height = placement.entryHeight;
        row.icon = new SvgIcon(QString::fromLatin1(e.icon), QSize(kIconSize, kIconSize));
        // The labels hold Chinese text and need UTF-8 decoding; the icon paths are plain ASCII.
        row.label = new GeneralText({.text = QString::fromUtf8(e.label), .fontSize = kHandOffMenuLabelFontSize, .maxLines = 1});
        row.gap = kIconGap;
        row.mainAxisSizeMin = false;
        row.mainAxisAlignment = Qt::AlignLeft;
        row.shape = ButtonShape{0};
        const CreationHandOffTarget target = e.target;
        // The menu is closed before the choice is reported, so the callback's navigation does not
        // start with the menu still registered as open here.
        row.onPressed = [close, chosen, target] {
            close();
            if (chosen)
                chosen(target);
        };
        auto* button = new GeneralButton(std::move(row));
        button->setObjectName(QString::fromUtf8(e.label));
        rows->addWidget(button);
    }

    QWidget* panel = nullptr;
    QMargins decoration;
    if (placement.flat) {
        panel = new HotSurfaceBox(kFlatCornerRadius, true);
        auto* box = new QVBoxLayout(panel);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(column);
    } else {
        panel = AnchoredPopover::buildCard(column, PanelConstraints{}, QMargins());
        const int shadow = AnchoredPopover::kShadowBlur;
        // The card's shadow falls outside the panel's own size, so its extent is passed on as
        // margins; the flat box leaves them at zero.
        decoration = QMargins(shadow, shadow, shadow, shadow);
    }
    panel->setObjectName(QStringLiteral("handOffMenu"));
    // This must agree with the column's layout: no spacing, one entryHeight per row and the
    // padding at both ends. Three rows of 40 give 120 plus twice the padding.
    const int height = 2 * kVerticalPadding + placement.entryHeight * int(std::size(kEntries));
    *entry = AnchoredPanelEntry::show({.anchor = anchor,
                                       .panel = panel,
                                       .offset = keptInWindow(anchor, placement.offset, QSize(kMenuWidth, height)),
                                       .width = kMenuWidth,
                                       .height = height,
                                       .onDismiss = close,
                                       .takeFocus = true,
                                       .decorationMargins = decoration});
    return *entry;
}

} // namespace mofan
