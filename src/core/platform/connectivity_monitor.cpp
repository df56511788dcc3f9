#include "core/platform/connectivity_monitor.h"

#include <QNetworkInformation>

#include <stdexcept>

namespace mofan {

namespace {

QNetworkInformation* networkInformation()
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    return QNetworkInformation::instance();
}

} // namespace

ConnectivityMonitor::ConnectivityMonitor()
{
    if (auto* info = networkInformation()) {
        subscription_ = QObject::connect(info, &QNetworkInformation::reachabilityChanged, info,
                                         [](QNetworkInformation::Reachability) {});
    }
}

ConnectivityMonitor::~ConnectivityMonitor()
{
    cancel();
}

void ConnectivityMonitor::cancel()
{
    if (subscription_)
        QObject::disconnect(subscription_);
    subscription_ = {};
}

QCoro::Task<Connectivity> ConnectivityMonitor::checkConnectivityOnce()
{
    auto* info = networkInformation();
    if (!info)
        throw std::runtime_error("no connectivity information on this platform");
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Online:
        co_return Connectivity::online;
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        co_return Connectivity::local;
    case QNetworkInformation::Reachability::Disconnected:
        co_return Connectivity::none;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    co_return Connectivity::unknown;
}

} // namespace mofan
