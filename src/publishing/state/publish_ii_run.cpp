// The publish run of PublishIIBloc: lock, upload local edits, read the
// pressed document, check its pinned records at once, publish them at once,
// report the job and mark the document published when an account took it.
// Once the platforms have been asked, the report and the mark go out also
// when the bloc closed meanwhile, for the sign-in the run started with only.
#include "publishing/state/publish_ii_bloc.h"

#include "core/api/run_client.h"
#include "core/api/token_api_client.h"
#include "core/clock/clock.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "core/user/run_sign_in.h"
#include "publishing/services/platform_publisher.h"
#include "publishing/services/publish_record_requests.h"
#include "publishing/state/publish_platform_keys.h"
#include "records/json_read.h"
#include "workspace/services/article_sync.h"

#include <QCoro/QCoroTask>

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace mofan {

namespace {

// The progress map of one run, shared by the callback of every engine.
using PublishRunProgress = OrderedMap<QString, Json>;

// Clears the running flag however the run ends.
class PublishRunFlag {
public:
    explicit PublishRunFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~PublishRunFlag() { flag_ = false; }
    PublishRunFlag(const PublishRunFlag&) = delete;
    PublishRunFlag& operator=(const PublishRunFlag&) = delete;

private:
    bool& flag_;
};

// Awaits the task and gives the text of what it raised, none when it
// completed; so every task of a group is awaited before one's error ends the
// run.
QCoro::Task<std::optional<QString>> publishRunFailureOf(QCoro::Task<void> task)
{
    std::optional<QString> failure;
    try {
        co_await std::move(task);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    co_return failure;
}

// Awaits every task, in order, then raises the first failure among them.
QCoro::Task<void> awaitEveryPublishRunTask(std::vector<QCoro::Task<std::optional<QString>>> tasks)
{
    std::optional<QString> first;
    for (QCoro::Task<std::optional<QString>>& task : tasks) {
        const std::optional<QString> failure = co_await std::move(task);
        if (failure && !first)
            first = failure;
    }
    if (first)
        throw std::runtime_error(first->toStdString());
}

Json publishRunMarkBody(const QString& viewId)
{
    Json body = publishViewIdBody(viewId);
    body["status"] = "published";
    return body;
}

// {"status": "pending", the account's platform, avatar and name, progress 0,
// error code 0, no response}.
Json publishRunPendingEntry(const BoundPublishAccount& account)
{
    Json entry = Json::object();
    entry["status"] = "pending";
    entry["platform"] = jsonText(account.platform);
    entry["platform_avatar"] = jsonText(account.platformAvatar);
    entry["platform_username"] = jsonText(account.platformUsername);
    entry["progress"] = jsonReal(0.0);
    entry["error_code"] = 0;
    entry["response"] = "";
    return entry;
}

// The job's report: its id, "complete", the progress as JSON text, then per
// platform (under the report's names, in their order) the first and every
// record id the document has, published or not.
Json publishRunJobBody(const PublishJob& job, const PublishRunProgress& progress,
                       const OrderedMap<QString, QList<PublishRecord>>& records)
{
    static const std::pair<const char*, const char*> kReportNames[] = {
        {"zhihu", "zhihu"},         {"xiaohongshu", "xhs"}, {"toutiao", "toutiao"},   {"shipinhao", "shipinhao"},
        {"douyin", "douyin"},       {"kuaishou", "kuaishou"}, {"baijiahao", "bjh"},
    };
    Json data = Json::object();
    for (const auto& [account, entry] : progress)
        data[account.toStdString()] = entry;
    Json body = Json::object();
    body["id"] = jsonText(job.id);
    body["status"] = "complete";
    body["publish_data"] = jsonText(jsonToText(data));
    for (const auto& [platform, name] : kReportNames) {
        Json ids = Json::array();
        if (const QList<PublishRecord>* list = records.find(QString::fromLatin1(platform)))
            for (const PublishRecord& record : *list)
                ids.push_back(jsonText(record.id()));
        const std::string path = name;
        if (!ids.empty())
            body[path + "_view_id"] = ids.front();
        body[path + "_view_ids"] = std::move(ids);
    }
    return body;
}

// The press's records to publish now: while the state still shows the
// pressed document, each as the state holds it (an edit that landed since
// the press) and none it no longer lists (deleted); else as pinned.
OrderedMap<QString, QList<PublishRecord>> publishRunRecordsOf(const PublishIIState& state, const PublishPress& press)
{
    if (!state.selectView || state.selectView->id != press.view.id)
        return press.records;
    OrderedMap<QString, QList<PublishRecord>> records;
    for (const auto& [platform, pinned] : press.records) {
        const QList<PublishRecord> listed = boundAccountsOf(state, platform);
        QList<PublishRecord> kept;
        for (const PublishRecord& record : pinned) {
            const auto now = std::find_if(listed.begin(), listed.end(),
                                          [&record](const PublishRecord& r) { return r.id() == record.id(); });
            if (now != listed.end())
                kept.append(*now);
        }
        if (!kept.isEmpty())
            records.insert(platform, std::move(kept));
    }
    return records;
}

// Sent without anyone waiting: the reply is not looked at, a failure only
// logged. Nothing goes once the run's sign-in no longer holds.
QCoro::Task<void> reportPublishJob(Json body, RunSignIn signIn)
{
    try {
        const std::optional<TokenApiClient> client = co_await clientOfRun(signIn);
        if (!client) {
            logDebug(QStringLiteral("发布任务未上报: 登录已变"));
            co_return;
        }
        const QString path = QString::fromLatin1(PublishIIBloc::kUpdateJobPath);
        const Result<ApiResult> reply = co_await client->postJson(path, body);
        if (reply.isLeft())
            logDebug(QStringLiteral("发布任务上报失败: ") + reply.failure().msg);
    } catch (const std::exception& error) {
        logDebug(QStringLiteral("发布任务上报失败: ") + QString::fromUtf8(error.what()));
    }
}

// The document marked published on the server; false when the run's sign-in
// no longer holds.
QCoro::Task<bool> markPublishedDocument(QString viewId, RunSignIn signIn)
{
    const std::optional<TokenApiClient> client = co_await clientOfRun(signIn);
    if (!client) {
        logDebug(QStringLiteral("文档未标记为已发布: 登录已变"));
        co_return false;
    }
    const Json mark = publishRunMarkBody(viewId);
    const QString path = QString::fromLatin1(WorkspaceViewApi::kUpdatePath);
    (void)co_await client->postJson(path, mark);
    co_return true;
}

QString publishEntryText(const Json& entry, const char* key)
{
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace

bool anyAccountPublished(const OrderedMap<QString, Json>& progress)
{
    for (const auto& [account, entry] : progress)
        if (entry.is_object() && publishEntryText(entry, "status") == QLatin1String("success"))
            return true;
    return false;
}

bool runPublishedNothing(const PublishIIState& state)
{
    if (state.publishCallbackData.isEmpty())
        return false;
    for (const auto& [account, entry] : state.publishCallbackData) {
        if (!entry.is_object() || publishEntryText(entry, "status") != QLatin1String("failed"))
            return false;
    }
    return true;
}

QStringList publishFailureTexts(const OrderedMap<QString, Json>& progress)
{
    QStringList texts;
    for (const auto& [account, entry] : progress) {
        if (!entry.is_object() || publishEntryText(entry, "status") != QLatin1String("failed"))
            continue;
        QString reason = publishEntryText(entry, "response");
        if (reason.isEmpty()) {
            const auto code = entry.find("error_code");
            const bool coded = code != entry.end() && code->is_number() && code->get<double>() != 0.0;
            reason = coded ? QStringLiteral("错误码 ") + QString::fromStdString(code->dump()) : QStringLiteral("发布失败");
        }
        const QString name = publishEntryText(entry, "platform_username");
        texts.append((name.isEmpty() ? account : name) + QStringLiteral("：") + reason);
    }
    return texts;
}

QCoro::Task<ViewEntity> PublishIIBloc::readServerDocument(QString viewId)
{
    const WorkspaceViewApi api;
    const Result<ApiResult> reply = co_await api.fetchView(viewId);
    if (reply.isLeft())
        throw std::runtime_error((QStringLiteral("读取文档失败: ") + reply.failure().msg).toStdString());
    if (!reply.value().success)
        throw std::runtime_error((QStringLiteral("读取文档失败: ") + reply.value().msg).toStdString());
    const Json data = reply.value().data.valueOr(Json());
    ViewEntity document = ViewEntity::fromJson(data);
    co_return document;
}

Clock& PublishIIBloc::clock() const
{
    return run_.clock ? *run_.clock : Clock::instance();
}

std::int64_t PublishIIBloc::nextUpdateTimestamp() const
{
    // Two reports within one millisecond still make two states.
    return std::max<std::int64_t>(clock().nowMs(), state().updateTimestamp + 1);
}

QCoro::Task<> PublishIIBloc::syncLocalEdits()
{
    if (!database_)
        co_return;
    co_await syncLocalDocuments(database_);
}

QCoro::Task<> PublishIIBloc::clickPublish(Ref<PublishJob> job, PublishPress press)
{
    auto self = keepAlive();
    // The lock of the state ends with the checks; the run goes on until the
    // job is reported, and a second press meanwhile would publish it all again.
    if (running_ || state().isLocked)
        co_return;
    const PublishRunFlag flag(running_);
    emitChanged([](PublishIIState& s) { s.isLocked = true; });
    std::optional<QString> failure;
    try {
        QCoro::Task<> running = runPublish(std::move(job), std::move(press));
        co_await std::move(running);
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!failure)
        co_return;
    logDebug(*failure);
    emitChanged([](PublishIIState& s) {
        s.isLocked = false;
        s.validatePass = false;
    });
}

QCoro::Task<> PublishIIBloc::runPublish(Ref<PublishJob> job, PublishPress press)
{
    auto self = keepAlive();
    if (!job)
        throw std::runtime_error("没有发布任务");
    // The document of the press, whatever is chosen while the run waits.
    const QString viewId = press.view.id;
    if (viewId.isEmpty())
        throw std::runtime_error("没有选中的文档");
    const auto progress = std::make_shared<PublishRunProgress>();
    // Its records go out for the user who pressed, and for nobody else.
    const RunSignIn signIn = co_await RunSignIn::current();
    co_await syncLocalEdits();
    if (isClosed())
        co_return;
    const ViewEntity document = co_await readServerDocument(viewId);
    if (isClosed())
        co_return;

    const OrderedMap<QString, QList<PublishRecord>> pressed = publishRunRecordsOf(state(), press);
    // The report lists every record of the document, published or not: as
    // the state holds them while it still shows the document, else as pinned.
    const bool stillShown = state().selectView && state().selectView->id == viewId;
    const OrderedMap<QString, QList<PublishRecord>> listed =
        stillShown ? publishRecordsByPlatform(state()) : press.listed;
    QList<PublishRecord> records;
    for (const auto& [platform, list] : pressed)
        records.append(list);
    // Nothing to publish is no published document.
    if (records.isEmpty())
        throw std::runtime_error("没有要发布的账号");
    const std::vector<std::unique_ptr<PlatformPublisher>> publishers = createPublishers(records);

    std::vector<QCoro::Task<std::optional<QString>>> checks;
    for (const std::unique_ptr<PlatformPublisher>& publisher : publishers)
        checks.push_back(publishRunFailureOf(publisher->validate(document, run_.validation)));
    // Named before the await: GCC 12 can free an awaited call's argument twice.
    QCoro::Task<void> checking = awaitEveryPublishRunTask(std::move(checks));
    co_await std::move(checking);
    if (isClosed())
        co_return;

    OrderedMap<QString, OrderedMap<QString, QString>> errors;
    for (const std::unique_ptr<PlatformPublisher>& publisher : publishers)
        if (!publisher->errors().isEmpty())
            errors.insert(publisher->publishRecord()->id(), publisher->errors());
    if (!errors.isEmpty()) {
        const std::int64_t now = clock().nowMs();
        emitChanged([&errors, now](PublishIIState& s) {
            s.isLocked = false;
            s.validateErrors = errors;
            s.validateTime = now;
        });
        co_return;
    }

    // Every account's entry is made before the page turns to the progress, so
    // a record without an account fails the run before anything shows.
    for (const std::unique_ptr<PlatformPublisher>& publisher : publishers) {
        const PublishRecord record = *publisher->publishRecord();
        const Nullable<BoundPublishAccount> account = firstBoundAccountOf(record, publisher->platform());
        if (!account || !account->platformEntity)
            throw std::runtime_error(
                (QStringLiteral("发布记录没有绑定账号: ") + record.id()).toStdString());
        progress->insert(account->platformEntity->id, publishRunPendingEntry(*account));
    }
    // From here the state shows the run's document and records, whatever was
    // chosen since the press: the page's result, its progress and its
    // clearing after success are of what this run publishes.
    viewData_.supersede();
    pendingSelection_.reset();
    const ViewEntity pressedView = press.view;
    emitChanged([&listed, &pressedView](PublishIIState& s) {
        s.isLocked = false;
        s.validatePass = true;
        s.isPublishing = true;
        if (!s.selectView || s.selectView->id != pressedView.id)
            s.selectView = pressedView;
        replacePublishRecords(s, listed);
    });

    PublishIIBloc* bloc = this;
    const PublishProgressCallback report = [bloc, progress](const QString& accountId, double percent,
                                                            const PublishProgressReport& r) {
        Json* entry = progress->find(accountId);
        if (!entry)
            throw std::runtime_error((QStringLiteral("没有这个账号的发布进度: ") + accountId).toStdString());
        (*entry)["progress"] = jsonReal(percent);
        if (r.status)
            (*entry)["status"] = jsonText(*r.status);
        if (r.errorCode)
            (*entry)["error_code"] = *r.errorCode;
        if (r.response)
            (*entry)["response"] = jsonText(*r.response);
        if (r.result)
            (*entry)["publish_data"] = r.result->toJson();
        const PublishRunProgress now = *progress;
        const std::int64_t stamp = bloc->nextUpdateTimestamp();
        bloc->emitChanged([&now, stamp](PublishIIState& s) {
            s.publishCallbackData = now;
            s.updateTimestamp = stamp;
        });
    };
    std::vector<QCoro::Task<std::optional<QString>>> publishes;
    for (const std::unique_ptr<PlatformPublisher>& publisher : publishers)
        publishes.push_back(publishRunFailureOf(publisher->publish(document, report, run_.engines)));
    QCoro::Task<void> publishing = awaitEveryPublishRunTask(std::move(publishes));
    co_await std::move(publishing);

    // The platforms have been asked: the job is reported and the document
    // marked also when the page has gone meanwhile; only its states are not.
    runDetached(reportPublishJob(publishRunJobBody(*job, *progress, listed), signIn));
    // A run in which no account took the document published nothing: the
    // document stays a draft on the server and in the user's list.
    if (!anyAccountPublished(*progress)) {
        logDebug(QStringLiteral("【发布结束】没有账号发布成功，文档保留为草稿"));
        co_return;
    }

    QCoro::Task<bool> marking = markPublishedDocument(viewId, signIn);
    const bool marked = co_await std::move(marking);
    if (!marked || isClosed())
        co_return;
    emitChanged([](PublishIIState& s) { s.publishSuccess = true; });
}

} // namespace mofan
