#pragma once
// What the composition of the application can be given from outside: the
// entry point uses the defaults; tests hand in a fake clock and their own web
// views.
#include "platform/webview/web_view.h"
#include "shell/launch/run_app_task.h"

#include <functional>

namespace mofan {

class Clock;

struct BootstrapOptions {
    // The clock of the launch timers; the app clock when null.
    Clock* clock = nullptr;
    // The views the browser-identity probe runs in.
    WebViewFactory webViews = defaultWebViewFactory();
    // The root view's pages and shell frame; the route table's placeholders
    // and the plain shell when not given.
    RunAppTask::OptionsFactory rootViewOptions;
};

} // namespace mofan
