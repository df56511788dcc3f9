/*
 * Reads the detector's address from the environment file and brings a web view to the point of
 * loading it, reporting failure as false.
 */
#include "instant_creation/result/services/ai_detector_web_view.h"

#include "core/config/environment_file.h"
#include "platform/webview/web_view.h"

#include <exception>
#include <stdexcept>
#include <optional>

namespace mofan {

QUrl aiDetectorAddress()
{
    const std::optional<QString> address = EnvironmentFile::instance().aiDetectorUrl();
    return address ? QUrl(*address) : QUrl();
}

// Both parameters are taken by value, so the coroutine keeps them alive across the wait.
QCoro::Task<bool> initAiDetectorWebView(std::shared_ptr<WebView> controller, QUrl address)
{
    if (!controller)
        co_return false;
    try {
        if (!address.isValid() || address.isEmpty())
            throw std::runtime_error("no AI detector address is set (AI_DETECTOR_URL)");
        if (!controller->isInitialized())
            co_await controller->initialize();
        // Initializing can return without success; this ends in false with nothing printed.
        if (!controller->isInitialized())
            co_return false;
        controller->loadUrl(address);
    } catch (const std::exception& e) {
        printWebViewInitError(QString::fromUtf8(e.what()));
        co_return false;
    }
    // The load is started but not awaited, so true does not mean the page has arrived.
    co_return true;
}

} // namespace mofan
