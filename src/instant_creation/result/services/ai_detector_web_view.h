#pragma once
// The detector's web view as the instant-creation page readies it when it
// starts: the page owns the view for its whole life and reuses it for every
// opening of the detector's page.
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class WebView;

// The detector's page: AI_DETECTOR_URL of the environment file; empty when
// the file names none.
QUrl aiDetectorAddress();

// Initialises the view unless it is, then loads the address. True when the
// page started loading, so the caller shows the view. A view that cannot be
// initialised, or no address, prints "Error initializing Windows WebView: "
// and the error on the console and gives false: the page goes on without a
// detector.
QCoro::Task<bool> initAiDetectorWebView(std::shared_ptr<WebView> controller, QUrl address = aiDetectorAddress());

} // namespace mofan
