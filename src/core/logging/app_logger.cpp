#include "core/logging/app_logger.h"

#include "core/logging/log.h"

#include <QLoggingCategory>

namespace mofan {

namespace {
Q_LOGGING_CATEGORY(appLog, "mofan")
}

AppLogger& AppLogger::instance()
{
    static AppLogger logger;
    return logger;
}

void AppLogger::console(ConsoleLevel level, const QString& message, const std::optional<QString>& error)
{
#ifdef NDEBUG
    Q_UNUSED(level);
    Q_UNUSED(message);
    Q_UNUSED(error);
#else
    QString text = message;
    if (error)
        text += QStringLiteral("\n  ") + *error;
    switch (level) {
    case ConsoleLevel::info:
        qCInfo(appLog).noquote() << text;
        break;
    case ConsoleLevel::warning:
        qCWarning(appLog).noquote() << text;
        break;
    case ConsoleLevel::error:
        qCCritical(appLog).noquote() << text;
        break;
    }
#endif
}

void AppLogger::send(const QString& level, const QString& message)
{
    sendLogDatagram(colorizeLogLine(level, message));
}

} // namespace mofan
