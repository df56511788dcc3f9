/*
 * Sends the planned-task requests and turns the replies into tasks, a status or a flag. Each call
 * first obtains a client for the signed-in user, then awaits the reply and, where its data
 * matters, reads it through dataOf or taskOfReply. The first four methods do this inside one try
 * block and turn a failure into none or false; the last four let exceptions travel to the caller.
 * The object keeps no state, so calls do not depend on one another.
 */
#include "scheduled_tasks/services/scheduled_task_api.h"

#include "core/api/service_error.h"
#include "core/api/token_api_client.h"
#include "records/json_read.h"
#include "records/value.h"

#include <QDebug>
#include <QUrl>

#include <exception>

namespace mofan {

namespace {

const QString kTodayTasksPath = QStringLiteral("/api/v1/ai/today-tasks");
const QString kTasksPath = QStringLiteral("/api/v1/ai/tasks");
const QString kCreateTaskPath = QStringLiteral("/api/v1/ai/tasks/create");

// Diagnostics of the planned tasks go to the console only.
void printTaskLine(const QString& line)
{
    qDebug().noquote() << line;
}

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// "/api/v1/ai/tasks/<id><action>" with the id as one percent-encoded
// segment, so "/", "?" and "#" stay inside it. An empty id, "." and ".." name
// no task and would address another path (URLs resolve dot segments even when
// encoded): they are refused before anything is sent.
QString taskPath(const QString& taskId, const QString& action = QString())
{
    if (taskId.isEmpty() || taskId == u"." || taskId == u"..")
        throw ServiceError(QStringLiteral("无效的任务ID: ") + taskId);
    // With the action "/delete" the id "a/b" gives "/api/v1/ai/tasks/a%2Fb/delete": the action is
    // appended after the encoding, so its own slash stays a separator.
    return kTasksPath + QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(taskId)) + action;
}

// The client of the signed-in user; none when nobody is signed in.
QCoro::Task<std::optional<TokenApiClient>> signedInClient()
{
    std::optional<TokenApiClient> client;
    try {
        // Only a ServiceError is read as signed out. Another exception leaves this coroutine and
        // reaches the calling method, where the runner's calls catch it and the store's calls do
        // not.
        client.emplace(co_await createSignedInTokenClient());
    } catch (const ServiceError&) {
        client.reset();
    }
    co_return client;
}

const Json& dataOf(const ApiResult& result)
{
    // A shared null value stands for absent data, so that a reference can be returned in both
    // cases. With data present the reference points into the result, so the caller must keep the
    // reply in a variable while it reads.
    static const Json none;
    return result.data ? result.data.value() : none;
}

// The data of a success that must hold one task.
ScheduledTask taskOfReply(const ApiResult& result)
{
    const Json& data = dataOf(result);
    // Absent data arrives here as a null Json, which is not an object, so a success without data
    // fails like one of the wrong type.
    if (!data.is_object())
        throw JsonReadError("data", "is not a task object");
    return ScheduledTask::fromJson(data);
}

} // namespace

QCoro::Task<std::optional<QList<ScheduledTask>>> ScheduledTaskApi::fetchTodayTasks() const
{
    // Stays empty until the whole list has been read, so the early returns below mean that no list
    // was had, which differs from an empty list.
    std::optional<QList<ScheduledTask>> fetched;
    try {
        const auto client = co_await signedInClient();
        if (!client) {
            printTaskLine(QStringLiteral("用户未登录，无法获取待处理任务"));
            co_return fetched;
        }
        const Result<ApiResult> reply = co_await client->get(kTodayTasksPath);
        if (reply.isLeft()) {
            printTaskLine(QStringLiteral("获取任务失败-API请求失败"));
            co_return fetched;
        }
        QList<ScheduledTask> tasks;
        const Json& data = dataOf(reply.value());
        if (data.is_array()) {
            for (const Json& item : data) {
                if (!item.is_object())
                    continue;
                // The inner try confines a bad element to itself: of three objects with the second
                // unreadable, the first and third are returned.
                try {
                    tasks.append(ScheduledTask::fromJson(item));
                } catch (const std::exception& e) {
                    printTaskLine(QStringLiteral("解析任务数据出错: ") + errorText(e));
                }
            }
        }
        fetched = std::move(tasks);
    } catch (const std::exception& e) {
        printTaskLine(QStringLiteral("获取任务出错: ") + errorText(e));
        fetched.reset();
    }
    co_return fetched;
}

QCoro::Task<Nullable<TaskStatus>> ScheduledTaskApi::verifyTaskStatus(QString taskId) const
{
    Nullable<TaskStatus> status;
    try {
        const auto client = co_await signedInClient();
        if (!client) {
            printTaskLine(QStringLiteral("用户未登录，无法验证任务状态"));
            co_return status;
        }
        // taskPath throws for an unusable id. It stands inside the try so that this also ends as
        // none; the update and delete calls below get false the same way.
        const QString path = taskPath(taskId);
        const Result<ApiResult> reply = co_await client->get(path);
        if (reply.isLeft()) {
            printTaskLine(QStringLiteral("获取任务信息失败"));
            co_return status;
        }
        status = taskOfReply(reply.value()).status;
    } catch (const std::exception& e) {
        printTaskLine(QStringLiteral("验证任务状态出错: ") + errorText(e));
        status.reset();
    }
    co_return status;
}

QCoro::Task<bool> ScheduledTaskApi::updateTaskStatus(QString taskId, TaskStatus status, Nullable<Json> result) const
{
    bool updated = false;
    try {
        const auto client = co_await signedInClient();
        if (!client) {
            printTaskLine(QStringLiteral("用户未登录，无法更新任务状态"));
            co_return updated;
        }
        Json body = Json::object();
        body["status"] = jsonText(enumName(status));
        body["executionResult"] = result ? *result : Json();
        const QString path = taskPath(taskId, QStringLiteral("/update-status"));
        const Result<ApiResult> reply = co_await client->postJson(path, body);
        // Only the kind of reply counts. Its data is not read, so a success with unexpected data
        // still gives true.
        updated = reply.isRight();
    } catch (const std::exception& e) {
        printTaskLine(QStringLiteral("更新任务状态出错: ") + errorText(e));
        updated = false;
    }
    co_return updated;
}

QCoro::Task<bool> ScheduledTaskApi::deleteRunnerTask(QString taskId) const
{
    bool deleted = false;
    try {
        const auto client = co_await signedInClient();
        if (!client) {
            printTaskLine(QStringLiteral("用户未登录，无法删除任务"));
            co_return deleted;
        }
        const Json body = Json::object();
        const QString path = taskPath(taskId, QStringLiteral("/delete"));
        const Result<ApiResult> reply = co_await client->postJson(path, body);
        deleted = reply.isRight();
    } catch (const std::exception& e) {
        printTaskLine(QStringLiteral("删除任务出错: ") + errorText(e));
        deleted = false;
    }
    co_return deleted;
}

QCoro::Task<std::optional<Result<QList<ScheduledTask>>>> ScheduledTaskApi::fetchMonthTasks(QString monthKey) const
{
    std::optional<Result<QList<ScheduledTask>>> outcome;
    // Nothing is caught in this method, which keeps three outcomes apart: an empty optional for
    // signed out, a left Result for a refusal, and an exception for everything else.
    const auto client = co_await signedInClient();
    if (!client)
        co_return outcome;
    const std::optional<QueryParameters> query = QueryParameters{{QStringLiteral("month"), monthKey}};
    const Result<ApiResult> reply = co_await client->get(kTasksPath, query);
    if (reply.isLeft()) {
        outcome.emplace(reply.failure());
        co_return outcome;
    }
    const Json& data = dataOf(reply.value());
    // Stricter than fetchTodayTasks, because the store caches this list as the full content of the
    // month, and a shortened list would hide tasks.
    if (!data.is_array())
        throw JsonReadError("data", "is not a list of tasks");
    QList<ScheduledTask> tasks;
    for (const Json& item : data) {
        if (!item.is_object())
            throw JsonReadError("data", "holds an element that is not a task object");
        // An error from fromJson passes through too, and outcome is set after the loop, so a
        // partly read month is not returned.
        tasks.append(ScheduledTask::fromJson(item));
    }
    outcome.emplace(std::move(tasks));
    co_return outcome;
}

QCoro::Task<ScheduledTask> ScheduledTaskApi::createTask(ScheduledTask task) const
{
    const auto client = co_await signedInClient();
    // The return type has no room for signed out, so it becomes an error, whose text the store
    // puts into its errorMessage.
    if (!client)
        throw ServiceError(QStringLiteral("用户未登录，无法创建任务"));
    const Json body = createTaskBody(task);
    printTaskLine(QStringLiteral("创建任务参数: ") + toString(body));
    const Result<ApiResult> reply = co_await client->postJson(kCreateTaskPath, body);
    if (reply.isLeft())
        throw ServiceError(QStringLiteral("创建任务失败: ") + reply.failure().msg);
    // The returned task is read wholly from the reply; nothing is carried over from the task that
    // was passed in.
    ScheduledTask created = taskOfReply(reply.value());
    printTaskLine(QStringLiteral("任务创建成功: ") + created.id);
    co_return created;
}

QCoro::Task<ScheduledTask> ScheduledTaskApi::updateTask(ScheduledTask task) const
{
    const auto client = co_await signedInClient();
    if (!client)
        throw ServiceError(QStringLiteral("用户未登录，无法更新任务"));
    const Json body = updateTaskBody(task);
    printTaskLine(QStringLiteral("更新任务参数: ") + toString(body));
    // The id in the path selects the task to change. An unusable one throws here, before the
    // update is posted.
    const QString path = taskPath(task.id, QStringLiteral("/update"));
    const Result<ApiResult> reply = co_await client->postJson(path, body);
    if (reply.isLeft())
        throw ServiceError(QStringLiteral("更新任务失败: ") + reply.failure().msg);
    ScheduledTask updated = taskOfReply(reply.value());
    co_return updated;
}

QCoro::Task<> ScheduledTaskApi::deleteTask(QString taskId) const
{
    const auto client = co_await signedInClient();
    if (!client)
        throw ServiceError(QStringLiteral("用户未登录，无法删除任务"));
    // The same request as in deleteRunnerTask, but a refusal is thrown with the server's message
    // where that method returns false.
    const Json body = Json::object();
    const QString path = taskPath(taskId, QStringLiteral("/delete"));
    const Result<ApiResult> reply = co_await client->postJson(path, body);
    if (reply.isLeft())
        throw ServiceError(QStringLiteral("删除任务失败: ") + reply.failure().msg);
}

} // namespace mofan
