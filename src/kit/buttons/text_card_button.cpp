/*
 * Builds a card around one text label and colours both from the current theme. The constructor
 * hands the label to FocusCard, looks it up again among the children and calls applyTheme;
 * changeEvent repeats that call on a palette change, so card and text switch colours together.
 */
#include "kit/buttons/text_card_button.h"

#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>

namespace mofan {

namespace {
constexpr int kLabelWeight = 400;
constexpr int kMinWidth = 100;
constexpr int kMinHeight = 40;
constexpr double kTextCardButtonCornerRadius = 12;
} // namespace

TextCardButton::TextCardButton(const QString& text, std::function<void()> onTap, Style style, QWidget* parent)
    : FocusCard({.child = new GeneralText({.text = text, .fontWeight = kLabelWeight, .maxLines = 1}),
                 .onTap = std::move(onTap),
                 .minWidth = kMinWidth,
                 .minHeight = kMinHeight,
                 .borderRadius = kTextCardButtonCornerRadius},
                parent),
      style_(style)
{
    // The label was created inside the base's parameters, so no pointer to it was kept. The search
    // has to come before applyTheme, which uses label_ without a null check.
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
