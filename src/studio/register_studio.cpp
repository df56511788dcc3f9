#include "studio/register_studio.h"

#include "studio/views/detail/studio_detail_page.h"
#include "studio/views/home/studio_home_page.h"
#include "studio/views/home/studio_tasks_segment.h"

#include "studio/state/ai_studio_cubit.h"
#include "studio/state/capability_cubit.h"
#include "studio/state/capability_mount_cubit.h"
#include "studio/state/quick_create_task.h"
#include "studio/state/studio_makers.h"

#include "studio/services/capability_api.h"
#include "studio/services/studio_api_service.h"

#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "notifications/state/notification_cubit.h"
#include "shell/composition/app_composition.h"
#include "shell/root/page_context.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"

#include <QTimer>

namespace mofan {

namespace {

// Every lookup makes a new one: the studio family keeps one client per object.
void registerStudioServices(ServiceRegistry& registry)
{
    ServiceRegistry* r = &registry;
    registry.registerFactory<StudioApiServiceImpl>([] { return std::make_shared<StudioApiServiceImpl>(); });
    registry.registerFactory<AvailableVirtualHumanApi>([] { return std::make_shared<AvailableVirtualHumanApi>(); });
    registry.registerFactory<CapabilityAPI>([] { return std::make_shared<CapabilityAPI>(); });
    // A studio page's holder, closed with the page.
    registry.registerFactory<AIStudioCubit>([r] {
        return std::make_shared<AIStudioCubit>(r->get<StudioApiServiceImpl>(), r->get<AvailableVirtualHumanApi>());
    });
    registry.registerFactory<CapabilityCubit>(
        [r] { return std::make_shared<CapabilityCubit>(r->get<CapabilityAPI>()); });
    registry.registerFactory<CapabilityMountCubit>(
        [r] { return std::make_shared<CapabilityMountCubit>(r->get<CapabilityAPI>()); });
    registry.registerFactory<QuickCreateTaskController>([] { return std::make_shared<QuickCreateTaskController>(); });
}

StudioMakers studioMakers(ServiceRegistry* r)
{
    StudioMakers makers;
    makers.studioService = [r] { return r->get<StudioApiServiceImpl>(); };
    makers.capabilityApi = [r] { return r->get<CapabilityAPI>(); };
    makers.capabilityCubit = [r] { return r->get<CapabilityCubit>(); };
    makers.mountCubit = [r] { return r->get<CapabilityMountCubit>(); };
    return makers;
}

} // namespace

void registerStudio(AppComposition& app)
{
    ServiceRegistry* registry = &app.registry();
    // Every launch follows a reset, and every sign-out or sign-in relaunches:
    // no capability read of the launch before is shared into this one.
    CapabilityAPI::forgetSharedReads();
    registerStudioServices(*registry);
    app.setPage(routes::aiStudio, [registry](const PageContext& page) -> QWidget* {
        StudioHomePage::Services services;
        services.store = registry->get<KeyValueStore>();
        services.studio = registry->get<AIStudioCubit>();
        services.quickTask = registry->get<QuickCreateTaskController>();
        services.makers = studioMakers(registry);
        // A new holder for each visit, closed with the page.
        services.makeNotifications = [registry] { return registry->get<NotificationCubit>(); };
        if (registry->isRegistered<StudioTasksSegment>())
            services.tasks = registry->get<StudioTasksSegment>();
        return new StudioHomePage(std::move(services), page.extra);
    });
    app.setPage(routes::aiStudioDetail, [registry](const PageContext& page) -> QWidget* {
        if (const std::optional<QString> id = StudioDetailPage::studioIdOf(page.extra)) {
            StudioDetailPage::Services services;
            services.studio = registry->get<AIStudioCubit>();
            services.makers = studioMakers(registry);
            return new StudioDetailPage(*id, std::move(services));
        }
        // Without a studio there is nothing to show: back to the studio list, once the router is done.
        auto* empty = new QWidget;
        QTimer::singleShot(0, empty, [] {
            goToPageOutsideHistory(routes::aiStudio,
                                   QVariantMap{{QStringLiteral("activeSegment"), QStringLiteral("studios")}});
        });
        return empty;
    });
}

} // namespace mofan
