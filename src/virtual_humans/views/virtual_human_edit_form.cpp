#include "virtual_humans/views/virtual_human_edit_form.h"

namespace mofan {

VirtualHumanEditForm::VirtualHumanEditForm(VirtualHuman human, int listIndex, std::function<void()> onDone,
                                           QWidget* parent)
    : QWidget(parent), human_(std::move(human)), listIndex_(listIndex), onDone_(std::move(onDone))
{
}

void VirtualHumanEditForm::done() const
{
    if (onDone_)
        onDone_();
}

} // namespace mofan
