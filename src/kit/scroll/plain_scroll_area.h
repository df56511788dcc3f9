#pragma once
// A frameless scroll area over `content` that scrolls along one axis only and
// lets its parent's background show through (floating lists, chip rows).
#include <Qt>

class QScrollArea;
class QWidget;

namespace mofan {

QScrollArea* plainScrollArea(QWidget* content, Qt::Orientation axis = Qt::Vertical);

} // namespace mofan
