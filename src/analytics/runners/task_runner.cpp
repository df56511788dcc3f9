#include "analytics/runners/task_runner.h"

#include "accounts/services/cookie_store.h"
#include "analytics/services/analytics_reports.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"

namespace mofan {

TaskRunner::TaskRunner(AnalyticsAccount account, AnalyticsRunnerContext context)
    : account_(std::move(account)), context_(std::move(context))
{
}

TaskRunner::~TaskRunner() = default;

QString TaskRunner::linePrefix() const
{
    return logPrefix() + QStringLiteral("【") + QString::number(account_.platformId) + QStringLiteral("】");
}

TaskRunner::RunLineTexts TaskRunner::runLineTexts() const
{
    return RunLineTexts {QStringLiteral("run"), QStringLiteral("】 task"), QStringLiteral("run end")};
}

void sendDebugLogLine(const QString& line)
{
    sendLogDatagram(colorizeLogLine(QStringLiteral("debug"), line));
}

QCoro::Task<> TaskRunner::run(QList<AnalyticsTask> tasks)
{
    auto self = shared_from_this();
    const QString prefix = linePrefix();
    const RunLineTexts texts = runLineTexts();
    logDebug(prefix + texts.start);
    QString cookieHeader;
    if (context_.cookies)
        cookieHeader = co_await context_.cookies->buildCookieHeader(account_.cookie);
    const UserInfoResult info = co_await getUserInfo(cookieHeader);
    if (info.code != 0) {
        logDebug(prefix + QStringLiteral(": getUserInfo failed: ") + info.msg);
        if (awaitsCookieInvalidation())
            co_await markCookieInvalid(account_.platformId);
        else
            runDetached(markCookieInvalid(account_.platformId));
        co_return;
    }
    for (const AnalyticsTask& task : tasks) {
        if (stopped())
            co_return;
        sendDebugLogLine(prefix + QStringLiteral(": run 【") + task.type + texts.taskEnd);
        if (task.type == QLatin1String("account")) {
            Json params = Json::object();
            params["infoData"] = info.data;
            co_await reportedUserHomeData(cookieHeader, params);
            co_await clock().delay(kHomeReportPauseMs);
        } else if (task.type == QLatin1String("contents")) {
            if (announcesContentsTask())
                sendLogDatagram(QStringLiteral("\033[34mTaskRunner: run AccountContents task\033[0m"));
            co_await reportedContentList(cookieHeader, task.platformId);
        }
    }
    if (texts.end)
        logDebug(prefix + *texts.end);
}

QCoro::Task<> TaskRunner::reportContents(std::int64_t platformId, ContentReport report)
{
    if (stopped())
        co_return;
    co_await mofan::reportContents(platformId, std::move(report));
}

QCoro::Task<> TaskRunner::reportPlatformData(std::int64_t platformId, PlatformDataReport report)
{
    if (stopped())
        co_return;
    co_await mofan::reportPlatformData(platformId, std::move(report));
}

QCoro::Task<> TaskRunner::markCookieInvalid(std::int64_t platformId)
{
    if (stopped())
        co_return;
    co_await mofan::markCookieInvalid(platformId);
}

} // namespace mofan
