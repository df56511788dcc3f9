/*
 * Passes a notice to the ToastPresenter found in the service registry, or writes it to the console
 * as a warning when none is registered. The lookup is made on each call, so a presenter registered
 * later gets the notices that follow.
 */
#include "core/feedback/toast_presenter.h"

#include "core/registry/service_registry.h"

#include <QDebug>

namespace mofan {

namespace {

// Null means the message has already gone to the console, leaving the caller nothing to do.
std::shared_ptr<ToastPresenter> presenter(const QString& message)
{
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<ToastPresenter>()) {
        qWarning().noquote() << message;
        return nullptr;
    }
    return registry.get<ToastPresenter>();
}

} // namespace

void presentErrorToast(const QString& message)
{
    if (auto shown = presenter(message))
        shown->showErrorToast(message);
}

void presentSuccessToast(const QString& message)
{
    if (auto shown = presenter(message))
        shown->showSuccessToast(message);
}

void presentWarningToast(const QString& message)
{
    if (auto shown = presenter(message))
        shown->showWarningToast(message);
}

void presentInfoToast(const QString& message)
{
    if (auto shown = presenter(message))
        shown->showInfoToast(message);
}

} // namespace mofan
