#pragma once
// The virtual-human pages for the route table: the manager page at
// "/ai_virtual_human", with a list bloc from the service registry.
#include "shell/root/page_context.h"
#include "shell/router/app_routes.h"

namespace mofan {

void addVirtualHumanPages(RootPageTable& pages);

} // namespace mofan
