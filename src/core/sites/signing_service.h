#pragma once
// Where the outside request-signing service listens: an address (scheme and
// host, maybe a port) and the ports it serves on, each request taking the
// next port in turn. Unset until start-up reads the environment file; tests
// point it at a loopback server. Read on the GUI thread.
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace mofan {

class SigningService {
public:
    // "http://127.0.0.1"; empty when no service is set.
    static QString address();
    static QList<quint16> ports();
    // Every change counts once, so what was learnt from the service before
    // (cached signatures) can be dropped.
    static quint64 generation();

    // The address of the path on the next port in turn (on the address as it
    // is when no port is set); nothing when no service is set.
    static std::optional<QUrl> nextUrl(const QString& path);

    static void set(const QString& address, QList<quint16> ports = {});
    // "8001, 8002" → 8001 and 8002; entries that are no port are skipped.
    static QList<quint16> parsePorts(const QString& text);
    static void reset();
};

} // namespace mofan
