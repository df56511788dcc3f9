#pragma once
// What the composition of the application can be given from outside: the
// entry point hands in its first-frame watch; tests hand in a fake clock and
// their own browser probe.
#include "accounts/fetch_browser_info_task.h"
#include "records/one_shot.h"
#include "shell/launch/run_app_task.h"

#include <functional>
#include <optional>

namespace mofan {

class Clock;

struct BootstrapOptions {
    // The clock of the launch timers; the app clock when null.
    Clock* clock = nullptr;
    // Where the browser-identity probe runs; a child process with the web
    // engine when empty.
    FetchBrowserInfoTask::BrowserProbe browserProbe;
    // Completes with the first frame; the probe waits for it where the
    // interface is started.
    std::optional<OneShot<>> firstFrame;
    // The root view's pages and shell frame; the route table's placeholders
    // and the plain shell when not given.
    RunAppTask::OptionsFactory rootViewOptions;
};

} // namespace mofan
