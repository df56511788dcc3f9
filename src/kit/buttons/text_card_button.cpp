#include "kit/buttons/text_card_button.h"

#include "kit/text/general_text.h"
#include "kit/theme/kit_colors.h"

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
    const kit::KitColors colors = kit::colorsOf(this);
    if (style_ == Style::filled) {
        const QColor hover =
            colors.schemePrimaryContainer.isValid() ? colors.schemePrimaryContainer : colors.schemePrimary;
        setCardColors(colors.schemePrimary, hover, Qt::transparent);
        label_->setColor(colors.schemeOnPrimary);
    } else {
        setCardColors(colors.schemeSurface, QColor(), colors.schemePrimary);
        label_->setColor(colors.schemePrimary);
    }
}

void TextCardButton::changeEvent(QEvent* event)
{
    FocusCard::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

} // namespace mofan
