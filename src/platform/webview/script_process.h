#pragma once
// Runs one script in an off-screen page of a short-lived child process (the
// helper program beside the executable, see platform/webengine), so that the
// web engine and its own helper processes never stay in the app's process.
// The child runs at a lower priority than the app, so it does not take the
// processor from the interface.
#include "records/json.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

class Clock;

struct ScriptProcessOptions {
    static constexpr const char* kHelperName = "mofan_webview_script";
    static constexpr qint64 kDefaultTimeLimitMs = 60'000;

    // The program given the script on its standard input; the helper beside
    // the executable when empty.
    QString program;
    // The clock of the time limit; the app clock when null.
    Clock* clock = nullptr;
    qint64 timeLimitMs = kDefaultTimeLimitMs;
};

// The script's completion value (the JSON the program writes to its standard
// output). Throws std::runtime_error when the program is missing, cannot
// start, fails (with the last line it wrote to standard error), runs past the
// time limit (it is ended then) or answers no JSON.
QCoro::Task<Json> runScriptInChildProcess(QString script, ScriptProcessOptions options = {});

} // namespace mofan
