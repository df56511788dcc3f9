#pragma once
// Desktop notifications through the desktop's notification service (the
// freedesktop "org.freedesktop.Notifications" interface on the session bus).
// The set-up looks for the service without holding up the start; where there
// is no bus, no service or no Qt D-Bus, it finds none and nothing complains.
#include "core/state/request_order.h"

#include <QObject>
#include <QString>

#include <functional>

namespace mofan {

struct DesktopNotificationOptions {
    // The name the desktop shows notifications under.
    QString appName;
    // How the system is to be given a launcher entry for the app; the
    // freedesktop service needs none, the value is kept for the platforms
    // that do.
    QString shortcutPolicy;
};

class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    // `busAddress` empty: the session bus.
    explicit DesktopNotifications(QString busAddress = {}, QObject* parent = nullptr);
    ~DesktopNotifications() override;

    // Asks the service for its identity; `done` hears, later, whether one
    // answered. Called again, it asks again, and the earlier set-up's answer
    // is dropped unheard.
    void setup(DesktopNotificationOptions options, std::function<void(bool)> done = {});

    const DesktopNotificationOptions& options() const { return options_; }
    bool isAvailable() const { return available_; }
    // The service's name, as it gave it ("" until one answered).
    const QString& serverName() const { return serverName_; }

private:
    QString busAddress_;
    DesktopNotificationOptions options_;
    bool available_ = false;
    QString serverName_;
    // Only the latest set-up's answer counts.
    RequestOrder setups_;
};

} // namespace mofan
