/*
 * Maps the platform's network state to a Connectivity value and holds a subscription to its
 * changes. One of two implementations is compiled: NetworkManager over D-Bus on Linux when Qt's
 * D-Bus module is available, QNetworkInformation otherwise. In both, the constructor subscribes if
 * it can, cancel() ends the subscription and may be repeated, and the destructor cancels.
 * checkConnectivityOnce is static and needs no monitor; its failures are thrown through the task
 * to whoever awaits it.
 */
#include "core/platform/connectivity_monitor.h"

#include <stdexcept>

#if defined(Q_OS_LINUX) && defined(MOFAN_HAVE_QT_DBUS)
#define MOFAN_NETWORK_MANAGER 1
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

#include <qcoro/qcorosignal.h>
#else
#include <QMetaObject>
#include <QNetworkInformation>
#endif

namespace mofan {

// Takes the number as NetworkManager sends it; a value outside the listed ones counts as unknown
// instead of failing.
Connectivity connectivityOfNetworkManagerState(unsigned state)
{
    switch (state) {
    case 20: // disconnected
    case 30: // disconnecting: no point in starting anything
        return Connectivity::none;
    case 50: // connected, local only
    case 60: // connected to a site
        return Connectivity::local;
    case 70: // connected, global
        return Connectivity::online;
    default: // unknown, asleep, connecting
        return Connectivity::unknown;
    }
}

#ifdef MOFAN_NETWORK_MANAGER

namespace {

const QString kNetworkManagerService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kNetworkManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kNetworkManagerInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString kConnectivityConnectionName = QStringLiteral("mofan-connectivity");
// A bus that holds its answer back must not hold the launch long.
constexpr int kNetworkManagerAnswerTimeoutMs = 3000;

// A bus of the caller's is named after its address: a name stands for one
// connection, whatever address it is asked for later.
QDBusConnection connectivitySystemBus(const QString& address)
{
    // Without an address, Qt's shared system bus connection is used, and it is never closed here.
    if (address.isEmpty())
        return QDBusConnection::systemBus();
    // Asking again for the same address finds the open connection under this name, while another
    // address gets a name and connection of its own.
    const QString name = kConnectivityConnectionName + QLatin1Char(' ') + address;
    QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    // Qt keeps a failed connection under its name as well. Forgetting it lets the next call try
    // afresh, and the returned object still carries the error that checkConnectivityOnce reports.
    if (!bus.isConnected())
        QDBusConnection::disconnectFromBus(name);
    return bus;
}

} // namespace

// Receives the state changes; connecting a bus signal needs a slot.
class ConnectivityChangeSink : public QObject {
    Q_OBJECT
public Q_SLOTS:
    // The uint parameter has to match both the argument of the D-Bus signal and the SLOT strings
    // below, or connecting fails.
    void stateChanged(uint) {}
};

struct ConnectivityMonitor::Subscription {
    explicit Subscription(QDBusConnection b) : bus(std::move(b)) {}
    QDBusConnection bus;
    ConnectivityChangeSink sink;
    // Whether the signal was connected, which is more than the bus being open; isSubscribed()
    // reads this flag.
    bool connected = false;
};

ConnectivityMonitor::ConnectivityMonitor(QString systemBusAddress)
    : subscription_(std::make_unique<Subscription>(connectivitySystemBus(systemBusAddress)))
{
    auto& s = *subscription_;
    // A missing bus is no error for the monitor: it stays unsubscribed and cancel() has nothing to
    // do.
    if (s.bus.isConnected())
        s.connected = s.bus.connect(kNetworkManagerService, kNetworkManagerPath, kNetworkManagerInterface, QStringLiteral("StateChanged"), &s.sink,
                                    SLOT(stateChanged(uint)));
}

ConnectivityMonitor::~ConnectivityMonitor()
{
    cancel();
}

bool ConnectivityMonitor::isSubscribed() const
{
    return subscription_ && subscription_->connected;
}

void ConnectivityMonitor::cancel()
{
    if (!isSubscribed())
        return;
    auto& s = *subscription_;
    // The arguments must repeat those of the connect call, as D-Bus finds the subscription by
    // them. The bus connection itself stays open.
    s.bus.disconnect(kNetworkManagerService, kNetworkManagerPath, kNetworkManagerInterface, QStringLiteral("StateChanged"), &s.sink, SLOT(stateChanged(uint)));
    s.connected = false;
}

// The address is taken by value because a coroutine may outlive its caller's argument.
QCoro::Task<Connectivity> ConnectivityMonitor::checkConnectivityOnce(QString systemBusAddress)
{
    QDBusConnection bus = connectivitySystemBus(systemBusAddress);
    if (!bus.isConnected())
        throw std::runtime_error("no system bus: " + bus.lastError().message().toStdString());
    QDBusMessage ask = QDBusMessage::createMethodCall(kNetworkManagerService, kNetworkManagerPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    // Properties.Get expects the interface first and then the property, and answers with a
    // variant, hence the QDBusVariant below.
    ask << kNetworkManagerInterface << QStringLiteral("State");
    // When the time runs out the call finishes with an error reply, so the wait below ends and the
    // error is thrown.
    QDBusPendingCallWatcher watcher(bus.asyncCall(ask, kNetworkManagerAnswerTimeoutMs));
    // Suspends only while the answer is outstanding; the thread's event loop keeps running
    // meanwhile.
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    const QDBusPendingReply<QDBusVariant> reply = watcher;
    if (reply.isError())
        throw std::runtime_error(reply.error().message().toStdString());
    bool isNumber = false;
    const uint state = reply.value().variant().toUInt(&isNumber);
    // toUInt gives 0 for a value it cannot convert, which would pass for an unknown state without
    // this check.
    if (!isNumber)
        throw std::runtime_error("NetworkManager's state is not a number");
    co_return connectivityOfNetworkManagerState(state);
}

#else

namespace {

// Loads a backend on the first call and returns null when the platform offers none, so callers
// must check the result.
QNetworkInformation* networkInformation()
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    return QNetworkInformation::instance();
}

} // namespace

struct ConnectivityMonitor::Subscription {
    QMetaObject::Connection connection;
};

// The bus address has no meaning here and is ignored.
ConnectivityMonitor::ConnectivityMonitor(QString) : subscription_(std::make_unique<Subscription>())
{
    if (auto* info = networkInformation()) {
        // The information object is also the context of the connection, so the connection ends
        // with it if it is destroyed first.
        subscription_->connection = QObject::connect(info, &QNetworkInformation::reachabilityChanged, info,
                                                     [](QNetworkInformation::Reachability) {});
    }
}

ConnectivityMonitor::~ConnectivityMonitor()
{
    cancel();
}

bool ConnectivityMonitor::isSubscribed() const
{
    return static_cast<bool>(subscription_->connection);
}

void ConnectivityMonitor::cancel()
{
    if (subscription_->connection)
        QObject::disconnect(subscription_->connection);
    // An empty connection makes isSubscribed() false.
    subscription_->connection = {};
}

QCoro::Task<Connectivity> ConnectivityMonitor::checkConnectivityOnce(QString)
{
    auto* info = networkInformation();
    if (!info)
        throw std::runtime_error("no connectivity information on this platform");
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Online:
        co_return Connectivity::online;
    case QNetworkInformation::Reachability::Local:
    // A reachable site counts as local, as state 60 does in the NetworkManager mapping.
    case QNetworkInformation::Reachability::Site:
        co_return Connectivity::local;
    case QNetworkInformation::Reachability::Disconnected:
        co_return Connectivity::none;
    case QNetworkInformation::Reachability::Unknown:
        break;
    }
    co_return Connectivity::unknown;
}

#endif

} // namespace mofan

#ifdef MOFAN_NETWORK_MANAGER
#include "connectivity_monitor.moc"
#endif
