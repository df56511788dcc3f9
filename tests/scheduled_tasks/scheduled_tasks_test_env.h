#pragma once
// What the planned-task tests share: the loopback server as the API with a
// signed-in user, and builders of the server's task maps.
#include "records/json.h"
#include "records/json_read.h"
#include "support/api_env.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace mofan::test {

inline const std::string kTodayTasksPath = "/api/v1/ai/today-tasks";
inline const std::string kMonthTasksPath = "/api/v1/ai/tasks";
inline const std::string kCreateTaskPath = "/api/v1/ai/tasks/create";

inline std::string taskPathOf(const std::string& id, const std::string& action = "")
{
    return "/api/v1/ai/tasks/" + id + action;
}

// A task map as the server sends it.
inline Json plannedTaskJson(const std::string& id, const std::string& scheduledTime = "2025-03-01T09:30:00.000+08:00",
                            const std::string& title = "计划标题")
{
    return Json{{"id", id}, {"title", title}, {"scheduledTime", scheduledTime}, {"status", "scheduled"}};
}

class ScheduledTasksTestEnv : public ::testing::Test, protected ApiEnv {
protected:
    static constexpr char kToken[] = "plan-token";
    static constexpr char kAppVersion[] = "3.2.1";

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        settings_->setAppVersion(QString::fromLatin1(kAppVersion));
        signIn(Json{{"uuid", "u-1"}, {"username", "作者"}, {"token", kToken}});
    }

    void signOut() { signIn(Json{{"uuid", "u-1"}, {"username", "作者"}, {"token", nullptr}}); }

    // The month lists the server answers by "month"; other months are empty.
    void replyMonths(std::map<std::string, Json> months)
    {
        server_.handle("GET", kMonthTasksPath, [months = std::move(months)](const RecordedRequest& request) {
            const auto it = months.find(request.param("month"));
            return Reply::json(ok(it == months.end() ? Json::array() : it->second));
        });
    }
};

} // namespace mofan::test
