#pragma once
// What the studio tests share: a loopback server as the API with a signed-in
// user, a fake app clock, the server's paths and reply builders.
#include "core/clock/fake_clock.h"
#include "records/json.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <string>

namespace mofan::test {

inline const std::string kStudiosPath = "/api/v1/ai/studio-v2/studios";
inline const std::string kAvailablePath = "/api/v1/ai/virtual-human-v2/available";

class StudioTestEnv : public ::testing::Test, protected ApiEnv {
protected:
    static constexpr char kToken[] = "studio-token";

    StudioTestEnv() { Clock::setInstance(clock_); }
    ~StudioTestEnv() override { Clock::setInstance(nullptr); }

    void SetUp() override { signIn(Json{{"uuid", "u-1"}, {"username", "作者"}, {"token", kToken}}); }

    // The message of what the task threw; "" when it did not throw.
    template <class Task>
    static QString failureOf(Task task)
    {
        try {
            runTask(std::move(task));
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    static Json studioJson(const std::string& id, const std::string& name = "写作室")
    {
        return Json{{"id", id}, {"name", name}, {"created_at", "2026-01-02T03:04:05Z"},
                    {"updated_at", "2026-01-02T03:04:05Z"}};
    }
    static Json memberJson(const std::string& id, const std::string& virtualHumanId, const std::string& status = "online")
    {
        return Json{{"id", id}, {"virtual_human_id", virtualHumanId}, {"studio_id", "s1"}, {"status", status},
                    {"joined_at", "2026-01-02T03:04:05Z"}, {"last_active_at", "2026-01-02T03:04:05Z"}};
    }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
};

} // namespace mofan::test
