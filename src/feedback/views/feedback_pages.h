#pragma once
// The feedback page for the route table: "/feedback", with new form and list
// state holders that live as long as the page, and the registry's storage
// for the form's pictures.
#include "shell/router/app_routes.h"

namespace mofan {

class ServiceRegistry;

void addFeedbackPages(QHash<QString, PageBuilder>& pages, ServiceRegistry& registry);

} // namespace mofan
