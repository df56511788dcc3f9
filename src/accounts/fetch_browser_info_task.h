#pragma once
// Launch task: makes the navigator data of a real browser engine (userAgent,
// platform, language, appVersion, vendor) the browser identity shown to
// outside platforms. A user agent without "Safari/" gets " Safari/" and its
// WebKit version appended.
//
// The engine is asked once per engine version, in a short-lived child process
// that starts after the first frame; the answer is kept in the key-value store
// with the version, so later launches set the same identity without starting
// a browser. When the probe fails the error is logged, nothing is kept and
// the identity stays as it was (the default one at first), so the launch goes
// on. Either way the identity is set when the task's run returns.
#include "core/clock/clock.h"
#include "core/launch/first_frame_wait.h"
#include "core/launch/launch_task.h"
#include "records/json.h"
#include "records/one_shot.h"

#include <functional>
#include <optional>

namespace mofan {

class FetchBrowserInfoTask : public LaunchTask {
public:
    static constexpr const char* kProbeScript =
        "JSON.stringify({userAgent: navigator.userAgent, platform: navigator.platform, "
        "language: navigator.language, appVersion: navigator.appVersion, vendor: navigator.vendor})";
    // The kept identity: {"engineVersion": text, "identity": {...}}.
    static constexpr const char* kStoreKey = "browserIdentity";
    // The probe waits this long at most for the first frame.
    static constexpr qint64 kFirstFrameWaitLimitMs = mofan::kFirstFrameWaitLimitMs;

    // Runs the script in a browser engine and gives its completion value.
    using BrowserProbe = std::function<QCoro::Task<Json>(QString script)>;

    struct Options {
        // A child process with the web engine (runScriptInChildProcess) when empty.
        BrowserProbe probe;
        // The engine version the identity is kept for; the running engine's
        // (WebEngineModule::engineVersion) when empty.
        QString engineVersion;
        // When given, the probe starts once this completes (the first frame).
        std::optional<OneShot<>> startAfter;
        // The clock of the wait for startAfter; the app clock when null.
        Clock* clock = nullptr;
    };

    FetchBrowserInfoTask();
    explicit FetchBrowserInfoTask(Options options);

    QString name() const override { return QStringLiteral("FetchBrowserInfoTask"); }
    QCoro::Task<> run(LaunchContext& context) override;
    QCoro::Task<> dispose() override;

    // " Safari/<version>" appended unless "Safari/" is there; the version is
    // the first "AppleWebKit/x.y.z", else 605.1.15.
    static QString withSafariVersion(const QString& userAgent);

    // The probe's answer read as the identity map; throws when it is not the
    // JSON text of an object with a text "userAgent".
    static Json identityFromProbe(const Json& answer);

    // The identity kept for this engine version in the stored text, if any.
    static std::optional<Json> keptIdentity(const std::optional<QString>& stored, const QString& engineVersion);

private:
    QCoro::Task<Json> probe();

    BrowserProbe probe_;
    QString engineVersion_;
    std::optional<OneShot<>> startAfter_;
    Clock& clock_;
};

} // namespace mofan
