#pragma once
// The colours of the selection ("slash") menu. Colours left invalid follow
// the theme of the widget that draws.
#include <QColor>

#include <functional>

class QWidget;

namespace mofan {

struct SelectionMenuStyle {
    QColor background;         // invalid: the theme's surface
    QColor itemText;           // invalid: the theme's text colour
    QColor itemIcon;           // invalid: the theme's icon colour
    QColor selectedText;       // invalid: the item text colour
    QColor selectedIcon;       // invalid: the colour scheme's primary colour
    QColor selectedBackground; // invalid: the theme's hover colour
    QColor outline;            // invalid: the theme's divider
    // Sets the colours for the theme of the drawing widget before the
    // fallbacks apply (a style with values of its own for light and dark);
    // asked again when the theme changes.
    std::function<void(SelectionMenuStyle&, const QWidget*)> forTheme;

    SelectionMenuStyle resolved(const QWidget* widget) const;
};

} // namespace mofan
