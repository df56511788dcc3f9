#include "kit/menu/wide_action_button.h"

#include "kit/theme/kit_colors.h"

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
    const kit::KitColors colors = kit::colorsOf(this);
    const QColor hover = colors.schemePrimaryContainer.isValid() ? colors.schemePrimaryContainer : colors.schemePrimary;
    setColors(colors.schemePrimary, hover, colors.schemeOnPrimary);
}

void WideActionButton::changeEvent(QEvent* event)
{
    TextActionButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

} // namespace mofan
