#include "core/feedback/toast_presenter.h"

#include "core/registry/service_registry.h"

#include <QDebug>

namespace mofan {

void presentErrorToast(const QString& message)
{
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<ToastPresenter>()) {
        qWarning().noquote() << message;
        return;
    }
    registry.get<ToastPresenter>()->showErrorToast(message);
}

} // namespace mofan
