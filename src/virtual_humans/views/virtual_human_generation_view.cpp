#include "virtual_humans/views/virtual_human_generation_view.h"

namespace mofan {

VirtualHumanGenerationView::VirtualHumanGenerationView(QWidget* parent) : QWidget(parent) {}

} // namespace mofan
