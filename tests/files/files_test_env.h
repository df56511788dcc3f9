#pragma once
// What the files tests share: a signed-in user whose API and storage host is
// the loopback server (with a FakeClock and recorded error toasts), and
// builders of the server's resource records and list replies.
#include "records/json_read.h"
#include "support/async.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <future>

#include <string>
#include <vector>

namespace mofan::test {

// Holds server replies back: a handler waits at the gate until the test opens
// it. It opens by itself when it goes, so no handler is left waiting when a
// test ends early.
class ReplyGate {
public:
    ReplyGate() : waiter_(promise_.get_future().share()) {}
    ~ReplyGate() { open(); }
    ReplyGate(const ReplyGate&) = delete;
    ReplyGate& operator=(const ReplyGate&) = delete;

    void open()
    {
        if (!opened_) {
            opened_ = true;
            promise_.set_value();
        }
    }
    // What a handler copies and waits on.
    std::shared_future<void> waiter() const { return waiter_; }

private:
    std::promise<void> promise_;
    std::shared_future<void> waiter_;
    bool opened_ = false;
};

class FilesTestEnv {
protected:
    static constexpr const char* kList = "/api/v1/get-resource";
    static constexpr const char* kDelete = "/api/v1/delete-resource";
    static constexpr const char* kGetUser = "/api/v1/get-user";

    static Json ok(Json data) { return Json{{"code", 0}, {"data", std::move(data)}, {"msg", ""}}; }
    static Json refused() { return Json{{"code", 1}, {"data", nullptr}, {"msg", "不行"}}; }

    // A resource as the server lists it; "image" files get a picture address.
    static Json resourceJson(const std::string& id, const std::string& type = "image",
                             const std::string& name = "", std::int64_t size = 1024)
    {
        return Json{{"id", id},
                    {"uuid", "uuid-" + id},
                    {"file_name", name.empty() ? "file-" + id + (type == "image" ? ".png" : ".pdf") : name},
                    {"file_size", size},
                    {"file_type", type},
                    {"oss_key", "/files/" + id},
                    {"is_deleted", false},
                    {"created_at", "2024-05-01T08:00:00Z"},
                    {"updated_at", "2024-05-01T08:00:00Z"}};
    }
    // A list reply of resources with the given ids.
    static Json page(const std::vector<std::string>& ids, bool hasMore, const std::string& type = "image")
    {
        Json data = Json::array();
        for (const auto& id : ids)
            data.push_back(resourceJson(id, type));
        return ok(Json{{"data", data}, {"has_more", hasMore}});
    }
    void replyProfile(std::int64_t total, std::int64_t used)
    {
        server_.replyJson("GET", kGetUser,
                          ok(Json{{"uuid", "u1"}, {"token", "tok-1"}, {"total_capacity", total},
                                  {"used_capacity", used}}));
    }

    TestServer server_;
    SignedInStorage storage_{server_};
};

} // namespace mofan::test
