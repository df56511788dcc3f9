#include "kit/buttons/text_card_button.h"

#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>

namespace mofan {

TextCardButton::TextCardButton(const QString& text, std::function<void()> onTap, Style style, QWidget* parent)
    : FocusCard({.child = new GeneralText({.text = text, .fontWeight = 400, .maxLines = 1}),
                 .onTap = std::move(onTap),
                 .minWidth = 100,
                 .minHeight = 40,
                 .borderRadius = 12},
                parent),
      style_(style)
{
    label_ = findChild<GeneralText*>();
    applyTheme();
}

void TextCardButton::applyTheme()
{
    const ColorScheme scheme = themeOf(this).colorScheme();
    if (style_ == Style::filled) {
        setCardColors(scheme.primary, scheme.primaryContainer, QColor());
        label_->setColor(scheme.onPrimary);
    } else {
        setCardColors(scheme.surface, QColor(), scheme.primary);
        label_->setColor(scheme.primary);
    }
}

void TextCardButton::changeEvent(QEvent* event)
{
    FocusCard::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

} // namespace mofan
