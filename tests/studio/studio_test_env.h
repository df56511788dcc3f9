#pragma once
// What the studio tests share: a loopback server as the API with a signed-in
// user, a fake app clock, the server's paths and reply builders, and replies
// held back one by one.
#include "core/clock/fake_clock.h"
#include "records/json.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/reply_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace mofan::test {

inline const std::string kStudiosPath = "/api/v1/ai/studio-v2/studios";
inline const std::string kAvailablePath = "/api/v1/ai/virtual-human-v2/available";

// The replies to one path's requests in the order the requests arrive, each
// marked held waiting for its own gate; requests past the last get the last.
//
//   auto replies = OrderedReplies::make({{older, true}, {newer, false}});
//   server_.handle("GET", path, replies->handler());
//   ... both asked ...
//   replies->open(0);
class OrderedReplies : public std::enable_shared_from_this<OrderedReplies> {
public:
    struct Step {
        Json body;
        bool held = false;
    };

    static std::shared_ptr<OrderedReplies> make(std::vector<Step> steps)
    {
        return std::shared_ptr<OrderedReplies>(new OrderedReplies(std::move(steps)));
    }
    // Runs on the server's thread: keeps this object alive by itself.
    TestServer::Handler handler()
    {
        return [self = shared_from_this()](const RecordedRequest&) {
            const std::size_t at = std::min(self->next_++, self->steps_.size() - 1);
            if (self->steps_[at].held)
                self->gates_[at]->wait();
            return Reply::json(self->steps_[at].body);
        };
    }
    void open(std::size_t step) { gates_.at(step)->open(); }
    void openAll()
    {
        for (const auto& gate : gates_)
            gate->open();
    }

private:
    explicit OrderedReplies(std::vector<Step> steps) : steps_(std::move(steps))
    {
        for (std::size_t i = 0; i < steps_.size(); ++i)
            gates_.push_back(std::make_shared<ReplyGate>());
    }

    const std::vector<Step> steps_;
    std::vector<std::shared_ptr<ReplyGate>> gates_;
    std::atomic<std::size_t> next_ = 0;
};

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
