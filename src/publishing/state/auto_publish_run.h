#pragma once
// Publishing one document without a user, for a scheduled task. Once the
// bloc holds the user's accounts and the document, the task's accounts are
// chosen; when the document then has records to publish, a publish job is
// made and, 3 s later, the bloc's run is started for that document and its
// records as the bloc holds them then (nothing when it holds another one).
// The caller hears one outcome: success only when every account's entry
// ended "success"; a failed check, a run that did not end within 120 s, or
// any error before the run.
//
// One object runs at most once. Its holder (the publish work area) keeps it
// across the coordinators it makes for the document, so a coordinator made
// again starts nothing a second time; cancelling drops every later outcome
// and ends the waits before the job. A job made on the server is run (and so
// reported) also when the run was cancelled meanwhile; nothing is made or run
// once the sign-in the run started with no longer holds, and the job goes
// out with that sign-in's client (clientOfRun).
#include "publishing/models/publish_job.h"
#include "records/broadcast.h"
#include "records/one_shot.h"
#include "workspace/models/view_entity.h"

#include "core/clock/timer_handle.h"
#include "core/user/run_sign_in.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class Clock;
class PublishIIBloc;
struct PublishIIState;

class AutoPublishRun : public std::enable_shared_from_this<AutoPublishRun> {
public:
    // `published` is false when no account took the document; `messages`
    // then holds each account's failure.
    using Finished = std::function<void(bool success, const QStringList& messages, bool published)>;

    // At most this long for the accounts and the document, and again for its records.
    static constexpr qint64 kLoadWaitMs = 30000;
    // The chosen accounts' records are made meanwhile.
    static constexpr qint64 kJobDelayMs = 3000;
    static constexpr qint64 kRunWaitMs = 120000;

    static inline const QString kPublished = QStringLiteral("发布完成");
    static inline const QString kValidationFailed = QStringLiteral("发布验证未通过");
    static inline const QString kTimedOut = QStringLiteral("发布操作超时");
    static inline const QString kFailed = QStringLiteral("自动发布遇到错误");

    AutoPublishRun(std::shared_ptr<PublishIIBloc> bloc, QStringList accountIds, Finished onFinished, Clock& clock);
    ~AutoPublishRun();

    // Publishes `view`; only the first call starts a run.
    void start(ViewEntity view);
    // Where the job takes the document as the user has it when the job is
    // made, given the started view; the started view as it is without it.
    void readCurrentDocumentWith(std::function<ViewEntity(const ViewEntity& started)> current)
    {
        currentDocument_ = std::move(current);
    }
    bool hasStarted() const { return started_; }
    // True from the start until the outcome is known.
    bool busy() const { return busy_; }
    [[nodiscard]] Subscription listenBusy(std::function<void(bool)> changed) { return busyChanges_.listen(std::move(changed)); }
    // Nothing of the run reaches the caller any more; a wait under way ends.
    void cancel();

    // The printed job in the log line of a created job.
    static QString jobText(const PublishJob& job);

private:
    static QCoro::Task<> run(std::shared_ptr<AutoPublishRun> self, ViewEntity view);
    QCoro::Task<> waitForPublishPlatforms();
    void autoSelectAccounts();
    QCoro::Task<> waitForPublishRecords(ViewEntity view);
    QCoro::Task<PublishJob> createPublishJob(ViewEntity view, RunSignIn signIn);
    QCoro::Task<> publishWithJob(PublishJob job, ViewEntity view, RunSignIn signIn);
    // True once `ready` holds for a state (the current one first when
    // `checkNow`), false after `ms` or a cancel.
    QCoro::Task<bool> waitForState(std::function<bool(const PublishIIState&)> ready, qint64 ms, bool checkNow);
    void onRunState(const PublishIIState& state);
    // The one outcome.
    void finish(bool success, const QString& message);
    void finish(bool success, const QStringList& messages, bool published);
    void setBusy(bool busy);

    std::shared_ptr<PublishIIBloc> bloc_;
    QStringList accountIds_;
    Finished onFinished_;
    std::function<ViewEntity(const ViewEntity&)> currentDocument_;
    Clock& clock_;
    bool started_ = false;
    bool busy_ = false;
    bool finished_ = false;
    bool cancelled_ = false;
    // The wait under way and what ends it.
    OneShot<bool> waiting_;
    Subscription waitingStates_;
    TimerHandle waitingTimeout_;
    // The run's outcome.
    std::int64_t validateTimeAtClick_ = 0;
    Broadcast<bool> busyChanges_;
};

} // namespace mofan
