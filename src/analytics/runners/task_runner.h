#pragma once
// The data runner of one account in one sync: checks the login with the
// account's cookies, then reads and reports what each task asks for. Each
// platform has its subclass; this base holds the run sequence and the report
// calls. Once the sync's launch task is disposed (sign-out, another user) no
// further report or invalidation goes out, so one user's figures never go
// out under the next user's token.
#include "analytics/models/analytics_work_list.h"
#include "analytics/models/content_report.h"
#include "core/clock/clock.h"
#include "records/json.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class CookieStore;
struct ContentMapper;

// One page of an account's works, as a runner's page request reads it.
struct WorkPage {
    // The page's works in their record forms; an empty list ends the paging.
    Json works = Json::array();
    // The platform's word that another page follows.
    bool more = false;
    // What the next request starts from (a cursor, a page number).
    Json next;
};

// Set when the launch task that started the sync is disposed.
struct AnalyticsSyncStop {
    bool disposed = false;
};

// What a sync hands its runners.
struct AnalyticsRunnerContext {
    std::shared_ptr<CookieStore> cookies;
    Clock* clock = &Clock::instance();
    std::shared_ptr<const AnalyticsSyncStop> stop = std::make_shared<AnalyticsSyncStop>();
};

class TaskRunner : public std::enable_shared_from_this<TaskRunner> {
public:
    static constexpr qint64 kHomeReportPauseMs = 3000;
    // Paging ends after this many pages whatever the platform answers.
    static constexpr int kMaxWorkPages = 100;

    TaskRunner(AnalyticsAccount account, AnalyticsRunnerContext context);
    virtual ~TaskRunner();

    const AnalyticsAccount& account() const { return account_; }

    // The run sequence; completes when every task is done.
    virtual QCoro::Task<> run(QList<AnalyticsTask> tasks);

protected:
    // What sets one platform's run apart from the others'.
    struct RunnerRules {
        RunnerRules(QString logPrefix, QString timeKey, const ContentMapper* mapper);

        // "BjhRunner"
        QString logPrefix;
        // The run's own lines after the prefix ("BjhRunner【7】"): the first,
        // the end of each task's line after its type, and the last (none
        // writes no last line).
        QString startLine = QStringLiteral("run");
        QString taskLineEnd = QStringLiteral("】 task");
        std::optional<QString> endLine = QStringLiteral("run end");
        // Whether the contents task first sends the fixed AccountContents line.
        bool announcesContentsTask = true;
        // Whether the run waits for the cookie invalidation after a failed
        // login check, or lets it go on by itself.
        bool awaitsCookieInvalidation = true;
        // The home step's failure line after the prefix, before the error.
        QString homeFailure = QStringLiteral(": reportedUserHomeData failed: ");
        // The dotted key of a work's time, and the works' mapper.
        QString timeKey;
        const ContentMapper* mapper = nullptr;
        // Whether the content report names the account's platformId rather
        // than the task's, and whether it goes out when no work of the window
        // is left.
        bool reportsForAccount = false;
        bool reportsWithoutRecentWorks = true;
        // The content step's failure line before the error, after the prefix
        // or on its own; and whether it goes to the log server alone (else
        // also to the console).
        QString contentFailure = QStringLiteral(": reportedContentList failed: ");
        bool contentFailureAfterPrefix = true;
        bool logsContentFailureAsDebug = false;
    };
    virtual RunnerRules rules() const = 0;

    virtual QCoro::Task<UserInfoResult> getUserInfo(QString cookieHeader) = 0;
    // The account task: the home figures of the account, or nothing when
    // there is nothing to report (the runner has said why). userData is the
    // user information's data (null when it has none). An error raised here
    // is written after the home failure line.
    virtual QCoro::Task<std::optional<PlatformDataReport>> readHomeFigures(QString cookieHeader, Json userData) = 0;
    // What every page request of one content step shares; the user
    // information's data unless a runner needs something else.
    virtual Json contentContext(const Json& userData) const { return userData; }
    // The page at `index` (0 for the first) from the `next` of the page
    // before (null for the first); nothing when the request failed or its
    // answer holds no works. Raises to drop the whole content step.
    virtual QCoro::Task<std::optional<WorkPage>> contentPage(QString cookieHeader, int index, Json from,
                                                             Json context) = 0;

    // The account task: readHomeFigures, then the report.
    QCoro::Task<> reportedUserHomeData(QString cookieHeader, Json userData);
    // The contents task: pages until a page brings no works, the platform
    // says no more, a collected work lies before the six-day window, or
    // kMaxWorkPages pages were read; then reports the works of the window.
    // Any error drops the report with the failure line.
    QCoro::Task<> reportedContentList(QString cookieHeader, std::int64_t platformId, Json userData);

    // "BjhRunner【7】"
    QString linePrefix() const;
    Clock& clock() const { return *context_.clock; }
    bool stopped() const { return context_.stop && context_.stop->disposed; }

    // The server calls, skipped once the sync was stopped.
    QCoro::Task<> reportContents(std::int64_t platformId, ContentReport report);
    QCoro::Task<> reportPlatformData(std::int64_t platformId, PlatformDataReport report);
    QCoro::Task<> markCookieInvalid(std::int64_t platformId);

private:
    AnalyticsAccount account_;
    AnalyticsRunnerContext context_;
};

// One line to the log server at debug level.
void sendDebugLogLine(const QString& line);

} // namespace mofan
