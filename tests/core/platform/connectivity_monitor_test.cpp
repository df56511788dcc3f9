// Connectivity on Linux, read from a stand-in NetworkManager on a private
// bus: each state it reports, a bus without it and no bus at all, and the
// subscription to its changes until cancelled.
#include "core/platform/connectivity_monitor.h"

#include "support/async.h"
#include "support/private_bus.h"

#if defined(Q_OS_LINUX) && __has_include(<QDBusConnection>)
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mofan {
namespace {

const QString kConnectivityNetworkManager = QStringLiteral("org.freedesktop.NetworkManager");
const QString kConnectivityNetworkManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");

// Answers NetworkManager's "State" property, nothing else.
class StandInNetworkManager : public QDBusVirtualObject {
public:
    // Read anew for each reply, so a test can change it between two checks without serving again.
    unsigned state = 70;
    int asked = 0;

    QString introspect(const QString&) const override { return {}; }
    // Returning false means the message was not handled, and QtDBus then answers the caller with
    // an error.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        // The two arguments of Get are the interface and the property name. Their count is checked
        // before at() is used, which must not be called out of range.
        if (message.interface() != QStringLiteral("org.freedesktop.DBus.Properties") ||
            message.member() != QStringLiteral("Get") || message.arguments().size() != 2 ||
            message.arguments().at(0).toString() != kConnectivityNetworkManager ||
            message.arguments().at(1).toString() != QStringLiteral("State"))
            return false;
        ++asked;
        // Get returns a variant by the D-Bus standard, so the number is wrapped in a QDBusVariant,
        // and the cast to uint fixes its type on the wire.
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(QVariant::fromValue(uint(state))))));
        return true;
    }
};

class ConnectivityMonitorTest : public test::PrivateBusTest {
protected:
    void TearDown() override
    {
        // Qt keeps connections by name for the whole process, and connecting under a known name
        // gives the old connection back. Without these two calls the next test could be handed a
        // connection to the bus of this one.
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
        QDBusConnection::disconnectFromBus(QStringLiteral("mofan-connectivity ") + address_);
    }
    // The object is registered before the service name is taken, so whoever sees the name can
    // already ask the object. Qt keeps the named connection open when the caller drops the
    // returned handle.
    QDBusConnection serve()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(address_, QStringLiteral("stand-in"));
        EXPECT_TRUE(bus.registerVirtualObject(kConnectivityNetworkManagerPath, &networkManager_));
        EXPECT_TRUE(bus.registerService(kConnectivityNetworkManager));
        return bus;
    }
    // The error the check fails with, or "" when it answers.
    QString failureOf(const QString& address)
    {
        try {
            test::runTask(ConnectivityMonitor::checkConnectivityOnce(address));
        } catch (const std::exception& e) {
            return QString::fromStdString(e.what());
        }
        return {};
    }

    // Registered on the bus by pointer; TearDown disconnects before this member is destroyed.
    StandInNetworkManager networkManager_;
};

TEST_F(ConnectivityMonitorTest, EachStateOfNetworkManagerIsAConnectivity)
{
    serve();
    const std::pair<unsigned, Connectivity> cases[] = {
        {70, Connectivity::online}, {60, Connectivity::local},  {50, Connectivity::local},
        {40, Connectivity::unknown}, {30, Connectivity::none},  {20, Connectivity::none},
        {10, Connectivity::unknown}, {0, Connectivity::unknown}};
    for (const auto& [state, connectivity] : cases) {
        networkManager_.state = state;
        EXPECT_EQ(test::runTask(ConnectivityMonitor::checkConnectivityOnce(address_)), connectivity) << state;
    }
    // Eight checks must lead to exactly eight questions, so a check neither reuses an earlier
    // answer nor asks twice.
    EXPECT_EQ(networkManager_.asked, int(std::size(cases)));
}

TEST_F(ConnectivityMonitorTest, ABusWithoutNetworkManagerOrNoBusAtAllFailsTheCheck)
{
    // serve() is not called here: the bus runs, but nobody owns the service name, and the error
    // must say which service was wanted.
    const QString withoutService = failureOf(address_);
    EXPECT_TRUE(withoutService.contains(kConnectivityNetworkManager)) << withoutService.toStdString();
    const QString noBus = failureOf(QStringLiteral("unix:path=/nonexistent/mofan-test-bus"));
    EXPECT_TRUE(noBus.startsWith(QStringLiteral("no system bus"))) << noBus.toStdString();
}

TEST_F(ConnectivityMonitorTest, TheMonitorListensToStateChangesUntilCancelled)
{
    QDBusConnection bus = serve();
    {
        ConnectivityMonitor monitor(address_);
        EXPECT_TRUE(monitor.isSubscribed());
        // A change on the bus reaches the monitor, which does nothing with it.
        bus.send(QDBusMessage::createSignal(kConnectivityNetworkManagerPath, kConnectivityNetworkManager, QStringLiteral("StateChanged")) << uint(20));
        // Gives the signal the chance to arrive while the monitor is still subscribed.
        test::processPendingEvents();
        monitor.cancel();
        EXPECT_FALSE(monitor.isSubscribed());
        // Cancelling a second time must do no harm, and the destructor runs after it as well.
        monitor.cancel();
    }
    // Without a bus the constructor must not throw; the monitor is just left unsubscribed. That
    // differs from checkConnectivityOnce, which fails.
    ConnectivityMonitor onNoBus(QStringLiteral("unix:path=/nonexistent/mofan-test-bus"));
    EXPECT_FALSE(onNoBus.isSubscribed());
}

} // namespace
} // namespace mofan
#endif
