/*
 * Prints events to the console and sends coloured lines to the log server, through one logger
 * shared by the whole process. The console path frames the text and picks a Qt severity. It and
 * the framing code are compiled out when NDEBUG is defined, while the sending path stays in either
 * build.
 */
#include "core/logging/app_logger.h"

#include "core/logging/log.h"

#include <QLoggingCategory>

namespace mofan {

// The console logger prints only in debug builds.
#ifndef NDEBUG
namespace {
Q_LOGGING_CATEGORY(appLog, "mofan")

constexpr int kLineLength = 120;

// The event framed in a box of kLineLength columns; the error, when given,
// below a dotted rule.
QString framed(const QString& message, const std::optional<QString>& error)
{
    const QString top = QStringLiteral("┌") + QString(kLineLength - 1, QChar(u'─'));
    // Each rule is one corner character plus 119 dashes, 120 columns together. Body lines are
    // neither wrapped nor padded, so a longer line runs past the rules.
    const QString rule = QStringLiteral("├") + QString(kLineLength - 1, QChar(u'┄'));
    const QString bottom = QStringLiteral("└") + QString(kLineLength - 1, QChar(u'─'));
    QStringList lines{top};
    const auto addBody = [&lines](const QString& text) {
        for (const QString& line : text.split(QLatin1Char('\n')))
            lines << QStringLiteral("│ ") + line;
    };
    // The error's lines come first, then the dotted rule, then the message. Without an error the
    // frame holds the message alone and no rule.
    if (error) {
        addBody(*error);
        lines << rule;
    }
    addBody(message);
    lines << bottom;
    return lines.join(QLatin1Char('\n'));
}
} // namespace
#endif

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
    const QString text = framed(message, error);
    switch (level) {
    case ConsoleLevel::info:
        // noquote keeps the frame readable: QDebug would otherwise put the string in quotes and
        // escape its line breaks.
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
