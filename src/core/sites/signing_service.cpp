/*
 * Keeps the signing service's address and ports in one process-wide state and hands out request
 * URLs that take the ports in turn. nextUrl gives nothing until set() has stored an address with a
 * host.
 */
#include "core/sites/signing_service.h"

#include <QStringList>

namespace mofan {

namespace {

struct SigningServiceState {
    QString address;
    QList<quint16> ports;
    qsizetype nextPort = 0;
    // Goes up at every set(), reset() included, so a differing value shows that the configuration
    // was replaced.
    quint64 generation = 0;
};

SigningServiceState& signingServiceState()
{
    static SigningServiceState state;
    return state;
}

} // namespace

QString SigningService::address() { return signingServiceState().address; }

QList<quint16> SigningService::ports() { return signingServiceState().ports; }

quint64 SigningService::generation() { return signingServiceState().generation; }

std::optional<QUrl> SigningService::nextUrl(const QString& path)
{
    SigningServiceState& state = signingServiceState();
    if (state.address.isEmpty())
        return std::nullopt;
    QUrl url(state.address);
    // An address without a scheme, such as "localhost", parses as a path with no host and is
    // refused here.
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    url.setPath(path);
    if (!state.ports.isEmpty()) {
        // Ports 8001 and 8002 come out as 8001, 8002, 8001; with no ports the address keeps its
        // own.
        url.setPort(state.ports.at(state.nextPort % state.ports.size()));
        state.nextPort = (state.nextPort + 1) % state.ports.size();
    }
    return url;
}

void SigningService::set(const QString& address, QList<quint16> ports)
{
    SigningServiceState& state = signingServiceState();
    QString trimmed = address.trimmed();
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    state.address = trimmed;
    state.ports = std::move(ports);
    state.nextPort = 0;
    ++state.generation;
}

QList<quint16> SigningService::parsePorts(const QString& text)
{
    QList<quint16> ports;
    // Bad entries are skipped: "80, x, 70000, 443" gives 80 and 443.
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const uint port = part.trimmed().toUInt(&ok);
        if (ok && port > 0 && port <= 65535)
            ports << quint16(port);
    }
    return ports;
}

void SigningService::reset() { set(QString()); }

} // namespace mofan
