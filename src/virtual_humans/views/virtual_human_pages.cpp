#include "virtual_humans/views/virtual_human_pages.h"

#include "virtual_humans/state/virtual_human_list_bloc.h"
#include "virtual_humans/views/virtual_human_manager_page.h"

#include "core/registry/service_registry.h"

namespace mofan {

void addVirtualHumanPages(RootPageTable& pages)
{
    pages[routes::aiVirtualHuman] = [](const PageContext&) -> QWidget* {
        return new VirtualHumanManagerPage(ServiceRegistry::instance().get<VirtualHumanListBloc>());
    };
}

} // namespace mofan
