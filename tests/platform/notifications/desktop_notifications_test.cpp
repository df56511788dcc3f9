// The desktop notifications' set-up over a private session bus: a service
// that answers, a bus without one, and no bus at all, each ending quietly.
#include "platform/notifications/desktop_notifications.h"

#include "support/async.h"
#include "support/private_bus.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

#include <optional>

namespace mofan {
namespace {

// What the desktop's notification daemon answers about itself.
class StandInNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public Q_SLOTS:
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = QStringLiteral("test");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("stand-in");
    }
};

class DesktopNotificationsTest : public test::PrivateBusTest {
protected:
    // Qt keeps a named connection open until it is disconnected by name, even after the
    // QDBusConnection object is gone. Left open, a later connectToBus() with this name would give
    // back the old connection.
    void TearDown() override { QDBusConnection::disconnectFromBus(QStringLiteral("stand-in")); }
    std::optional<bool> setUp(DesktopNotifications& notifications)
    {
        // The optional keeps "not answered yet" apart from an answer of false. A callback that
        // never comes therefore returns empty, which equals neither true nor false in the tests'
        // comparisons.
        std::optional<bool> found;
        notifications.setup({QStringLiteral("tidewell"), QStringLiteral("requireCreate")},
                            [&](bool answer) { found = answer; });
        EXPECT_TRUE(test::pumpUntil([&] { return found.has_value(); }));
        return found;
    }

};

TEST_F(DesktopNotificationsTest, TheServiceOnTheBusAnswersAndNoServiceOrNoBusIsQuiet)
{
    {
        DesktopNotifications notifications(address_);
        EXPECT_EQ(setUp(notifications), false) << "a bus without the service";
        EXPECT_FALSE(notifications.isAvailable());
        EXPECT_EQ(notifications.options().appName, "tidewell");
        EXPECT_EQ(notifications.options().shortcutPolicy, "requireCreate");
    }

    QDBusConnection service = QDBusConnection::connectToBus(address_, QStringLiteral("stand-in"));
    ASSERT_TRUE(service.isConnected());
    StandInNotificationServer server;
    // The object is registered before the service name, so whoever sees the name on the bus also
    // finds an object there to answer.
    ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &server,
                                       QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));
    {
        DesktopNotifications notifications(address_);
        EXPECT_EQ(setUp(notifications), true);
        EXPECT_TRUE(notifications.isAvailable());
        EXPECT_EQ(notifications.serverName(), "stand-in");
    }

    DesktopNotifications nowhere(QStringLiteral("unix:path=/nonexistent/mofan-bus"));
    // With no bus to reach, the callback must still come with false; otherwise the wait in setUp()
    // runs out.
    EXPECT_EQ(setUp(nowhere), false);
    EXPECT_FALSE(nowhere.isAvailable());
}

} // namespace
} // namespace mofan

#include "desktop_notifications_test.moc"
