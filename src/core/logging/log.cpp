/*
 * Routes log lines to the console, the log server or both, through the one AppLogger. Lines for
 * the server come back here from AppLogger::send, which colours them with colorizeLogLine and
 * passes them to sendLogDatagram. That function reads the server's host and port from the settings
 * for each line, so it keeps no state of its own.
 */
#include "core/logging/log.h"

#include "core/config/app_settings.h"
#include "core/logging/app_logger.h"

#include <QHostAddress>
#include <QUdpSocket>

namespace mofan {

namespace {
const QString kReset = QStringLiteral("\x1b[0m");
}

QString colorizeLogLine(const QString& level, const QString& line)
{
    QString colour;
    if (level == u"info")
        colour = QStringLiteral("\x1b[32m");
    else if (level == u"debug")
        colour = QStringLiteral("\x1b[34m");
    else if (level == u"warn")
        colour = QStringLiteral("\x1b[33m");
    else if (level == u"trace")
        colour = QStringLiteral("\x1b[37m");
    else if (level == u"error")
        colour = QStringLiteral("\x1b[31m");
    else
        colour = kReset;
    // The closing reset stops the colour from running into the next line: an info line "ready"
    // becomes ESC[32m, "ready", ESC[0m. An unlisted level gets the reset sequence on both sides.
    return colour + line + kReset;
}

void sendLogDatagram(const QString& line)
{
    const auto& settings = AppSettings::instance();
    const QHostAddress host(settings.logServerHost());
    // QHostAddress parses literal addresses and looks up no names, so a host name ends here as a
    // null address, just as an IPv6 address is turned away.
    if (host.isNull() || host.protocol() != QAbstractSocket::IPv4Protocol)
        return;
    // A socket per line, as the log server expects independent datagrams; any
    // failure is dropped so that logging can never cause more logging.
    QUdpSocket socket;
    // Port 0 lets the system choose a free local port.
    if (!socket.bind(QHostAddress::AnyIPv4, 0))
        return;
    socket.writeDatagram(line.toUtf8(), host, settings.logServerPort());
    socket.close();
}

void logDebug(const QString& message)
{
    AppLogger::instance().send(QStringLiteral("debug"), message);
}

void logError(const QString& message, const std::optional<QString>& error)
{
    // The error's text goes to the console only; the server receives the message alone.
    AppLogger::instance().console(ConsoleLevel::error, message, error);
    AppLogger::instance().send(QStringLiteral("error"), message);
}

void logInfo(const QString& message)
{
    AppLogger::instance().console(ConsoleLevel::info, message);
}

void logWarning(const QString& message)
{
    AppLogger::instance().console(ConsoleLevel::warning, message);
}

} // namespace mofan
