/*
 * Draws its colours from the theme instead of from the caller. The constructor hands the text, the
 * callback and fixed padding, radius and size limits to TextActionButton, then applyTheme() sets
 * the colours, and changeEvent() runs it again whenever the palette changes.
 */
#include "kit/menu/wide_action_button.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>

namespace mofan {

namespace {
constexpr QMargins kWideActionButtonPadding(spaceStep::kSm, spaceStep::kXsSm, spaceStep::kSm, spaceStep::kXsSm);
constexpr double kWideActionButtonCornerRadius = 6;
constexpr int kMinSide = 10;
constexpr int kMaxHeight = 48;
} // namespace

WideActionButton::WideActionButton(const QString& text, std::function<void()> onPressed, QWidget* parent)
    : TextActionButton({.text = text,
                        .onPressed = std::move(onPressed),
                        .overflow = GeneralText::Overflow::ellipsis,
                        .padding = kWideActionButtonPadding,
                        .radius = kWideActionButtonCornerRadius,
                        .mainAxisAlignment = Qt::AlignHCenter,
                        .constraints = {.minWidth = kMinSide,
                                        .maxWidth = QWIDGETSIZE_MAX,
                                        .minHeight = kMinSide,
                                        .maxHeight = kMaxHeight}},
                       parent)
{
    // Expanding lets a layout stretch the button sideways, which the QWIDGETSIZE_MAX limit leaves
    // open, while the height stays between 10 and 48.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    applyTheme();
}

void WideActionButton::applyTheme()
{
    const ColorScheme scheme = themeOf(this).colorScheme();
    setColors(scheme.primary, scheme.primaryContainer, scheme.onPrimary);
}

void WideActionButton::changeEvent(QEvent* event)
{
    TextActionButton::changeEvent(event);
    // The palette change is the cue to read the scheme again; without it the button would keep the
    // colours of the old theme.
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

} // namespace mofan
