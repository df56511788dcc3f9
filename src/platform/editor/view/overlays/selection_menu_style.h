#pragma once
// The colours of the selection ("slash") menu. Colours left invalid follow
// the theme of the widget that draws.
#include <QColor>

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

    SelectionMenuStyle resolved(const QWidget* widget) const;
};

} // namespace mofan
