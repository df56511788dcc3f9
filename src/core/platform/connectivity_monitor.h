#pragma once
// Listens to the platform's connectivity changes (and does nothing with them)
// from its creation until cancel(). checkConnectivityOnce asks the platform
// for the current state once; it throws when the platform cannot tell.
#include <QMetaObject>

#include <qcoro/qcorotask.h>

namespace mofan {

enum class Connectivity { unknown, none, local, online };

class ConnectivityMonitor {
public:
    ConnectivityMonitor();
    ~ConnectivityMonitor();
    ConnectivityMonitor(const ConnectivityMonitor&) = delete;
    ConnectivityMonitor& operator=(const ConnectivityMonitor&) = delete;

    bool isSubscribed() const { return static_cast<bool>(subscription_); }
    void cancel();

    static QCoro::Task<Connectivity> checkConnectivityOnce();

private:
    QMetaObject::Connection subscription_;
};

} // namespace mofan
