#include "accounts/fetch_browser_info_task.h"

#include "accounts/browser_identity.h"
#include "core/launch/first_frame_wait.h"
#include "core/launch/launch_context.h"
#include "core/logging/log.h"
#include "core/logging/log_text.h"
#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "platform/webview/script_process.h"
#include "platform/webview/web_engine_module.h"
#include "records/json_read.h"

#include <QRegularExpression>

#include <stdexcept>

namespace mofan {

namespace {

QCoro::Task<Json> probeInChildProcess(QString script)
{
    co_return co_await runScriptInChildProcess(std::move(script));
}

} // namespace

FetchBrowserInfoTask::FetchBrowserInfoTask() : FetchBrowserInfoTask(Options{}) {}

FetchBrowserInfoTask::FetchBrowserInfoTask(Options options)
    : probe_(options.probe ? std::move(options.probe) : BrowserProbe(&probeInChildProcess)),
      engineVersion_(options.engineVersion.isEmpty() ? WebEngineModule::engineVersion() : options.engineVersion),
      startAfter_(std::move(options.startAfter)),
      clock_(options.clock ? *options.clock : Clock::instance())
{
}

QString FetchBrowserInfoTask::withSafariVersion(const QString& userAgent)
{
    if (userAgent.contains(QStringLiteral("Safari/")))
        return userAgent;
    static const QRegularExpression webKit(QStringLiteral("AppleWebKit/(\\d+\\.\\d+\\.\\d+)"));
    const auto match = webKit.match(userAgent);
    const QString version = match.hasMatch() ? match.captured(1) : QStringLiteral("605.1.15");
    return userAgent + QStringLiteral(" Safari/") + version;
}

Json FetchBrowserInfoTask::identityFromProbe(const Json& answer)
{
    if (!answer.is_string())
        throw std::runtime_error("the browser probe gave no text");
    auto parsed = parseJson(answer.get<std::string>());
    if (!parsed || !parsed->is_object())
        throw std::runtime_error("the browser probe gave no JSON object");
    const Json* userAgent = findMember(*parsed, "userAgent");
    if (!userAgent || !userAgent->is_string())
        throw std::runtime_error("the browser probe gave no user agent");
    // Checked whole: a map refused halfway would leave a mixed identity.
    if (!BrowserIdentity::isIdentityMap(*parsed))
        throw std::runtime_error("the browser probe gave a navigator value that is no text");
    Json identity = std::move(*parsed);
    identity["userAgent"] = withSafariVersion(QString::fromStdString(userAgent->get<std::string>())).toStdString();
    return identity;
}

std::optional<Json> FetchBrowserInfoTask::keptIdentity(const std::optional<QString>& stored,
                                                       const QString& engineVersion)
{
    if (!stored)
        return std::nullopt;
    const auto entry = parseJson(stored->toUtf8());
    if (!entry || !entry->is_object())
        return std::nullopt;
    const Json* version = findMember(*entry, "engineVersion");
    const Json* identity = findMember(*entry, "identity");
    if (!version || !version->is_string() || version->get<std::string>() != engineVersion.toStdString())
        return std::nullopt;
    if (!identity || !identity->is_object())
        return std::nullopt;
    const Json* userAgent = findMember(*identity, "userAgent");
    if (!userAgent || !userAgent->is_string() || !BrowserIdentity::isIdentityMap(*identity))
        return std::nullopt;
    return *identity;
}

QCoro::Task<Json> FetchBrowserInfoTask::probe()
{
    // The child process does not compete with the first frame; a frame that
    // never comes holds it back only so long.
    co_await afterFirstFrame(startAfter_, clock_, kFirstFrameWaitLimitMs);
    co_return co_await probe_(QString::fromLatin1(kProbeScript));
}

QCoro::Task<> FetchBrowserInfoTask::run(LaunchContext& context)
{
    try {
        auto store = context.registry->get<KeyValueStore>();
        const QString key = QString::fromLatin1(kStoreKey);
        const Result<QString> stored = co_await store->read(key);
        std::optional<Json> identity =
            keptIdentity(stored.isRight() ? std::optional<QString>(stored.value()) : std::nullopt, engineVersion_);
        if (identity) {
            BrowserIdentity::fromMap(*identity);
        } else {
            const Json answer = co_await probe();
            identity = identityFromProbe(answer);
            BrowserIdentity::fromMap(*identity);
            Json entry = Json::object();
            entry["engineVersion"] = engineVersion_.toStdString();
            entry["identity"] = *identity;
            co_await store->write(key, jsonToText(entry));
        }
        logDebug(QStringLiteral("【初始化客户端浏览器环境】: ") + jsonToText(*identity));
    } catch (...) {
        logError(QStringLiteral("【初始化客户端浏览器环境失败】: ") + describeException(std::current_exception()));
    }
}

QCoro::Task<> FetchBrowserInfoTask::dispose()
{
    logDebug(QStringLiteral("FetchBrowserInfoTask cleanup complete."));
    co_return;
}

} // namespace mofan
