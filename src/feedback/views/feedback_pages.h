#pragma once
// The feedback page for the route table: "/feedback", with new form and list
// state holders that live as long as the page, and the registry's storage
// for the form's pictures.
#include "shell/root/page_context.h"
#include "shell/router/app_routes.h"

namespace mofan {

class ServiceRegistry;

void addFeedbackPages(RootPageTable& pages, ServiceRegistry& registry);

} // namespace mofan
