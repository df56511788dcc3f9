#pragma once
// The services the instant-creation page is made with, from the run's
// registry, for the page at "/ai_agent" and the task runner's automatic
// creation; and what "/ai_agent" reads of its route extra.
#include "instant_creation/result/views/instant_creation_page.h"

namespace mofan {

class RootView;
class ServiceRegistry;

// What the page takes of the registry and the root view; each service that
// is not registered is left out (the page then uses its own default), and so
// is what the root view gives when there is none.
InstantCreationPageServices instantCreationPageServices(ServiceRegistry& registry, RootView* root);

// The title of "/ai_agent": empty unless the extra is a map whose "title" is
// a text.
QString aiAgentTitle(const QVariant& extra);

} // namespace mofan
