#pragma once
// A box that holds `child` in its middle, both ways, whatever its own size.
class QWidget;

namespace mofan {

QWidget* centredBox(QWidget* child);

} // namespace mofan
