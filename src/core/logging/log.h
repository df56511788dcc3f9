#pragma once
// The four logging functions of the app. Debug lines go only to the log server;
// error lines go to the console at error level and to the log server; info and
// warning lines go only to the console. No function blocks or fails its caller.
#include "core/logging/log_text.h"

#include <QString>

#include <exception>
#include <optional>

namespace mofan {

// Wraps the line in the ANSI colour of the level and the reset sequence.
QString colorizeLogLine(const QString& level, const QString& line);

// Encodes the line as UTF-8 and sends it as one datagram to the log server.
// A failed send is dropped silently.
void sendLogDatagram(const QString& line);

void logDebug(const QString& message);
void logError(const QString& message, const std::optional<QString>& error = std::nullopt);
void logInfo(const QString& message);
void logWarning(const QString& message);

template <class T>
void logDebug(const T& message)
{
    logDebug(toLogText(message));
}

template <class T>
void logError(const T& message)
{
    logError(toLogText(message), std::nullopt);
}

template <class T, class E>
void logError(const T& message, const E& error)
{
    logError(toLogText(message), std::optional<QString>(toLogText(error)));
}

template <class T>
void logInfo(const T& message)
{
    logInfo(toLogText(message));
}

template <class T>
void logWarning(const T& message)
{
    logWarning(toLogText(message));
}

} // namespace mofan
