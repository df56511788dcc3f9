/*
 * Draws one settings row from the cubit's present theme mode and redraws it whole whenever that
 * state or the language changes. A tap on an option or on reset only asks the cubit for a new
 * mode; the label changes when the cubit's state comes back through the subscription to rebuild().
 * The option list is built anew each time the dropdown asks for it, so its check mark follows the
 * state at that moment. Without a cubit the page shows the system mode and taps change nothing.
 */
#include "settings/views/appearance_settings_page.h"

#include "kit/hover/hover_box.h"
#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/icon_text_button.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "settings/views/settings_dropdown_button.h"
#include "settings/views/settings_row.h"
#include "shell/appearance/appearance_settings_cubit.h"

#include <QEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kOptionHeight = 32;
constexpr int kOptionWeight = 500;
constexpr int kCheckSize = 16;
constexpr int kOptionMaxLines = 2;

// The options are listed in this order; a mode missing here could not be chosen from the dropdown.
constexpr ThemeMode kModes[] = {ThemeMode::light, ThemeMode::dark, ThemeMode::system};

} // namespace

const char* AppearanceSettingsPage::modeLabelKey(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return "settings.appearance.themeMode.light";
    case ThemeMode::dark:
        return "settings.appearance.themeMode.dark";
    // Leaves the switch for the return below, which also answers for a value outside the
    // enumerators.
    case ThemeMode::system:
        break;
    }
    return "settings.appearance.themeMode.system";
}

AppearanceSettingsPage::AppearanceSettingsPage(std::shared_ptr<AppearanceSettingsCubit> appearance, QWidget* parent)
    : QWidget(parent), appearance_(std::move(appearance))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(0, 0, 0, 0);
    // The stretch keeps the row at the top; rebuild() puts the row in front of it at index 0.
    column_->addStretch(1);
    outer->addWidget(plainScrollArea(content));
    rebuild();
    if (appearance_) {
        // The callback holds a guarded pointer, so a change arriving after the page is gone does
        // nothing.
        QPointer<AppearanceSettingsPage> self(this);
        subscription_ = appearance_->listen([self](const AppearanceSettingsState&) {
            if (self)
                self->rebuild();
        });
    }
}

void AppearanceSettingsPage::rebuild()
{
    const ThemeMode mode = appearance_ ? appearance_->state().themeMode : ThemeMode::system;
    const QString label = i18n("settings.appearance.themeMode.label");
    auto appearance = appearance_;
    // Each rebuild makes a new dropdown and row, so pointers got earlier from dropdown() and row()
    // go stale.
    dropdown_ = new SettingsDropdownButton(i18n(modeLabelKey(mode)),
                                           [this](std::function<void()> close) { return buildOptions(close); });
    auto* row = new SettingsRow({.title = label,
                                 .description = i18n("settings.files.change") + QLatin1Char(' ') + label +
                                                QStringLiteral(" : Ctrl+Shift+L"),
                                 .trailing = {dropdown_},
                                 .onReset =
                                     [appearance] {
                                         if (appearance)
                                             appearance->setThemeMode(ThemeMode::system);
                                     }});
    // The new row takes the old one's place in the column. The old one is deleted later, from the
    // event loop, because a rebuild may be running inside its own reset or option handler.
    if (row_) {
        column_->replaceWidget(row_, row);
        row_->deleteLater();
    } else {
        column_->insertWidget(0, row);
    }
    row_ = row;
}

QWidget* AppearanceSettingsPage::buildOptions(std::function<void()> close)
{
    const ThemeMode current = appearance_ ? appearance_->state().themeMode : ThemeMode::system;
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Weak, so an option left open does not keep the cubit alive; once the cubit is gone a tap
    // just closes the list.
    std::weak_ptr<AppearanceSettingsCubit> appearance = appearance_;
    for (ThemeMode mode : kModes) {
        auto* text = new GeneralText({.text = i18n(modeLabelKey(mode)),
                                      .fontWeight = kOptionWeight,
                                      .maxLines = kOptionMaxLines,
                                      .overflow = GeneralText::Overflow::ellipsis});
        // Only the current mode gets an icon; with dark set, light and system pass null.
        QWidget* check = mode == current
                             ? new SvgIcon(QStringLiteral("assets/icons/16x/check.svg"), QSize(kCheckSize, kCheckSize))
                             : nullptr;
        auto* option = new IconTextButton({.text = text,
                                           .onTap =
                                               [appearance, mode, close] {
                                                   // Locals: closing may take this option down.
                                                   const ThemeMode chosen = mode;
                                                   const auto closeList = close;
                                                   // Choosing the mode already set saves nothing.
                                                   if (auto cubit = appearance.lock();
                                                       cubit && cubit->state().themeMode != chosen)
                                                       cubit->setThemeMode(chosen);
                                                   if (closeList)
                                                       closeList();
                                               },
                                           .rightIcon = check},
                                          list);
        option->setObjectName(QStringLiteral("themeMode.") + enumName(mode));
        option->setFixedHeight(kOptionHeight);
        column->addWidget(option);
    }
    return list;
}

void AppearanceSettingsPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The texts were translated when the row was built, so a new language needs a new row.
    if (event->type() == QEvent::LanguageChange)
        rebuild();
}

} // namespace mofan
