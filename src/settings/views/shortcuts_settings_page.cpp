/*
 * Draws the page as a fresh picture of the cubit's state: each state the subscription delivers,
 * and each palette change, drops the whole body widget and builds a new one in render(). Nothing
 * is patched in place, so a pointer to a button inside the body holds just until the next render.
 * User actions travel the other way: the handlers reach the cubit through weak pointers and start
 * its coroutines detached, and what comes of them is seen here only as a new state. The lookups by
 * object name search the body that is shown at the moment.
 */
#include "settings/views/shortcuts_settings_page.h"

#include "core/state/run_detached.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/i18n/localization.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/horizontal_divider.h"
#include "kit/menu/text_action_button.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "settings/state/shortcuts_cubit.h"
#include "settings/views/shortcut_edit_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kHeaderWeight = 600;
constexpr int kKeyWeight = 500;
constexpr int kShortcutsMaxLines = 2;
constexpr int kShortcutsSettingsPageGap = spaceStep::kSmMd;
constexpr int kRowPadding = spaceStep::kXsSm;
constexpr QMargins kBindingPadding(spaceStep::kSm, spaceStep::kXs, spaceStep::kSm, spaceStep::kXs);
constexpr QMargins kResetPadding(spaceStep::kMd, spaceStep::kXsSm, spaceStep::kMd, spaceStep::kXsSm);
constexpr int kRetrySize = 30;
constexpr int kRetryIconSize = 16;
constexpr int kSpinnerSize = 24;
constexpr double kSpinnerStroke = 2;

// Raises the first character alone and keeps the rest, so "copy" becomes "Copy". The empty test
// must come first, because front() may not be called on an empty QString.
QString capitalised(const QString& key)
{
    return key.isEmpty() ? key : key.front().toUpper() + key.mid(1);
}

} // namespace

ShortcutsSettingsPage::ShortcutsSettingsPage(std::shared_ptr<ShortcutsCubit> cubit, QWidget* parent)
    : QWidget(parent), cubit_(std::move(cubit))
{
    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    // The first render does not wait for a state change, so the page has a body from the start.
    render();
    // The listener holds a guarded pointer, so a state that arrives after the page is destroyed is
    // ignored.
    QPointer<ShortcutsSettingsPage> self(this);
    subscription_ = cubit_->listen([self](const ShortcutsState&) {
        if (self)
            self->render();
    });
}

ShortcutsSettingsPage::~ShortcutsSettingsPage()
{
    // The page closes the cubit although it holds it as a shared pointer, so whoever passes one in
    // must not count on using it after the page is gone.
    cubit_->close();
}

// Builds one of three bodies: a spinner alone, an error row with a retry button, or the header,
// the scrolling list and the reset button. The first two return early, so code added at the end
// runs for the list alone.
void ShortcutsSettingsPage::render()
{
    if (body_) {
        outer_->removeWidget(body_);
        // Deletion is put off to the event loop because a render may be set off from a click on a
        // button inside this very body. Until then the old body is still a child of the page,
        // which is why the lookups below search body_ and not the page.
        body_->deleteLater();
    }
    // Both pointers lead into the old body. They are cleared here because each is set again in one
    // branch only.
    reset_ = nullptr;
    retry_ = nullptr;
    body_ = new QWidget(this);
    outer_->addWidget(body_);
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const ShortcutsState& state = cubit_->state();
    const ColorScheme scheme = themeOf(this).colorScheme();
    // The initial state counts as waiting too, so a page whose list was not asked for yet shows
    // the spinner and not an empty list.
    waiting_ = state.status == ShortcutsStatus::initial || state.status == ShortcutsStatus::updating;
    if (waiting_) {
        column->addWidget(new LoadingSpinner(kSpinnerSize, scheme.primary, kSpinnerStroke), 0, Qt::AlignCenter);
        return;
    }
    // The buttons hold the cubit weakly and so do not prolong its life; a click after it is gone
    // does nothing.
    std::weak_ptr<ShortcutsCubit> weak = cubit_;
    if (state.status == ShortcutsStatus::failure) {
        auto* row = new QHBoxLayout;
        auto* error = new GeneralText({.text = state.error,
                                       .fontWeight = kKeyWeight,
                                       .maxLines = kShortcutsMaxLines,
                                       .overflow = GeneralText::Overflow::ellipsis});
        error->setObjectName(QStringLiteral("shortcutsError"));
        row->addWidget(error, 1);
        retry_ = new TooltipIconButton(
            {.width = kRetrySize,
             .icon = new SvgIcon(QStringLiteral("assets/icons/16x/reload.svg"), QSize(kRetryIconSize, kRetryIconSize)),
             .onPressed =
                 [weak] {
                     if (auto cubit = weak.lock())
                         runDetached(cubit->loadShortcuts());
                 }});
        row->addWidget(retry_);
        column->addLayout(row);
        column->addStretch(1);
        return;
    }

    auto* header = new QHBoxLayout;
    header->addWidget(new GeneralText({.text = i18n("settings.shortcuts.command"), .fontWeight = kHeaderWeight}), 1);
    header->addWidget(new GeneralText({.text = i18n("settings.shortcuts.keyBinding"), .fontWeight = kHeaderWeight}));
    column->addLayout(header);
    column->addSpacing(kShortcutsSettingsPageGap);

    auto* list = new QWidget;
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // Rows keep the order of the state's list; nothing is sorted here.
    for (const CommandShortcutRow& shortcut : state.commandShortcutEvents) {
        auto* line = new QHBoxLayout;
        line->setContentsMargins(0, kRowPadding, 0, kRowPadding);
        auto* key = new GeneralText({.text = capitalised(shortcut.key),
                                     .fontWeight = kKeyWeight,
                                     .maxLines = kShortcutsMaxLines,
                                     .overflow = GeneralText::Overflow::ellipsis});
        key->setObjectName(QStringLiteral("shortcutKey"));
        line->addWidget(key, 1, Qt::AlignVCenter);
        // The click handler captures a copy of the row. The loop variable refers into the cubit's
        // state, which may have been replaced by the time of the click.
        QPointer<ShortcutsSettingsPage> self(this);
        auto* binding = new TextActionButton({.text = shortcut.command,
                                              .onPressed =
                                                  [self, shortcut] {
                                                      if (self)
                                                          self->openEditor(shortcut);
                                                  },
                                              .textColor = scheme.primary,
                                              .padding = kBindingPadding,
                                              .fillColor = themeOf(this).fixedColors.clear,
                                              .hoverColor = scheme.secondary});
        // The name carries the key as stored, not as shown: the row labelled "Copy" is found as
        // "binding:copy".
        binding->setObjectName(QStringLiteral("binding:") + shortcut.key);
        line->addWidget(binding);
        rows->addLayout(line);
        rows->addWidget(new HorizontalDivider);
    }
    // Keeps a short list at the top instead of spreading its rows over the height.
    rows->addStretch(1);
    // The scroll area takes all spare height, so the header and the reset button stay in view
    // while the rows scroll.
    column->addWidget(plainScrollArea(list), 1);
    column->addSpacing(kShortcutsSettingsPageGap);
    reset_ = new TextActionButton({.text = i18n("settings.shortcuts.resetToDefault"),
                                   .onPressed =
                                       [weak] {
                                           if (auto cubit = weak.lock())
                                               runDetached(cubit->resetToDefault());
                                       },
                                   .textColor = scheme.onPrimary,
                                   .padding = kResetPadding,
                                   .fillColor = scheme.primary,
                                   .hoverColor = scheme.primaryContainer});
    column->addWidget(reset_, 0, Qt::AlignRight);
    column->addSpacing(kShortcutsSettingsPageGap);
}

void ShortcutsSettingsPage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The colours are taken while the rows are built.
    if (event->type() == QEvent::PaletteChange)
        render();
}

// Takes the key in its stored spelling. The result is null while the spinner or the error shows,
// and a button found here must not be kept past the next render.
TextActionButton* ShortcutsSettingsPage::bindingButton(const QString& key) const
{
    return body_ ? body_->findChild<TextActionButton*>(QStringLiteral("binding:") + key) : nullptr;
}

// Gives the labels with the first letter raised, so the entries are not fit as arguments for
// bindingButton().
QStringList ShortcutsSettingsPage::shownKeys() const
{
    QStringList out;
    if (body_)
        for (auto* key : body_->findChildren<GeneralText*>(QStringLiteral("shortcutKey")))
            out << key->text();
    return out;
}

// Empty in every state but failure, since that branch alone creates a label with this name.
QString ShortcutsSettingsPage::errorText() const
{
    auto* error = body_ ? body_->findChild<GeneralText*>(QStringLiteral("shortcutsError")) : nullptr;
    return error ? error->text() : QString();
}

// The callbacks own a copy of the row and a weak cubit, so they need neither the page nor the
// state the row came from. If the cubit is gone, no conflict is reported and saving does nothing.
// Saving does not touch the list either: the new text appears once the cubit delivers a state that
// has it.
void ShortcutsSettingsPage::openEditor(const CommandShortcutRow& row)
{
    std::weak_ptr<ShortcutsCubit> weak = cubit_;
    auto* dialog = new ShortcutEditDialog(
        {.row = row,
         .conflict =
             [weak, row](const QString& text) -> std::optional<QString> {
                 auto cubit = weak.lock();
                 return cubit ? cubit->shortcutConflict(row, text) : std::nullopt;
             },
         .onSave =
             [weak, row](const QString& text) {
                 if (auto cubit = weak.lock())
                     runDetached(cubit->updateShortcut(row, text));
             }});
    runDetached(showModalDialog(dialog, this));
}

} // namespace mofan
