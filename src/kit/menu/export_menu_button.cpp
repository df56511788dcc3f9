/*
 * Shows an icon button that opens a two-row export menu in an overlay entry anchored to this
 * widget. openMenu builds a new panel each time and keeps its entry in menu_, a QPointer that
 * turns null once the entry is deleted. A press on a row goes through choose, which removes the
 * entry and then passes the row's value to the callback, while a dismissal only removes the entry.
 */
#include "kit/menu/export_menu_button.h"

#include "kit/buttons/general_button.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/rounded_box.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kExportMenuWidth = 140;
constexpr int kExportMenuRowHeight = 48;
constexpr double kExportMenuRadius = 8;

} // namespace

ExportMenuButton::ExportMenuButton(int iconSize, std::function<void(int)> onChosen, QWidget* parent, int buttonSize)
    : QWidget(parent), onChosen_(std::move(onChosen))
{
    setObjectName(QStringLiteral("exportMenuButton"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new TooltipIconButton({.width = buttonSize,
                                     .icon = new SvgIcon(QStringLiteral("assets/icons/24x/ai_upload.svg"),
                                                         QSize(iconSize, iconSize)),
                                     .onPressed = [this] { openMenu(); },
                                     .tooltip = QStringLiteral("导出")});
    row->addWidget(button_);
}

void ExportMenuButton::openMenu()
{
    // A second press while the menu is open does nothing, rather than stacking another panel and
    // losing track of the first.
    if (menu_)
        return;
    auto* panel = new RoundedBox([](const QWidget* w) { return themeOf(w).colorScheme().surface; },
                                 [](const QWidget* w) { return themeOf(w).colors.divider; }, kExportMenuRadius);
    panel->setObjectName(QStringLiteral("exportMenu"));
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const std::pair<QString, int> entries[] = {{kExportPdfText, kExportPdfMenuValue},
                                               {kExportWordText, kExportWordMenuValue}};
    for (const auto& [text, value] : entries) {
        GeneralButton::Params row;
        row.type = ButtonType::none;
        row.height = kExportMenuRowHeight;
        row.text = text;
        row.mainAxisSizeMin = false;
        row.mainAxisAlignment = Qt::AlignLeft;
        row.shape = ButtonShape{kExportMenuRadius};
        // The value is copied into the handler, which runs after the loop has ended.
        row.onPressed = [this, value = value] { choose(value); };
        auto* entry = new GeneralButton(std::move(row));
        entry->setObjectName(text);
        rows->addWidget(entry);
    }
    // The height is fixed at two rows, 2 * 48 = 96, so a further entry in the list above needs
    // this changed too.
    menu_ = AnchoredPanelEntry::show({.anchor = this,
                                      .panel = panel,
                                      .offset = QPoint(0, height()),
                                      .width = kExportMenuWidth,
                                      .height = kExportMenuRowHeight * 2,
                                      .onDismiss =
                                          [this] {
                                              if (menu_)
                                                  menu_->remove();
                                          },
                                      .takeFocus = true});
}

void ExportMenuButton::choose(int value)
{
    // With no menu open the callback still runs with the value.
    if (menu_)
        menu_->remove();
    // Cleared before the callback, so a callback that opens the menu again is not turned away by
    // the check in openMenu, even if the removed entry still exists.
    menu_ = nullptr;
    if (onChosen_)
        onChosen_(value);
}

} // namespace mofan
