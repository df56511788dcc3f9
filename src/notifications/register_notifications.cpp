#include "notifications/register_notifications.h"

#include "core/registry/service_registry.h"
#include "notifications/state/notification_cubit.h"
#include "shell/composition/app_composition.h"

namespace mofan {

void registerNotifications(AppComposition& app)
{
    app.registry().registerFactory<NotificationCubit>([] { return NotificationCubit::create(); });
}

} // namespace mofan
