#pragma once
// The instant-creation page at "/ai_agent", made with the services of the
// run's registry: the page route here, and the services for whoever else
// shows the page (the task runner's automatic creation).
#include "instant_creation/result/views/instant_creation_page.h"

namespace mofan {

class AppComposition;
class RootView;
class ServiceRegistry;

// What the page takes of the registry and the root view; each service that
// is not registered is left out (the page then uses its own default), and so
// is what the root view gives when there is none.
InstantCreationPageServices instantCreationPageServices(ServiceRegistry& registry, RootView* root);

void registerInstantCreationPage(AppComposition& app);

} // namespace mofan
