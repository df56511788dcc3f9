/*
 * Drives one account's sync: build the cookie header, check the login, then work through the tasks
 * in order. The subclass supplies the requests through getUserInfo, readHomeFigures and
 * contentPage, and its RunnerRules settle the log wording and the reporting choices. The user data
 * from the login check is passed on to each task, so that check must come first. The stop flag
 * shared with the sync is read before each task and again right before each server call, as it may
 * be set during any wait.
 */
#include "analytics/runners/task_runner.h"

#include "accounts/services/cookie_store.h"
#include "analytics/runners/platform_get.h"
#include "analytics/services/analytics_reports.h"
#include "analytics/services/content_mapper.h"
#include "analytics/services/content_window.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"

namespace mofan {

TaskRunner::TaskRunner(AnalyticsAccount account, AnalyticsRunnerContext context)
    : account_(std::move(account)), context_(std::move(context))
{
}

TaskRunner::~TaskRunner() = default;

TaskRunner::RunnerRules::RunnerRules(QString logPrefix, QString timeKey, const ContentMapper* mapper)
    : logPrefix(std::move(logPrefix)), timeKey(std::move(timeKey)), mapper(mapper)
{
}

// Calls the virtual rules(), which is pure in this class, so it must not be used from the base
// constructor or destructor.
QString TaskRunner::linePrefix() const
{
    return rules().logPrefix + QStringLiteral("【") + QString::number(account_.platformId) + QStringLiteral("】");
}

void sendDebugLogLine(const QString& line)
{
    sendLogDatagram(colorizeLogLine(QStringLiteral("debug"), line));
}

QCoro::Task<> TaskRunner::run(QList<AnalyticsTask> tasks)
{
    // Keeps the runner alive across the waits, even if the caller lets go of it. This needs a
    // runner owned by a shared_ptr; otherwise shared_from_this throws.
    auto self = shared_from_this();
    const QString prefix = linePrefix();
    const RunnerRules runRules = rules();
    logDebug(prefix + runRules.startLine);
    QString cookieHeader;
    if (context_.cookies)
        cookieHeader = co_await context_.cookies->buildCookieHeader(account_.cookie);
    const UserInfoResult info = co_await getUserInfo(cookieHeader);
    if (info.code != 0) {
        logDebug(prefix + QStringLiteral(": getUserInfo failed: ") + info.msg);
        if (runRules.awaitsCookieInvalidation)
            co_await markCookieInvalid(account_.platformId);
        else
            runDetached(markCookieInvalid(account_.platformId));
        co_return;
    }
    for (const AnalyticsTask& task : tasks) {
        if (stopped())
            co_return;
        sendDebugLogLine(prefix + QStringLiteral(": run 【") + task.type + runRules.taskLineEnd);
        if (task.type == QLatin1String("account")) {
            co_await reportedUserHomeData(cookieHeader, info.data);
            // Waited out after a failed home step too, as reportedUserHomeData catches its errors.
            co_await clock().delay(kHomeReportPauseMs);
        } else if (task.type == QLatin1String("contents")) {
            if (runRules.announcesContentsTask)
                sendLogDatagram(QStringLiteral("\033[34mTaskRunner: run AccountContents task\033[0m"));
            co_await reportedContentList(cookieHeader, task.platformId, info.data);
        }
    }
    if (runRules.endLine)
        logDebug(prefix + *runRules.endLine);
}

// Errors end here in a log line, so a failed home step does not keep the contents task from
// running.
QCoro::Task<> TaskRunner::reportedUserHomeData(QString cookieHeader, Json userData)
{
    auto self = shared_from_this();
    try {
        const std::optional<PlatformDataReport> figures = co_await readHomeFigures(cookieHeader, userData);
        if (figures)
            co_await reportPlatformData(account_.platformId, *figures);
    } catch (const std::exception& error) {
        logError(linePrefix() + rules().homeFailure + runnerErrorText(error));
    }
}

QCoro::Task<> TaskRunner::reportedContentList(QString cookieHeader, std::int64_t platformId, Json userData)
{
    auto self = shared_from_this();
    const RunnerRules rules = this->rules();
    try {
        const Json context = contentContext(userData);
        Json collected = Json::array();
        Json from;
        for (int index = 0; index < kMaxWorkPages; ++index) {
            std::optional<WorkPage> page = co_await contentPage(cookieHeader, index, from, context);
            if (!page || !page->works.is_array() || page->works.empty())
                break;
            for (const Json& work : page->works)
                collected.push_back(work);
            // Checked after the page was added, so a page that straddles the edge of the window
            // still gives its recent works; keepItemsInWindow drops the older ones afterwards.
            if (!page->more || hasItemBeforeWindow(collected, rules.timeKey, clock()))
                break;
            from = std::move(page->next);
        }
        const Json kept = keepItemsInWindow(collected, rules.timeKey, clock());
        // An empty list still goes out as a report unless the runner's rules turn that off.
        if (kept.empty() && !rules.reportsWithoutRecentWorks)
            co_return;
        ContentReport report = rules.mapper->report(kept);
        const std::int64_t reportedId = rules.reportsForAccount ? account_.platformId : platformId;
        co_await reportContents(reportedId, report);
    } catch (const std::exception& error) {
        const QString line = (rules.contentFailureAfterPrefix ? linePrefix() : QString()) + rules.contentFailure
            + runnerErrorText(error);
        if (rules.logsContentFailureAsDebug)
            logDebug(line);
        else
            logError(line);
    }
}

QCoro::Task<> TaskRunner::reportContents(std::int64_t platformId, ContentReport report)
{
    if (stopped())
        co_return;
    // The namespace is needed: the plain name would find this member again and recurse without
    // end. The two calls below do the same.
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
