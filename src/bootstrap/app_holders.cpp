/*
 * Registers factories with the root view; one hands out a shared instance, the other builds a new
 * one.
 */
#include "bootstrap/app_holders.h"

#include "core/feedback/toast_presenter.h"
#include "core/registry/service_registry.h"
#include "settings/state/notification_settings_cubit.h"
#include "shell/root/root_view.h"
#include "topics/state/index_bloc.h"

namespace mofan {

void provideAppHolders(RootView& root, ServiceRegistry& registry)
{
    // The factories keep this pointer and may run after this function returns, so the registry
    // must outlive them.
    ServiceRegistry* r = &registry;
    // The run's one instance, as the registry holds it.
    root.provide<NotificationSettingsCubit>([r] { return r->get<NotificationSettingsCubit>(); });
    root.provide<IndexBloc>([r] {
        auto bloc = std::make_shared<IndexBloc>(r->get<ToastPresenter>());
        bloc->add(IndexEventInit{});
        return bloc;
    });
}

} // namespace mofan
