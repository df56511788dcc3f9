#pragma once
// A loopback UDP listener standing in for the log server: binds an address,
// points the app's log settings at itself and collects what arrives. When it
// goes, the app settings are put back as they were when it was made.
#include "support/async.h"
#include "support/scoped_settings.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QUdpSocket>

namespace mofan::test {

class UdpLogListener {
public:
    explicit UdpLogListener(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0)
    {
        bound_ = socket_.bind(address, port);
        if (bound_) {
            settings_->setLogServerHost(address.toString());
            settings_->setLogServerPort(socket_.localPort());
        }
    }

    bool bound() const { return bound_; }

    // Every datagram received so far (raw bytes). Loopback delivery is
    // immediate, so what a send put on the wire is readable at once; the short
    // wait only guards against a slow scheduler.
    QList<QByteArray> datagrams(int atLeast = 0)
    {
        drain();
        if (received_.size() < atLeast) {
            (void)pumpUntil([&] {
                drain();
                return received_.size() >= atLeast;
            }, 2000);
        }
        return received_;
    }

    // Received lines, decoded as UTF-8.
    QStringList lines(int atLeast = 0)
    {
        QStringList out;
        for (const auto& d : datagrams(atLeast))
            out << QString::fromUtf8(d);
        return out;
    }

    void clear()
    {
        drain();
        received_.clear();
    }

private:
    void drain()
    {
        while (socket_.hasPendingDatagrams()) {
            QByteArray data(int(socket_.pendingDatagramSize()), Qt::Uninitialized);
            socket_.readDatagram(data.data(), data.size());
            received_.append(data);
        }
    }

    ScopedSettings settings_;
    QUdpSocket socket_;
    bool bound_ = false;
    QList<QByteArray> received_;
};

} // namespace mofan::test
