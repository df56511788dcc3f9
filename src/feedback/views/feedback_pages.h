#pragma once
// The feedback page for the route table: "/feedback", with a new form state
// holder that lives as long as the page.
#include "shell/root/page_context.h"
#include "shell/router/app_routes.h"

namespace mofan {

void addFeedbackPages(RootPageTable& pages);

} // namespace mofan
