#pragma once
// The pages of signing in for the route table: the start screen at "/", the
// sign-in window's page (QR-code login first, the password form on request),
// the sign-up page and the workspace error page. Their state holders come
// from `registry`; a successful login relaunches through launchApp.
#include "shell/root/page_context.h"
#include "shell/router/app_routes.h"

namespace mofan {

class ServiceRegistry;

void addSignInPages(RootPageTable& pages, ServiceRegistry& registry);

} // namespace mofan
