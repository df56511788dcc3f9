#pragma once
// Saves what a widget shows as "<name>-light.png" or "<name>-dark.png" in
// the screenshot folder (screenshots.h), for the tests that render a view in
// both modes; on the real clock the test fails, naming the file.
#include "kit/theme/brightness.h"
#include "support/screenshots.h"

#include <QWidget>

namespace mofan::test {

// Whether the file could be written.
inline bool saveModeScreenshot(QWidget* widget, const QString& name, Brightness brightness, CallSite where = {})
{
    const QString mode = brightness == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light");
    return widget->grab().save(screenshotPath(name + "-" + mode + ".png", where));
}

} // namespace mofan::test
