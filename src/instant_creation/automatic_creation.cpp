/*
 * Turns a scheduled task into an instant-creation page that runs in automatic mode. The task's
 * fields are copied into the page's inputs and presets, and the runner's callbacks are wrapped so
 * that each result or error comes back with the task's id. The view maker joins these inputs with
 * services built from the registry and the parent's root view.
 */
#include "instant_creation/automatic_creation.h"

#include "core/registry/service_registry.h"
#include "instant_creation/instant_creation_page_services.h"
#include "shell/root/root_view.h"

namespace mofan {

PlannedTaskPresets plannedTaskPresetsOf(const ScheduledTask& task)
{
    PlannedTaskPresets presets;
    // Options that are not a JSON object, null included, become an empty object, so the presets
    // always carry an object.
    presets.options = task.creationConfigs.is_object() ? task.creationConfigs : Json::object();
    presets.webSearch = task.webSearchEnabled;
    presets.imageGeneration = task.imageGenerationEnabled;
    presets.imageSettings = task.imageGenerationSettings;
    presets.templateId = task.templateId.valueOr(QString());
    presets.domainId = task.domainId.valueOr(QString());
    presets.subDomainId = task.subDomainId.valueOr(QString());
    presets.trackId = task.trackId.valueOr(QString());
    return presets;
}

InstantCreationPageInputs automaticCreationInputs(const ScheduledTask& task, TaskCreationCallbacks callbacks)
{
    InstantCreationPageInputs inputs;
    inputs.initialTopic = task.title;
    inputs.hideSidePanel = true;
    inputs.isAutomaticMode = true;
    inputs.presetVirtualHumanId = task.virtualHumanId.valueOr(QString());
    inputs.presets = plannedTaskPresetsOf(task);
    // The id is copied into both callbacks because they may run long after the task reference has
    // ended.
    const QString taskId = task.id;
    inputs.onCreated = [taskId, created = callbacks.created](const Json& result,
                                                             const std::optional<QStringList>& images) {
        // The runner may leave a callback unset; calling an empty std::function would throw.
        if (created)
            created(taskId, result, images);
    };
    inputs.onError = [taskId, failed = callbacks.failed](const QString& errorText) {
        if (failed)
            failed(taskId, errorText);
    };
    return inputs;
}

// Only the address is kept, so the registry must outlive this maker.
AutomaticCreationViewMaker::AutomaticCreationViewMaker(ServiceRegistry& registry) : registry_(&registry) {}

QWidget* AutomaticCreationViewMaker::makeCreationView(const ScheduledTask& task, TaskCreationCallbacks callbacks,
                                                      QWidget* parent)
{
    // The root view is found from the parent, as the page does not exist yet.
    InstantCreationPageServices services = instantCreationPageServices(*registry_, RootView::of(parent));
    auto* page = new InstantCreationPage(std::move(services), automaticCreationInputs(task, std::move(callbacks)),
                                         parent);
    page->setObjectName(QStringLiteral("automaticCreationPage"));
    return page;
}

} // namespace mofan
