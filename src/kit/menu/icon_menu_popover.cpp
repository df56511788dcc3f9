/*
 * Holds an optional child in a layout without margins, so the wrapper adds no space around it.
 */
#include "kit/menu/icon_menu_popover.h"

#include <QVBoxLayout>

namespace mofan {

IconMenuPopover::IconMenuPopover(QWidget* child, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
}

} // namespace mofan
