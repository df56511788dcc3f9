/*
 * Turns a text style into a font, a widget's palette or a style-sheet fragment. applyTo sets the
 * colour once and does not track theme switches, unlike applyTextFormat. None of the three outputs
 * includes lineHeight.
 */
#include "kit/theme/text_style.h"

#include "kit/theme/theme_color_set.h"

#include <QPalette>
#include <QWidget>

namespace mofan {

QFont TextStyle::font(const QFont& base) const
{
    QFont f = base;
    // Pixel sizes are whole numbers: 12.4 gives 12, and anything that rounds below 1 gives 1.
    f.setPixelSize(qMax(1, qRound(fontSize)));
    f.setWeight(static_cast<QFont::Weight>(qBound(100, fontWeight, 900)));
    f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

void TextStyle::applyTo(QWidget* widget) const
{
    widget->setFont(font(widget->font()));
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    pal.setColor(QPalette::ButtonText, color);
    widget->setPalette(pal);
}

QString TextStyle::styleSheet() const
{
    return QStringLiteral("color: %1; font-size: %2px; font-weight: %3; letter-spacing: %4px;")
        .arg(cssColor(color))
        .arg(qRound(fontSize))
        .arg(fontWeight)
        .arg(letterSpacing);
}

TextStyle buildTextStyle(const QColor& color, double fontSize, int fontWeight, std::optional<double> lineHeight)
{
    // At the default size of 12 the letter spacing is 0.06 px.
    return TextStyle{color, fontSize, fontWeight, fontSize * 0.005, lineHeight};
}

} // namespace mofan
