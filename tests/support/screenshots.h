#pragma once
// Where screenshot tests put their PNG files for a person to look at:
// MOFAN_SCREENSHOT_DIR, else "screenshots" under the working folder (made
// when missing).
#include <QDir>
#include <QString>

namespace mofan::test {

inline QString screenshotDir()
{
    const QString dir = qEnvironmentVariable("MOFAN_SCREENSHOT_DIR", QDir::current().filePath("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

} // namespace mofan::test
