#include "virtual_humans/views/virtual_human_create_form.h"

namespace mofan {

VirtualHumanCreateForm::VirtualHumanCreateForm(QWidget* parent) : QWidget(parent) {}

} // namespace mofan
