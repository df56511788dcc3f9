#include "publishing/state/auto_publish_run.h"

#include "core/api/run_client.h"
#include "core/clock/clock.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "core/user/run_sign_in.h"
#include "kit/i18n/localization.h"
#include "publishing/services/publish_job_api.h"
#include "publishing/state/publish_ii_bloc.h"
#include "publishing/state/publish_platform_keys.h"
#include "records/json.h"
#include "records/json_read.h"
#include "records/value.h"

#include <exception>
#include <optional>
#include <stdexcept>

namespace mofan {

namespace {

// Why a run stopped before publishing; the caller hears only that it did.
class AutoPublishStop : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Built outside the coroutines that send them (GCC 12 can lose a braced value
// built inside one).
void sendAutoSelectedAccounts(PublishIIBloc& bloc, const OrderedMap<QString, QList<QString>>& accounts)
{
    bloc.add(PublishIIEventUpdateSelectedAccounts{accounts});
}

void sendAutoClickPublish(PublishIIBloc& bloc, const PublishJob& job, const PublishPress& press)
{
    bloc.add(PublishIIEventClickPublish{makeRef<PublishJob>(job), press});
}

bool autoPublishLoaded(const PublishIIState& state)
{
    return !state.platforms.isEmpty() && state.selectView.hasValue();
}

// The run published to every account: each entry ended "success".
bool autoPublishEveryAccountDone(const PublishIIState& state)
{
    if (state.publishCallbackData.isEmpty())
        return false;
    for (const auto& [account, entry] : state.publishCallbackData) {
        const auto status = entry.is_object() ? entry.find("status") : entry.end();
        if (!entry.is_object() || status == entry.end() || *status != "success")
            return false;
    }
    return true;
}

} // namespace

AutoPublishRun::AutoPublishRun(std::shared_ptr<PublishIIBloc> bloc, QStringList accountIds, Finished onFinished,
                               Clock& clock)
    : bloc_(std::move(bloc)), accountIds_(std::move(accountIds)), onFinished_(std::move(onFinished)), clock_(clock)
{
}

AutoPublishRun::~AutoPublishRun() = default;

QString AutoPublishRun::jobText(const PublishJob& job)
{
    return QStringLiteral("PublishJob") + jsonToText(job.toJson());
}

void AutoPublishRun::start(ViewEntity view)
{
    if (started_ || cancelled_ || !bloc_)
        return;
    started_ = true;
    runDetached(run(shared_from_this(), std::move(view)));
}

void AutoPublishRun::cancel()
{
    cancelled_ = true;
    onFinished_ = nullptr;
    waitingStates_.cancel();
    waitingTimeout_.cancel();
    waiting_.complete(false);
}

void AutoPublishRun::setBusy(bool busy)
{
    if (busy_ == busy)
        return;
    busy_ = busy;
    busyChanges_.emit(busy_);
}

void AutoPublishRun::finish(bool success, const QString& message)
{
    finish(success, QStringList{message}, true);
}

void AutoPublishRun::finish(bool success, const QStringList& messages, bool published)
{
    if (finished_)
        return;
    finished_ = true;
    // The callback may drop this run's holder: it is called with a copy.
    const Finished finished = onFinished_;
    if (finished && !cancelled_)
        finished(success, messages, published);
}

QCoro::Task<> AutoPublishRun::run(std::shared_ptr<AutoPublishRun> self, ViewEntity view)
{
    self->setBusy(true);
    bool stopped = false;
    try {
        // The job and its run go out for the user signed in now, and for nobody else.
        const RunSignIn signIn = co_await RunSignIn::current();
        co_await self->waitForPublishPlatforms();
        self->autoSelectAccounts();
        co_await self->waitForPublishRecords(view);
        // Named before the await: it may have been renamed since the start.
        const ViewEntity current = self->currentDocument_ ? self->currentDocument_(view) : view;
        const PublishJob job = co_await self->createPublishJob(current, signIn);
        co_await self->publishWithJob(job, current, signIn);
    } catch (const std::exception&) {
        stopped = true;
    }
    if (stopped)
        self->finish(false, kFailed);
    self->setBusy(false);
}

QCoro::Task<bool> AutoPublishRun::waitForState(std::function<bool(const PublishIIState&)> ready, qint64 ms,
                                               bool checkNow)
{
    if (cancelled_ || bloc_->isClosed())
        co_return false;
    // Resumed from the event loop: the wait ends outside the bloc's delivery.
    OneShot<bool> done = OneShot<bool>::resumingFromEventLoop();
    waiting_ = done;
    auto onState = [done, ready](const PublishIIState& state) mutable {
        if (!done.isCompleted() && ready(state))
            done.complete(true);
    };
    waitingStates_ = bloc_->listen(onState);
    auto onTimeout = [done]() mutable { done.complete(false); };
    waitingTimeout_ = clock_.singleShot(ms, onTimeout);
    if (checkNow && ready(bloc_->state()))
        done.complete(true);
    const bool reached = co_await done;
    waitingStates_.cancel();
    waitingTimeout_.cancel();
    co_return reached;
}

QCoro::Task<> AutoPublishRun::waitForPublishPlatforms()
{
    // A bloc that has loaded already counts at once.
    const bool loaded = co_await waitForState(autoPublishLoaded, kLoadWaitMs, true);
    if (!loaded)
        throw AutoPublishStop("平台加载超时");
}

void AutoPublishRun::autoSelectAccounts()
{
    if (accountIds_.isEmpty())
        return;
    const QList<PlatformEntity> platforms = bloc_->state().platforms;
    OrderedMap<QString, QList<QString>> chosen;
    for (const QString& id : accountIds_) {
        for (const PlatformEntity& account : platforms) {
            if (account.id == id) {
                chosen[account.platform].append(id);
                break;
            }
        }
    }
    logDebug(QStringLiteral("【自动选择账号】 ") + toString(chosen));
    if (chosen.isEmpty())
        throw AutoPublishStop("没有可用的账号");
    sendAutoSelectedAccounts(*bloc_, chosen);
}

QCoro::Task<> AutoPublishRun::waitForPublishRecords(ViewEntity view)
{
    // Without records the run would publish nothing: no job is made, as the
    // go-publish button refuses. The chosen accounts' records arrive after
    // the server has made them.
    const auto hasRecords = [view](const PublishIIState& state) {
        return !boundAccountsByPlatform(state, view).isEmpty();
    };
    // Without accounts to choose no records are coming.
    bool found = hasRecords(bloc_->state());
    if (!found && !accountIds_.isEmpty())
        found = co_await waitForState(hasRecords, kLoadWaitMs, true);
    if (!found)
        throw AutoPublishStop("没有可发布的记录");
}

QCoro::Task<PublishJob> AutoPublishRun::createPublishJob(ViewEntity view, RunSignIn signIn)
{
    // A job made with someone else's token would be run for nobody: none is made.
    std::optional<TokenApiClient> client = co_await clientOfRun(signIn);
    if (cancelled_ || !client)
        throw AutoPublishStop("发布已取消");
    const PublishJobApi api;
    QCoro::Task<Result<PublishJob>> creating = api.createJob(std::move(view), std::move(*client));
    const Result<PublishJob> created = co_await std::move(creating);
    if (created.isLeft())
        throw AutoPublishStop(i18n("platform.publish.validate_publish_views_empty").toStdString());
    PublishJob job = created.value();
    co_return job;
}

QCoro::Task<> AutoPublishRun::publishWithJob(PublishJob job, ViewEntity view, RunSignIn signIn)
{
    logDebug(QStringLiteral("【创建发布 job 创建成功】 ") + jobText(job) + QStringLiteral(", 睡眠等待 3 秒"));
    // The job is on the server now: it gets its run, and with it its report,
    // also when the area goes during the wait; a cancel drops only the outcome.
    QCoro::Task<> delay = clock_.delay(kJobDelayMs);
    co_await std::move(delay);
    const bool holds = co_await signIn.holds();
    if (bloc_->isClosed() || !holds) {
        finish(false, kFailed);
        co_return;
    }
    // Pinned at the click, when the chosen accounts' records have come: the
    // run publishes the job's document and no other chosen meanwhile.
    const PublishPress press = publishPressOf(bloc_->state(), view);
    if (press.records.isEmpty()) {
        logDebug(QStringLiteral("【自动发布】发布任务的文档已不在发布页"));
        finish(false, kFailed);
        co_return;
    }
    if (cancelled_) {
        sendAutoClickPublish(*bloc_, job, press);
        co_return;
    }
    // Only a failed check after this click counts: errors an earlier run
    // left in the state would end this one at once.
    validateTimeAtClick_ = bloc_->state().validateTime;
    OneShot<bool> done = OneShot<bool>::resumingFromEventLoop();
    waiting_ = done;
    const std::weak_ptr<AutoPublishRun> weak = weak_from_this();
    auto onState = [weak, done](const PublishIIState& state) mutable {
        auto self = weak.lock();
        if (!self || done.isCompleted())
            return;
        self->onRunState(state);
        if (self->finished_)
            done.complete(true);
    };
    waitingStates_ = bloc_->listen(onState);
    auto onTimeout = [weak, done]() mutable {
        auto self = weak.lock();
        if (!self || done.isCompleted())
            return;
        self->finish(false, kTimedOut);
        done.complete(false);
    };
    waitingTimeout_ = clock_.singleShot(kRunWaitMs, onTimeout);
    // The bloc may emit while taking the event: the listener is there first.
    sendAutoClickPublish(*bloc_, job, press);
    (void)co_await done;
    waitingStates_.cancel();
    waitingTimeout_.cancel();
}

void AutoPublishRun::onRunState(const PublishIIState& state)
{
    if (finished_)
        return;
    if (!state.validateErrors.isEmpty() && state.validateTime != 0 && state.validateTime != validateTimeAtClick_) {
        logDebug(QStringLiteral("【发布验证未通过】 ") + toString(state.validateErrors));
        finish(false, kValidationFailed);
        return;
    }
    if (state.publishSuccess)
        finish(autoPublishEveryAccountDone(state), kPublished);
    else if (runPublishedNothing(state))
        finish(false, publishFailureTexts(state.publishCallbackData), false);
}

} // namespace mofan
