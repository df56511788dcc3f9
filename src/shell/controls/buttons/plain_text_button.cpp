/*
 * Builds a card around one line of text and recolours both whenever the palette changes, since the
 * colours are set explicitly.
 */
#include "shell/controls/buttons/plain_text_button.h"

#include "shell/controls/buttons/general_text.h"
#include "shell/controls/kit_colors.h"

#include <QEvent>

namespace mofan {

PlainTextButton::PlainTextButton(const QString& text, std::function<void()> onTap, QWidget* parent)
    : FocusCard({.child = new GeneralText({.text = text, .fontWeight = 400, .maxLines = 1}),
                 .onTap = std::move(onTap),
                 .minWidth = 100,
                 .minHeight = 40,
                 .borderRadius = 12},
                parent)
{
    // The base took the text widget as its child, so it is found there; applyTheme() uses label_
    // and must come after.
    label_ = findChild<GeneralText*>();
    applyTheme();
}

void PlainTextButton::applyTheme()
{
    const kit::KitColors colors = kit::colorsOf(this);
    setCardColors(colors.schemeSurface, QColor(), colors.schemePrimary);
    label_->setColor(colors.schemePrimary);
}

void PlainTextButton::changeEvent(QEvent* event)
{
    FocusCard::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

} // namespace mofan
