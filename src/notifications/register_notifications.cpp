#include "notifications/register_notifications.h"

#include "core/registry/service_registry.h"
#include "notifications/state/notification_cubit.h"
#include "notifications/views/notification_header_item.h"
#include "shell/composition/app_composition.h"
#include "shell/main_frame/main_frame.h"

#include <QPointer>

namespace mofan {

void registerNotifications(AppComposition& app)
{
    ServiceRegistry& registry = app.registry();
    ServiceRegistry* r = &registry;
    registry.registerFactory<NotificationCubit>([] { return NotificationCubit::create(); });

    app.addFrameHolders([r](const FrameContext& at, const Ref<UserInfo>&) {
        at.frame.holders().provide<NotificationCubit>([r] { return r->get<NotificationCubit>(); });
    });
    app.addHeaderItem([](const FrameContext& at) -> QWidget* {
        QPointer<MainFrame> frame(&at.frame);
        return new NotificationHeaderItem([frame]() -> std::shared_ptr<NotificationCubit> {
            return frame ? frame->holders().read<NotificationCubit>() : nullptr;
        });
    });
}

} // namespace mofan
