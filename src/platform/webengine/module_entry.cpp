// The one symbol the module exports: the app loads the module on first use
// (platform/webview/web_engine_module.h) and makes its views through it.
#include "platform/webengine/web_engine_view.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT mofan::WebView* mofan_create_web_view()
{
    return new mofan::WebEngineView();
}
