#pragma once
// Listens to the platform's connectivity changes (and does nothing with them)
// from its creation until cancel(). checkConnectivityOnce asks the platform
// for the current state once; it throws when the platform cannot tell.
//
// On Linux the state is NetworkManager's, read over the system bus: Qt's
// network information would load every backend plugin it ships to pick the
// NetworkManager one (the GLib one alone brings GIO and about 1 MiB). A test
// passes the address of a bus of its own.
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

enum class Connectivity { unknown, none, local, online };

// NetworkManager's global state ("State", NMState) as a connectivity.
Connectivity connectivityOfNetworkManagerState(unsigned state);

class ConnectivityMonitor {
public:
    explicit ConnectivityMonitor(QString systemBusAddress = {});
    ~ConnectivityMonitor();
    ConnectivityMonitor(const ConnectivityMonitor&) = delete;
    ConnectivityMonitor& operator=(const ConnectivityMonitor&) = delete;

    bool isSubscribed() const;
    void cancel();

    static QCoro::Task<Connectivity> checkConnectivityOnce(QString systemBusAddress = {});

private:
    struct Subscription;
    std::unique_ptr<Subscription> subscription_;
};

} // namespace mofan
