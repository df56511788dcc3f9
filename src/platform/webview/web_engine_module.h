#pragma once
// The Chromium-backed web views live in a module of their own
// (platform/webengine), loaded beside the executable the first time a view is
// made: linking the engine would cost every start a share of its time and
// memory, and a session that shows no web page never needs it. Once loaded it
// stays for the rest of the process.
#include "platform/webview/web_view.h"

#include <QString>

#include <memory>

namespace mofan {

class WebEngineModule {
public:
    static constexpr const char* kModuleName = "mofan_webengine";

    // Loads the module on first use and makes a view. Throws
    // std::runtime_error when the module cannot be loaded (a build without Qt
    // WebEngine has none); a later call tries again.
    static std::shared_ptr<WebView> createView();

    static bool isLoaded();

    // The version of the web engine the app runs on, known without loading
    // it: the Qt release and the Qt WebEngine version built against.
    static QString engineVersion();
};

} // namespace mofan
