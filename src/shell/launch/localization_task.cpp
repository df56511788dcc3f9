/*
 * Awaits the localization's start-up with the registry's key-value store, so the task ends only
 * after that has finished.
 */
#include "shell/launch/localization_task.h"

#include "core/launch/launch_context.h"
#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "kit/i18n/localization.h"

namespace mofan {

QCoro::Task<> LocalizationTask::run(LaunchContext& context)
{
    co_await Localization::instance().initialize(context.registry->get<KeyValueStore>());
}

} // namespace mofan
