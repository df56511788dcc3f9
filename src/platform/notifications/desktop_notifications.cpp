/*
 * Finds out whether a desktop notification service answers on the bus, without blocking on its
 * reply. setup clears the former result, takes a ticket and sends GetServerInformation; the reply
 * handler checks that ticket before it stores the name and calls done. Where there is no bus or no
 * Qt D-Bus, a queued call reports false instead.
 */
#include "platform/notifications/desktop_notifications.h"

#include <QDebug>
#include <QPointer>

#ifdef MOFAN_HAVE_QT_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace mofan {

namespace {

#ifdef MOFAN_HAVE_QT_DBUS
const QString kNotificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
// A bus that holds its answer back must not leave the set-up waiting long.
constexpr int kServerInformationTimeoutMs = 3000;
const QString kConnectionName = QStringLiteral("mofan-desktop-notifications");
#endif

} // namespace

DesktopNotifications::DesktopNotifications(QString busAddress, QObject* parent)
    : QObject(parent), busAddress_(std::move(busAddress))
{
}

DesktopNotifications::~DesktopNotifications()
{
#ifdef MOFAN_HAVE_QT_DBUS
    // Only a connection opened under our own name is closed; the default session bus is shared by
    // the whole process.
    if (!busAddress_.isEmpty())
        QDBusConnection::disconnectFromBus(kConnectionName);
#endif
}

void DesktopNotifications::setup(DesktopNotificationOptions options, std::function<void(bool)> done)
{
    options_ = std::move(options);
    // Until the new answer arrives the object reports no service, even if an earlier set-up found
    // one.
    available_ = false;
    serverName_.clear();
    const RequestOrder::Ticket asked = setups_.take();
    const auto finish = [done](bool found) {
        if (done)
            done(found);
    };
#ifdef MOFAN_HAVE_QT_DBUS
    QDBusConnection bus = busAddress_.isEmpty() ? QDBusConnection::sessionBus()
                                                : QDBusConnection::connectToBus(busAddress_, kConnectionName);
    if (!bus.isConnected()) {
        qDebug().noquote() << QStringLiteral("桌面通知不可用: 没有会话总线");
        // Queued so that done runs after setup has returned, as it does with a real reply; with
        // this as context, the call is dropped if the object is destroyed first.
        QMetaObject::invokeMethod(this, [finish] { finish(false); }, Qt::QueuedConnection);
        return;
    }
    QDBusMessage ask = QDBusMessage::createMethodCall(kNotificationsService, kNotificationsPath, kNotificationsService,
                                                      QStringLiteral("GetServerInformation"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask, kServerInformationTimeoutMs), this);
    QPointer<DesktopNotifications> self(this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [self, watcher, asked, finish] {
        watcher->deleteLater();
        // A newer setup has taken a later ticket, so this reply must neither change the state nor
        // reach its callback.
        if (!self || !self->setups_.isLatest(asked))
            return;
        // The four strings are the reply's expected signature; a timeout, a missing service or a
        // reply of other types shows up as an error.
        const QDBusPendingReply<QString, QString, QString, QString> reply = *watcher;
        if (reply.isError()) {
            qDebug().noquote() << QStringLiteral("桌面通知不可用: ") + reply.error().message();
            finish(false);
            return;
        }
        self->available_ = true;
        self->serverName_ = reply.argumentAt<0>();
        finish(true);
    });
#else
    (void)asked;
    // Built without Qt D-Bus, the answer is still delivered later, so callers see the same order
    // of events.
    QMetaObject::invokeMethod(this, [finish] { finish(false); }, Qt::QueuedConnection);
#endif
}

} // namespace mofan
