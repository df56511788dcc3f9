#pragma once
// The virtual-human pages for the route table: the manager page at
// "/ai_virtual_human", with its list bloc, the memory blocs, the cloud
// storage and the file picker from the registry.
#include "shell/root/page_context.h"
#include "shell/router/app_routes.h"

namespace mofan {

class ServiceRegistry;

void addVirtualHumanPages(RootPageTable& pages, ServiceRegistry& registry);

} // namespace mofan
