/*
 * Turns each studio task operation into one HTTP request and its reply into records. The methods
 * share a shape: build path, query or body, await the client's call, then convert the data or drop
 * the reply. All of that happens inside the try block, so a reply that cannot be read fails in the
 * same wrapped form as a refused request. No state is kept between calls; updating the list after
 * a write is left to GlobalTaskCubit.
 */
#include "studio_tasks/services/global_task_api.h"

#include "core/api/path_segment.h"
#include "core/api/service_error.h"
#include "core/logging/log_text.h"
#include "records/text.h"

#include <exception>
#include <optional>

namespace mofan {

namespace {

// Being noreturn, it can end the catch block of a coroutine that owes a value without a co_return
// there.
[[noreturn]] void rethrowWrapped(const QString& fixed, const std::exception_ptr& error)
{
    throw ServiceError(fixed + QStringLiteral(": ") + describeException(error));
}

QString tasksPath()
{
    return QString::fromLatin1(GlobalTaskApi::kTasksPath);
}

// Encoding keeps a slash inside an id from adding a path level, so the "/status" and "/start"
// suffixes stay directly behind the id.
QString taskPath(const QString& taskId)
{
    return tasksPath() + QLatin1Char('/') + encodePathSegment(taskId);
}

// The wire table and the value must be of the same enum E, so a table paired with the wrong field
// does not compile. An unset value adds no parameter.
template <class E, std::size_t N>
void putWire(QueryParameters& query, const char* key, const WireName<E> (&names)[N], const Nullable<E>& value)
{
    if (value)
        query.insert(QString::fromLatin1(key), fromUtf8(enumWire(names, *value)));
}

QueryParameters parametersOf(const GlobalTaskQuery& q)
{
    QueryParameters query;
    query.insert(QStringLiteral("page"), QString::number(q.page));
    // The constant goes out, not q.pageSize: a default query asks for page=0 and page_size=50, and
    // changing the field alone has no effect on the request.
    query.insert(QStringLiteral("page_size"), QString::number(GlobalTaskQuery::kPageSize));
    putWire(query, "status", kGlobalTaskStatusWire, q.status);
    putWire(query, "type", kTaskTypeWire, q.type);
    putWire(query, "priority", kTaskPriorityWire, q.priority);
    putWire(query, "complexity", kTaskComplexityWire, q.complexity);
    if (q.assignedStudioId)
        query.insert(QStringLiteral("assigned_studio_id"), *q.assignedStudioId);
    // Only the search treats empty text like an unset filter; a studio id that is set goes out as
    // it is.
    if (q.search && !q.search->isEmpty())
        query.insert(QStringLiteral("search"), *q.search);
    // Three cases: unset sends nothing, while a set false is sent as "false" and so still filters.
    if (q.isPrimaryModel)
        query.insert(QStringLiteral("is_primary_model"), *q.isPrimaryModel ? QStringLiteral("true")
                                                                            : QStringLiteral("false"));
    return query;
}

} // namespace

// The query is taken by value because the coroutine may outlive the caller's argument; the ids and
// the request below are too.
QCoro::Task<GlobalTaskPage> GlobalTaskApi::fetchTaskPage(GlobalTaskQuery query)
{
    const QString fixed = QStringLiteral("获取全局任务列表失败");
    try {
        const QueryParameters parameters = parametersOf(query);
        // The call is named before it is awaited, so no temporary of its arguments lives inside
        // the co_await expression. Its last argument is true where the reply's data is read and
        // false where the reply is dropped.
        auto call = api_.call("GET", tasksPath(), parameters, Json(), fixed, true);
        const Json data = co_await std::move(call);
        co_return GlobalTaskPage::fromJson(data);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

QCoro::Task<GlobalTask> GlobalTaskApi::fetchTask(QString taskId)
{
    const QString fixed = QStringLiteral("获取全局任务详情失败");
    try {
        auto call = api_.call("GET", taskPath(taskId), std::nullopt, Json(), fixed, true);
        const Json data = co_await std::move(call);
        co_return GlobalTask::fromJson(data);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

QCoro::Task<GlobalTask> GlobalTaskApi::createTask(CreateGlobalTaskRequest request)
{
    const QString fixed = QStringLiteral("创建全局任务失败");
    try {
        const Json body = request.toJson();
        auto call = api_.call("POST", tasksPath(), std::nullopt, body, fixed, true);
        const Json data = co_await std::move(call);
        // The result is read from the server's reply, so it holds the id given there, which the
        // request has no field for.
        co_return GlobalTask::fromJson(data);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

QCoro::Task<> GlobalTaskApi::deleteTask(QString taskId)
{
    const QString fixed = QStringLiteral("删除全局任务失败");
    try {
        auto call = api_.call("DELETE", taskPath(taskId), std::nullopt, Json(), fixed, false);
        co_await std::move(call);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

QCoro::Task<> GlobalTaskApi::changeTaskStatus(QString taskId, GlobalTaskStatus status)
{
    const QString fixed = QStringLiteral("更新全局任务状态失败");
    try {
        // The status travels as its wire value in an object with this one member.
        const Json body{{"status", wireJson(kGlobalTaskStatusWire, status)}};
        auto call = api_.call("PUT", taskPath(taskId) + QStringLiteral("/status"), std::nullopt, body, fixed, false);
        co_await std::move(call);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

QCoro::Task<> GlobalTaskApi::startTask(QString taskId)
{
    const QString fixed = QStringLiteral("启动任务执行失败");
    try {
        // The body is an empty object here, unlike the plain Json() passed by the reads and the
        // deletion.
        auto call = api_.call("POST", taskPath(taskId) + QStringLiteral("/start"), std::nullopt, Json::object(), fixed,
                              false);
        co_await std::move(call);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

} // namespace mofan
