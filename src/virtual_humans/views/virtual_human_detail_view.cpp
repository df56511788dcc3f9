#include "virtual_humans/views/virtual_human_detail_view.h"

namespace mofan {

VirtualHumanDetailView::VirtualHumanDetailView(VirtualHuman human, std::function<void()> onEdit, QWidget* parent)
    : QWidget(parent), human_(std::move(human)), onEdit_(std::move(onEdit))
{
}

void VirtualHumanDetailView::edit() const
{
    if (onEdit_)
        onEdit_();
}

} // namespace mofan
