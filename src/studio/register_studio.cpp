#include "studio/register_studio.h"

#include "studio/views/detail/studio_detail_page.h"
#include "studio/views/home/studio_home_page.h"
#include "studio/views/home/studio_tasks_segment.h"

#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "notifications/state/notification_cubit.h"
#include "shell/composition/app_composition.h"
#include "shell/root/page_context.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"

#include <QTimer>

namespace mofan {

void registerStudio(AppComposition& app)
{
    ServiceRegistry* registry = &app.registry();
    app.setPage(routes::aiStudio, [registry](const PageContext& page) -> QWidget* {
        StudioHomePage::Services services;
        services.store = registry->get<KeyValueStore>();
        // A new holder for each visit, closed with the page.
        services.makeNotifications = [registry] { return registry->get<NotificationCubit>(); };
        if (registry->isRegistered<StudioTasksSegment>())
            services.tasks = registry->get<StudioTasksSegment>();
        return new StudioHomePage(std::move(services), page.extra);
    });
    app.setPage(routes::aiStudioDetail, [](const PageContext& page) -> QWidget* {
        if (const std::optional<QString> id = StudioDetailPage::studioIdOf(page.extra))
            return new StudioDetailPage(*id);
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
