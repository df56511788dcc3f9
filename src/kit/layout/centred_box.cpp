/*
 * Centres the child with equal stretches above and below it in a column; the returned box has no
 * parent until the caller gives it one.
 */
#include "kit/layout/centred_box.h"

#include <QVBoxLayout>
#include <QWidget>

namespace mofan {

QWidget* centredBox(QWidget* child)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addStretch(1);
    column->addWidget(child, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

} // namespace mofan
