/*
 * Checks what a log call produces on its two outputs, the UDP log server and the console, and how
 * dates are written for display. The output tests share one pattern: a listener and a console
 * capture are set up first, the call under test runs, and then the exact datagrams and the console
 * box are compared. Detached coroutines that throw go through the same outputs by way of the
 * uncaught error handler, which is global state. Colours and date texts are plain functions
 * checked from tables.
 */
#include "core/config/app_settings.h"
#include "core/logging/format_chinese_date_time.h"
#include "core/logging/log.h"
#include "core/logging/uncaught_error_hook.h"
#include "core/state/run_detached.h"
#include "support/console_box.h"
#include "support/console_capture.h"
#include "support/scoped_time_zone.h"
#include "support/udp_log_listener.h"

#include <QRandomGenerator>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <stdexcept>

using namespace mofan;
using mofan::test::ConsoleCapture;
using mofan::test::consoleBoxBody;
using mofan::test::UdpLogListener;

namespace {

struct Point {
    int x = 0;
    int y = 0;
};
// Streaming is what gives logDebug a text form for a type that is not text; the expected datagram
// repeats this format exactly.
std::ostream& operator<<(std::ostream& os, const Point& p)
{
    return os << "Point(x: " << p.x << ", y: " << p.y << ")";
}

const QByteArray kEsc = "\x1b";

// One log call with all it may cause. An empty consoleType means that the console must stay
// silent, and consoleText is then not looked at.
struct LineCase {
    const char* name;
    std::function<void()> log;
    QList<QByteArray> datagrams; // exact bytes the log server gets
    std::optional<QtMsgType> consoleType;
    QStringList consoleText; // the lines inside the console box
};

} // namespace

TEST(LoggingTest, EachLevelReachesTheLogServerAndConsoleAsSpecified)
{
    const QList<LineCase> cases = {
        {"debug goes only to the log server",
         [] { logDebug("hello"); },
         {kEsc + "[34mhello" + kEsc + "[0m"}, std::nullopt, {}},
        {"debug of a non-text object sends its text form",
         [] { logDebug(Point{1, 2}); },
         {kEsc + "[34mPoint(x: 1, y: 2)" + kEsc + "[0m"}, std::nullopt, {}},
        {"a real keeps its fraction",
         [] { logDebug(5.0); },
         {kEsc + "[34m5.0" + kEsc + "[0m"}, std::nullopt, {}},
        {"debug text is sent as UTF-8",
         [] { logDebug(QStringLiteral("【请求路径】")); },
         {kEsc + "[34m" + QStringLiteral("【请求路径】").toUtf8() + kEsc + "[0m"}, std::nullopt, {}},
        {"error goes to the console and the log server",
         [] { logError("boom"); },
         {kEsc + "[31mboom" + kEsc + "[0m"}, QtCriticalMsg, {"boom"}},
        {"the error object stays on the console",
         [] { logError("load failed", std::runtime_error("disk gone")); },
         {kEsc + "[31mload failed" + kEsc + "[0m"}, QtCriticalMsg, {"disk gone", "load failed"}},
        {"info only on the console",
         [] { logInfo("ready"); }, {}, QtInfoMsg, {"ready"}},
        {"warning only on the console",
         [] { logWarning("careful"); }, {}, QtWarningMsg, {"careful"}},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The listener and the capture are made anew for each case and before the call, so output
        // from one case cannot count for the next.
        UdpLogListener listener;
        ASSERT_TRUE(listener.bound());
        ConsoleCapture console;
        c.log();
        EXPECT_EQ(listener.datagrams(int(c.datagrams.size())), c.datagrams);
        if (c.consoleType) {
            // This stops the test before front() is called on an empty list.
            ASSERT_EQ(console.lines().size(), 1);
            EXPECT_EQ(console.lines().front().type, *c.consoleType);
            EXPECT_EQ(consoleBoxBody(console.lines().front().text), c.consoleText);
        } else {
            EXPECT_TRUE(console.lines().isEmpty());
        }
    }
}

TEST(LoggingTest, DatagramGoesToPort10000OfTheConfiguredHost)
{
    EXPECT_EQ(AppSettings::instance().logServerPort(), 10000);
    // A random loopback address keeps parallel runs from sharing the fixed port.
    auto* rng = QRandomGenerator::global();
    const QHostAddress address(QStringLiteral("127.%1.%2.%3")
                                   .arg(rng->bounded(1, 250))
                                   .arg(rng->bounded(1, 250))
                                   .arg(rng->bounded(2, 250)));
    UdpLogListener listener(address, 10000);
    ASSERT_TRUE(listener.bound());
    logDebug("hello");
    EXPECT_EQ(listener.datagrams(1), QList<QByteArray>{kEsc + "[34mhello" + kEsc + "[0m"});
}

TEST(LoggingTest, ColoursByLevel)
{
    // Each line ends with the reset sequence, so a colour does not run on into the next line. For
    // fatal the opening sequence is that same reset, which leaves the text in the default colour.
    const QList<std::pair<QString, QString>> cases = {
        {"info", "\x1b[32mx\x1b[0m"},  {"debug", "\x1b[34mx\x1b[0m"}, {"warn", "\x1b[33mx\x1b[0m"},
        {"trace", "\x1b[37mx\x1b[0m"}, {"error", "\x1b[31mx\x1b[0m"}, {"fatal", "\x1b[0mx\x1b[0m"},
    };
    for (const auto& [level, line] : cases)
        EXPECT_EQ(colorizeLogLine(level, "x"), line) << level.toStdString();
}

namespace {
// Throws only after a suspension, so the error appears when the event loop resumes the coroutine
// and the caller has long moved on.
QCoro::Task<void> failLater()
{
    QTimer timer;
    timer.start(1);
    co_await timer;
    throw std::runtime_error("late failure");
}

QCoro::Task<void> failAtOnce()
{
    throw std::runtime_error("early failure");
    // Never reached, but its presence makes the function a coroutine. Without it the exception
    // would leave the call itself instead of being kept in the task.
    co_return;
}
} // namespace

TEST(LoggingTest, UncaughtErrorsOfDetachedWorkBecomeOneErrorLine)
{
    setUncaughtErrorHandler(&logUncaughtPlatformError);
    const QList<std::pair<std::function<QCoro::Task<void>()>, QString>> cases = {
        {&failAtOnce, "early failure"},
        {&failLater, "late failure"},
    };
    for (const auto& [work, errorText] : cases) {
        UdpLogListener listener;
        ConsoleCapture console;
        runDetached(work());
        // The log server gets only the fixed text; what the exception said is expected on the
        // console alone.
        EXPECT_EQ(listener.datagrams(1), QList<QByteArray>{kEsc + "[31mUncaught platform error" + kEsc + "[0m"});
        ASSERT_EQ(console.lines().size(), 1);
        EXPECT_EQ(console.lines().front().type, QtCriticalMsg);
        EXPECT_TRUE(console.lines().front().text.contains(errorText));
    }
    setUncaughtErrorHandler(nullptr);
}

TEST(LoggingTest, FormatChineseDateTimeInLocalTime)
{
    // The result depends on the local zone, so it is fixed to UTC+8: 08:00 UTC becomes 16:00.
    test::ScopedTimeZone zone("Asia/Shanghai");
    // A space may stand in for the T, and seconds and fractions are dropped. Unreadable or empty
    // text gives an empty string, not an error.
    const QList<std::pair<QString, QString>> cases = {
        {"2024-05-01T08:00:00Z", "2024年05月01 16:00"},
        {"2024-05-01 08:00:00Z", "2024年05月01 16:00"},
        {"2024-05-01T08:00:00.123+00:00", "2024年05月01 16:00"},
        {"not a date", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(formatChineseDateTime(text), expected) << text.toStdString();
}
