#pragma once
// The process-wide logger: a console logger (debug builds only) and the sink
// that sends coloured lines to the log server, one UDP datagram per line.
#include <QString>

#include <optional>

namespace mofan {

enum class ConsoleLevel { info, warning, error };

class AppLogger {
public:
    static AppLogger& instance();

    // Writes one event to the console logger. Prints nothing in release builds.
    void console(ConsoleLevel level, const QString& message, const std::optional<QString>& error = std::nullopt);

    // Sends the line, coloured for the level, to the log server.
    void send(const QString& level, const QString& message);

    AppLogger(const AppLogger&) = delete;
    AppLogger& operator=(const AppLogger&) = delete;

private:
    AppLogger() = default;
};

} // namespace mofan
