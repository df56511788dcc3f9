/*
 * Fetches one reply holding accounts and tasks, groups the tasks by account id and runs the
 * accounts in the reply's order, waiting for one run to end before the next starts. Standard
 * exceptions are caught at two levels: those of a run cost only that account, while those of
 * fetching or of reading the lists end the whole pass with a log line. Cookies are stripped from a
 * copy for the log; the accounts are read from the full data.
 */
#include "analytics/sync_all_data.h"

#include "analytics/runners/create_runner.h"
#include "core/api/token_api_client.h"
#include "core/logging/log.h"
#include "records/json_read.h"

#include <QHash>

#include <stdexcept>

namespace mofan {
namespace {

// The data without the accounts' cookies, for the log.
Json syncDataWithoutCookies(Json data)
{
    // On an object without "platforms", operator[] adds a null member; that touches just this
    // by-value copy, and the is_array test then skips it.
    if (Json* platforms = data.is_object() ? &data["platforms"] : nullptr; platforms && platforms->is_array()) {
        for (Json& account : *platforms) {
            if (account.is_object())
                account.erase("cookie");
        }
    }
    return data;
}

bool syncHasList(const Json& data, const char* key)
{
    const Json* member = findMember(data, key);
    return member && !member->is_null();
}

// Takes both arguments by value so that the coroutine's frame keeps the runner and its tasks alive
// while the run is suspended.
QCoro::Task<> runSyncAccount(std::shared_ptr<TaskRunner> runner, QList<AnalyticsTask> tasks)
{
    co_await runner->run(std::move(tasks));
}

} // namespace

QCoro::Task<> syncAllData(AnalyticsRunnerContext context)
{
    logDebug(QStringLiteral("syncAllData() -- 数据上报"));
    try {
        const auto client = co_await createSignedInTokenClient();
        const auto reply = co_await client.get(QStringLiteral("/api/v1/data-analytics/tasks"));
        // A failed reply may carry data as well, and is then processed like a successful one.
        const Nullable<Json> data = reply.isRight() ? reply.value().data : reply.failure().data;
        const QString printed = data.hasValue() ? jsonToText(syncDataWithoutCookies(data.value()))
                                                : QStringLiteral("null");
        logDebug(QStringLiteral("syncAllData() -- ") + printed + QStringLiteral(")}"));
        if (!data.hasValue() || !data.value().is_object())
            throw std::runtime_error("the reply carries no data");
        const Json& body = data.value();
        if (!syncHasList(body, "tasks") || !syncHasList(body, "platforms"))
            co_return;

        // Tasks for accounts 7, 9, 7 become two lists, the one under 7 holding its two tasks in
        // the reply's order.
        QHash<std::int64_t, QList<AnalyticsTask>> tasksByAccount;
        for (const Json& element : requireList(body, "tasks")) {
            if (!element.is_object())
                throw std::runtime_error("a task is not an object");
            const AnalyticsTask task = AnalyticsTask::fromJson(element);
            tasksByAccount[requireInt(element, "platformId")].append(task);
        }
        for (const Json& element : requireList(body, "platforms")) {
            // Tested before each account, so a stop set during a run takes effect here once that
            // run has returned.
            if (context.stop && context.stop->disposed)
                co_return;
            if (!element.is_object())
                throw std::runtime_error("an account is not an object");
            const AnalyticsAccount account = AnalyticsAccount::fromJson(element);
            const std::shared_ptr<TaskRunner> runner = createRunner(account, context);
            if (!runner)
                continue;
            try {
                const auto found = tasksByAccount.constFind(account.platformId);
                // Goes to the catch below, so an account without tasks is logged and the loop
                // moves on.
                if (found == tasksByAccount.constEnd())
                    throw std::runtime_error("no tasks for the account");
                const QList<AnalyticsTask> tasks = found.value();
                co_await runSyncAccount(runner, tasks);
            } catch (const std::exception& error) {
                sendDebugLogLine(QStringLiteral("syncAllData() -- 【") + account.platform + QStringLiteral("】【")
                                 + QString::number(account.platformId) + QStringLiteral("】 Error during sync: ")
                                 + QString::fromUtf8(error.what()));
            }
        }
    } catch (const std::exception& error) {
        logDebug(QStringLiteral("syncAllData() -- 数据上报失败: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace mofan
