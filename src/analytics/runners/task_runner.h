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

    TaskRunner(AnalyticsAccount account, AnalyticsRunnerContext context);
    virtual ~TaskRunner();

    const AnalyticsAccount& account() const { return account_; }

    // The run sequence; completes when every task is done.
    virtual QCoro::Task<> run(QList<AnalyticsTask> tasks);

protected:
    // "BjhRunner"
    virtual QString logPrefix() const = 0;
    virtual QCoro::Task<UserInfoResult> getUserInfo(QString cookieHeader) = 0;
    // {"infoData": the user information's data}
    virtual QCoro::Task<> reportedUserHomeData(QString cookieHeader, Json params) = 0;
    virtual QCoro::Task<> reportedContentList(QString cookieHeader, std::int64_t platformId) = 0;
    // Whether the contents task first sends the fixed AccountContents line.
    virtual bool announcesContentsTask() const { return true; }

    // What the run's own lines say after the prefix ("BjhRunner【7】").
    struct RunLineTexts {
        QString start;   // "run"
        QString taskEnd; // after the task's type: "】 task"
        // The line after the last task; nothing writes none.
        std::optional<QString> end;
    };
    virtual RunLineTexts runLineTexts() const;
    // Whether the run waits for the cookie invalidation after a failed login
    // check, or lets it go on by itself.
    virtual bool awaitsCookieInvalidation() const { return true; }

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
