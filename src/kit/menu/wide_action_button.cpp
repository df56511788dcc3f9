#include "kit/menu/wide_action_button.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>

namespace mofan {

WideActionButton::WideActionButton(const QString& text, std::function<void()> onPressed, QWidget* parent)
    : TextActionButton({.text = text,
                        .onPressed = std::move(onPressed),
                        .overflow = GeneralText::Overflow::ellipsis,
                        .padding = QMargins(8, 6, 8, 6),
                        .radius = 6,
                        .mainAxisAlignment = Qt::AlignHCenter,
                        .constraints = {.minWidth = 10, .maxWidth = QWIDGETSIZE_MAX, .minHeight = 10, .maxHeight = 48}},
                       parent)
{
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
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

} // namespace mofan
