#pragma once
// What the notification tests share: a loopback server as the API with a
// signed-in user, a fake clock, the server's paths and builders of its
// notifications and reply envelopes.
#include "core/clock/fake_clock.h"
#include "core/user/current_user.h"
#include "records/json.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <initializer_list>

namespace mofan::test {

inline const std::string kListPath = "/api/v1/notifications";
inline const std::string kMarkReadPath = "/api/v1/notifications/mark-read";
inline const std::string kDeletePath = "/api/v1/notifications/delete";
inline const std::string kMarkAllReadPath = "/api/v1/notifications/mark-all-as-read";
inline const std::string kUnreadCountPath = "/api/v1/notifications/unread-count";

class NotificationsTestEnv : public ::testing::Test, protected ApiEnv {
protected:
    static constexpr char kToken[] = "note-token";

    NotificationsTestEnv() { Clock::setInstance(clock_); }
    ~NotificationsTestEnv() override { Clock::setInstance(nullptr); }

    void SetUp() override { signIn(kToken); }

    void signIn(const std::string& token)
    {
        const Json user{{"uuid", "u-1"}, {"username", "作者"}, {"token", token}};
        PreferencesKeyValueStore store;
        runTask(store.write(QString::fromLatin1(kStoredUserKey), protectStoredUserText(jsonToText(user))));
    }

    static Json refused(const std::string& msg) { return Json{{"code", 1}, {"data", nullptr}, {"msg", msg}}; }

    // A notification as the server lists it, made `ageMs` before the clock's now.
    Json notification(const std::string& id, bool isRead, const std::string& title = "任务完成",
                      qint64 ageMs = 60 * 60 * 1000) const
    {
        const QDateTime created = clock_->now().addMSecs(-ageMs);
        return Json{{"id", id},
                    {"user_id", "u-1"},
                    {"type", "task_completed"},
                    {"priority", "normal"},
                    {"title", title},
                    {"content", "内容 " + id},
                    {"is_read", isRead},
                    {"created_at", jsonText(created.toString(Qt::ISODate))},
                    {"updated_at", jsonText(created.toString(Qt::ISODate))}};
    }
    // One page as the server sends it. (An initializer list: a braced single
    // notification would otherwise convert itself into a vector.)
    static Json page(std::initializer_list<Json> items, int total, int unread, int currentPage = 1,
                     bool hasMore = false)
    {
        Json list = Json::array();
        for (const Json& item : items)
            list.push_back(item);
        return ok(Json{{"notifications", list},
                       {"total_count", total},
                       {"unread_count", unread},
                       {"current_page", currentPage},
                       {"page_size", 20},
                       {"has_more", hasMore}});
    }
    static Json batch(int success) { return ok(Json{{"success_count", success}, {"failure_count", 0}}); }
    static Json summary(int unread, bool hasNew)
    {
        return ok(Json{{"total_unread", unread}, {"studio_unread", 0}, {"high_priority_unread", 0}, {"has_new", hasNew}});
    }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
};

} // namespace mofan::test
