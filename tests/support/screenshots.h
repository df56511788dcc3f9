#pragma once
// Where screenshot tests put their PNG files for a person to look at:
// MOFAN_SCREENSHOT_DIR, else "screenshots" under the working folder (made
// when missing).
//
// A screenshot is taken on a FakeClock (fake_app_clock.h, WithFakeClock), so
// what it shows ("今天 HH:mm", a spinner's turn, a fade) is the same on every
// run: asking for the folder on the real clock fails the test at the caller.
#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"

#include <QDir>
#include <QString>
#include <gtest/gtest.h>

namespace mofan::test {

inline bool appClockIsFake()
{
    return dynamic_cast<const FakeClock*>(&Clock::instance()) != nullptr;
}

// The caller's file and line, taken where a helper with this default
// argument is called (clang 14 has no std::source_location).
struct CallSite {
    const char* file = __builtin_FILE();
    int line = __builtin_LINE();
};

// Fails the test at `where` when the app clock is not a FakeClock; `what`
// names the picture.
inline void expectScreenshotOnFakeClock(const QString& what, CallSite where = {})
{
    if (!appClockIsFake())
        ADD_FAILURE_AT(where.file, where.line)
            << what.toStdString() << " is taken on the real clock: install a FakeClock "
            << "(test::FakeAppClock, WithFakeClock) so it is the same on every run";
}

namespace detail {
inline QString screenshotFolder()
{
    const QString dir = qEnvironmentVariable("MOFAN_SCREENSHOT_DIR", QDir::current().filePath("screenshots"));
    QDir().mkpath(dir);
    return dir;
}
} // namespace detail

inline QString screenshotDir(CallSite where = {})
{
    expectScreenshotOnFakeClock(QStringLiteral("a screenshot of %1").arg(QString::fromUtf8(where.file)), where);
    return detail::screenshotFolder();
}

// The path of the picture `file` in the screenshot folder.
inline QString screenshotPath(const QString& file, CallSite where = {})
{
    expectScreenshotOnFakeClock(file, where);
    return QDir(detail::screenshotFolder()).filePath(file);
}

} // namespace mofan::test
