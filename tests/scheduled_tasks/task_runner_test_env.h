/*
 * Plays the server in memory, so that a test can set up tasks and failures, drive the runner by
 * the clock and then look at both sides. The task store is changed by the test and by the request
 * handlers on another thread, so its methods take one mutex and hand out copies. The handlers keep
 * their own pointer to the store, which means that a test replacing serverTasks_ has to call
 * SetUp() again. Results can be read from the store, which shows accepted changes, or from the
 * recorded requests, which include the refused ones.
 */
#pragma once
// What the runner tests share: a fake clock at 2025-03-01 09:30 in UTC+8, and
// a loopback server that keeps today's tasks the way the real one does (the
// status calls change them), with switches for its failures.
#include "scheduled_tasks/scheduled_tasks_test_env.h"

#include "core/clock/fake_clock.h"
#include "support/scoped_time_zone.h"

#include <QDateTime>

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace mofan::test {

// Today's tasks on the server side; touched from the server's thread.
class RunnerServerTasks {
public:
    void put(Json task)
    {
        std::lock_guard lock(mutex_);
        // Copied out as a string, because the task is moved into the list below.
        const std::string id = task.at("id").get<std::string>();
        // A task with the same id is replaced and goes to the end of the list, which can change
        // the order the runner sees.
        std::erase_if(tasks_, [&](const Json& t) { return t.at("id") == id; });
        tasks_.push_back(std::move(task));
    }
    // Changes the server's side directly, without a request and regardless of refused statuses. An
    // unknown id changes nothing.
    void setStatus(const std::string& id, const std::string& status)
    {
        std::lock_guard lock(mutex_);
        for (Json& t : tasks_) {
            if (t.at("id") == id)
                t["status"] = status;
        }
    }
    std::string statusOf(const std::string& id) const
    {
        std::lock_guard lock(mutex_);
        for (const Json& t : tasks_) {
            if (t.at("id") == id)
                return t.at("status").get<std::string>();
        }
        // An unknown id gives an empty string, not a failure.
        return {};
    }
    // Status changes to this status are refused.
    void refuseStatus(const std::string& status)
    {
        // Several statuses can be refused at once; each stays refused until allowStatus() or a new
        // store.
        std::lock_guard lock(mutex_);
        refusedStatuses_.insert(status);
    }
    void allowStatus(const std::string& status)
    {
        std::lock_guard lock(mutex_);
        refusedStatuses_.erase(status);
    }
    // Removes the task unless deletes are refused; whether it was deleted.
    bool remove(const std::string& id)
    {
        std::lock_guard lock(mutex_);
        if (refuseDelete_)
            return false;
        std::erase_if(tasks_, [&](const Json& t) { return t.at("id") == id; });
        // Also true when no task had this id.
        return true;
    }
    void refuseDeletes(bool refuse)
    {
        std::lock_guard lock(mutex_);
        refuseDelete_ = refuse;
    }
    void failTodayList(bool fail)
    {
        std::lock_guard lock(mutex_);
        // The stored tasks are kept, so turning the switch off brings the same list back.
        failToday_ = fail;
    }
    // The check of one task gets no usable answer.
    void failStatusCheck(bool fail)
    {
        std::lock_guard lock(mutex_);
        failCheck_ = fail;
    }

    Json todayList() const
    {
        // The lock covers the copying; the caller then works on a list that later changes do not
        // touch.
        std::lock_guard lock(mutex_);
        return Json(tasks_);
    }
    bool todayFails() const
    {
        std::lock_guard lock(mutex_);
        return failToday_;
    }
    Json checkOf(const std::string& id) const
    {
        std::lock_guard lock(mutex_);
        // A failed check and an unknown id both give null, which the handler turns into the same
        // refusal.
        if (failCheck_)
            return nullptr;
        for (const Json& t : tasks_) {
            if (t.at("id") == id)
                return t;
        }
        return nullptr;
    }
    // Applies a status change unless refused; whether it was accepted.
    bool applyStatus(const std::string& id, const Json& body)
    {
        const std::string status = body.at("status").get<std::string>();
        {
            // The inner block releases the mutex before setStatus() locks it again; std::mutex is
            // not recursive, so holding it on would deadlock.
            std::lock_guard lock(mutex_);
            if (refusedStatuses_.contains(status))
                return false;
        }
        // Stores the status alone; the executionResult of the body can be read from the recorded
        // request.
        setStatus(id, status);
        return true;
    }

private:
    // Mutable so that the const readers can lock it too.
    mutable std::mutex mutex_;
    std::vector<Json> tasks_;
    std::set<std::string> refusedStatuses_;
    bool failToday_ = false;
    bool refuseDelete_ = false;
    bool failCheck_ = false;
};

class TaskRunnerTestEnv : public ScheduledTasksTestEnv {
protected:
    static inline const std::string kTaskPrefix = "/api/v1/ai/tasks/";

    void SetUp() override
    {
        ScheduledTasksTestEnv::SetUp();
        // A local copy for the handlers to capture by value, which keeps the store alive as long
        // as they use it and ties them to this one.
        auto tasks = serverTasks_;
        server_.handle("GET", kTodayTasksPath, [tasks](const RecordedRequest&) {
            return tasks->todayFails() ? Reply::json(refused("服务繁忙")) : Reply::json(ok(tasks->todayList()));
        });
        server_.handle("GET", kTaskPrefix + "*", [tasks](const RecordedRequest& request) {
            // What follows the prefix is taken as the id: "/api/v1/ai/tasks/t1" gives "t1".
            const Json task = tasks->checkOf(request.path.substr(kTaskPrefix.size()));
            return task.is_null() ? Reply::json(refused("任务不存在")) : Reply::json(ok(task));
        });
        // One handler serves all calls below the prefix and tells them apart by the end of the
        // path.
        server_.handle("POST", kTaskPrefix + "*", [tasks](const RecordedRequest& request) {
            const std::string rest = request.path.substr(kTaskPrefix.size());
            const std::string action = "/update-status";
            const std::string removal = "/delete";
            if (rest.ends_with(removal)) {
                const bool deleted = tasks->remove(rest.substr(0, rest.size() - removal.size()));
                return Reply::json(deleted ? ok(nullptr) : refused("删除失败"));
            }
            // Other calls are answered with success and change nothing.
            if (!rest.ends_with(action))
                return Reply::json(ok(nullptr));
            // Cuts the action off the end: "t1/update-status" has 16 characters, the action 14,
            // which leaves "t1".
            const bool accepted = tasks->applyStatus(rest.substr(0, rest.size() - action.size()), request.json());
            return Reply::json(accepted ? ok(nullptr) : refused("状态不允许"));
        });
    }

    // A task of today as the server keeps it, at hh:mm local time.
    static Json todayTask(const std::string& id, const std::string& hhmm, const std::string& status = "scheduled")
    {
        // The date is the fake clock's day; "09:00" becomes 2025-03-01T09:00:00.000+08:00, half an
        // hour before the clock starts.
        Json task = plannedTaskJson(id, "2025-03-01T" + hhmm + ":00.000+08:00", "标题" + id);
        task["status"] = status;
        return task;
    }

    // The bodies of the status calls of one task, in order.
    std::vector<Json> statusBodiesOf(const std::string& id) const
    {
        std::vector<Json> bodies;
        // Reads the recorded requests, so refused changes are listed too and clearRequests()
        // empties the result.
        for (const RecordedRequest& request : server_.requestsTo(taskPathOf(id, "/update-status")))
            bodies.push_back(request.json());
        return bodies;
    }
    static Json statusBody(const std::string& status, Json result = nullptr)
    {
        // executionResult is present even without a result, as null, because the bodies are
        // compared as whole objects.
        return Json{{"status", status}, {"executionResult", std::move(result)}};
    }

    // Declared before the clock: members are built in this order, so the zone is already set when
    // the clock is made and is restored after the clock is gone.
    ScopedTimeZone zone_{"Asia/Shanghai"};
    std::shared_ptr<FakeClock> clock_ =
        std::make_shared<FakeClock>(QDateTime::fromString(QStringLiteral("2025-03-01T09:30:00+08:00"), Qt::ISODate));
    std::shared_ptr<RunnerServerTasks> serverTasks_ = std::make_shared<RunnerServerTasks>();
};

} // namespace mofan::test
