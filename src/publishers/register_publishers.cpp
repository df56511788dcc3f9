/*
 * Builds both tables at once when called and hands them to the app's registry; the forms are given
 * no lookups, so their searches find nothing, yet they still share one configs object.
 */
#include "publishers/register_publishers.h"

#include "core/registry/service_registry.h"
#include "publishers/publish_engine_table.h"
#include "publishers/publish_form_table.h"
#include "publishing/forms/publish_forms.h"
#include "publishing/services/publish_engine.h"
#include "shell/composition/app_composition.h"

namespace mofan {

void registerPublishers(AppComposition& app)
{
    app.registry().registerSingleton<PublishEngines>(platformPublishEngines());
    app.registry().registerSingleton<PublishForms>(platformPublishForms());
}

} // namespace mofan
