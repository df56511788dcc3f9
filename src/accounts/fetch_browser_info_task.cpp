#include "accounts/fetch_browser_info_task.h"

#include "accounts/browser_identity.h"
#include "core/logging/log.h"
#include "core/logging/log_text.h"
#include "records/json_read.h"

#include <QRegularExpression>

#include <stdexcept>

namespace mofan {

FetchBrowserInfoTask::FetchBrowserInfoTask(WebViewFactory webViews) : webViews_(std::move(webViews)) {}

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
    Json identity = std::move(*parsed);
    identity["userAgent"] = withSafariVersion(QString::fromStdString(userAgent->get<std::string>())).toStdString();
    return identity;
}

QCoro::Task<Json> FetchBrowserInfoTask::probe()
{
    auto controller = co_await createWebViewController(webViews_);
    std::exception_ptr error;
    Json answer;
    try {
        answer = co_await executeScript(controller, QString::fromLatin1(kProbeScript));
    } catch (...) {
        error = std::current_exception();
    }
    co_await disposeWebViewController(controller);
    if (error)
        std::rethrow_exception(error);
    co_return answer;
}

QCoro::Task<> FetchBrowserInfoTask::run(LaunchContext&)
{
    try {
        const Json identity = identityFromProbe(co_await probe());
        BrowserIdentity::fromMap(identity);
        logDebug(QStringLiteral("【初始化客户端浏览器环境】: ") + jsonToText(identity));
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
