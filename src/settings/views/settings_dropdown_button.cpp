/*
 * Joins a text button to a popover that is opened and closed through a handle. The popover wraps
 * the button as its child and gets its content from the caller's builder, which receives a
 * function that closes the popover through the same handle. open and close act on that handle too.
 * applyTheme colours the button at construction and again when the palette changes.
 */
#include "settings/views/settings_dropdown_button.h"

#include "kit/menu/text_action_button.h"
#include "kit/popover/anchored_popover.h"
#include "kit/popover/popover_handle.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QHBoxLayout>

namespace mofan {

namespace {

constexpr QMargins kButtonPadding(spaceStep::kSm, spaceStep::kXsSm, spaceStep::kSm, spaceStep::kXsSm);
constexpr int kPanelMinWidth = 80;
constexpr int kPanelMaxWidth = 160;
constexpr int kPanelMaxHeight = 400;
constexpr int kPanelPadding = spaceStep::kXsSm;

} // namespace

SettingsDropdownButton::SettingsDropdownButton(const QString& label, PopupBuilder popupBuilder, QWidget* parent)
    : QWidget(parent), handle_(std::make_unique<PopoverHandle>())
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    button_ = new TextActionButton({.text = label,
                                    .overflow = GeneralText::Overflow::ellipsis,
                                    .padding = kButtonPadding,
                                    .constraints = {.maxWidth = kPanelMaxWidth}});
    // handle_ keeps ownership; the closures hold the bare address, so a close function given to
    // the builder must not be called after this widget is gone.
    PopoverHandle* handle = handle_.get();
    popover_ = new AnchoredPopover(
        {.child = button_,
         .popupBuilder = [popupBuilder = std::move(popupBuilder), handle]() -> QWidget* {
             // An empty builder gives a null widget; calling it would throw
             // std::bad_function_call.
             return popupBuilder ? popupBuilder([handle] { handle->closePopover(); }) : nullptr;
         },
         .direction = PopoverDirection::bottomWithCenterAligned,
         .constraints = {.minWidth = kPanelMinWidth, .maxWidth = kPanelMaxWidth, .maxHeight = kPanelMaxHeight},
         .margin = QMargins(kPanelPadding, kPanelPadding, kPanelPadding, kPanelPadding),
         .handle = handle},
        this);
    row->addWidget(popover_);
    applyTheme();
}

// Defined here because the header just forward-declares PopoverHandle, and unique_ptr needs the
// complete type to delete it.
SettingsDropdownButton::~SettingsDropdownButton() = default;

void SettingsDropdownButton::open()
{
    handle_->openPopover();
}

void SettingsDropdownButton::close()
{
    handle_->closePopover();
}

void SettingsDropdownButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

void SettingsDropdownButton::applyTheme()
{
    const ColorScheme scheme = themeOf(this).colorScheme();
    button_->setColors(themeOf(this).fixedColors.clear, scheme.secondary, scheme.onBackground);
}

} // namespace mofan
