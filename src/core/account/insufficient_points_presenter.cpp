/*
 * Hands the notice to whichever presenter the service registry holds at the time of the call, so
 * presenting needs no widget code here.
 */
#include "core/account/insufficient_points_presenter.h"

#include "core/registry/service_registry.h"

#include <QDebug>

namespace mofan {

void presentInsufficientPoints(QObject* page)
{
    auto& registry = ServiceRegistry::instance();
    if (!registry.isRegistered<InsufficientPointsPresenter>()) {
        qWarning().noquote() << InsufficientPointsPresenter::kTitle << InsufficientPointsPresenter::kMessage;
        return;
    }
    registry.get<InsufficientPointsPresenter>()->showInsufficientPoints(page);
}

} // namespace mofan
