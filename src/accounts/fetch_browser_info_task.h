#pragma once
// Launch task: asks a real, off-screen browser engine for its navigator data
// (userAgent, platform, language, appVersion, vendor) and makes it the browser
// identity shown to outside platforms. A user agent without "Safari/" gets
// " Safari/" and its WebKit version appended. When the probe fails the error
// is logged and the identity stays as it was (the default one at first), so
// the launch goes on.
#include "core/launch/launch_task.h"
#include "platform/webview/web_view.h"
#include "records/json.h"

namespace mofan {

class FetchBrowserInfoTask : public LaunchTask {
public:
    static constexpr const char* kProbeScript =
        "JSON.stringify({userAgent: navigator.userAgent, platform: navigator.platform, "
        "language: navigator.language, appVersion: navigator.appVersion, vendor: navigator.vendor})";

    explicit FetchBrowserInfoTask(WebViewFactory webViews = defaultWebViewFactory());

    QString name() const override { return QStringLiteral("FetchBrowserInfoTask"); }
    QCoro::Task<> run(LaunchContext& context) override;
    QCoro::Task<> dispose() override;

    // " Safari/<version>" appended unless "Safari/" is there; the version is
    // the first "AppleWebKit/x.y.z", else 605.1.15.
    static QString withSafariVersion(const QString& userAgent);

    // The probe's answer read as the identity map; throws when it is not the
    // JSON text of an object with a text "userAgent".
    static Json identityFromProbe(const Json& answer);

private:
    QCoro::Task<Json> probe();

    WebViewFactory webViews_;
};

} // namespace mofan
