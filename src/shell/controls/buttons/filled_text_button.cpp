/*
 * Builds a focus card around a single-line label and colours both from the current scheme, once at
 * construction and again whenever the palette changes.
 */
#include "shell/controls/buttons/filled_text_button.h"

#include "shell/controls/buttons/general_text.h"
#include "shell/controls/kit_colors.h"

#include <QEvent>

namespace mofan {

FilledTextButton::FilledTextButton(const QString& text, std::function<void()> onTap, QWidget* parent)
    : FocusCard({.child = new GeneralText({.text = text, .fontWeight = 400, .maxLines = 1}),
                 .onTap = std::move(onTap),
                 .minWidth = 100,
                 .minHeight = 40,
                 .borderRadius = 12},
                parent)
{
    // The label was created inside the base class arguments, so it is looked up among the
    // children. This must precede applyTheme, which dereferences label_.
    label_ = findChild<GeneralText*>();
    applyTheme();
}

void FilledTextButton::applyTheme()
{
    const kit::KitColors colors = kit::colorsOf(this);
    // A scheme without a valid container colour keeps the primary fill on hover.
    const QColor hover = colors.schemePrimaryContainer.isValid() ? colors.schemePrimaryContainer : colors.schemePrimary;
    setCardColors(colors.schemePrimary, hover, Qt::transparent);
    label_->setColor(colors.schemeOnPrimary);
}

void FilledTextButton::changeEvent(QEvent* event)
{
    FocusCard::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

} // namespace mofan
