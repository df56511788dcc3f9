/*
 * Builds the fixture that the hot-topic tests run in and the JSON they serve from it. Before a
 * test body starts, TopicsTestEnv points the settings at a temporary folder and at the server,
 * registers the store factory and the toast recorder, and stores a user. A test then puts items
 * into a source object or a collection page, and replyHotData or replyCollections wraps the result
 * in the success envelope and sets it as the server's reply. Refusals and replies for the other
 * paths are set on server_ directly.
 */
#pragma once
// What the hot-topic tests share: a loopback server as the API with a
// signed-in user, recorded toasts, a fake app clock, and builders of the
// server's hot-data and collection replies.
#include "core/clock/fake_clock.h"
#include "core/feedback/toast_presenter.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "records/json.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/recording_toast_presenter.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mofan::test {

inline const std::string kHotDataPath = "/api/v1/hot/data";
inline const std::string kCollectionsPath = "/api/v1/get-hot-collection";
inline const std::string kCreateCollectionPath = "/api/v1/create-hot-collection";
inline const std::string kDeleteCollectionPath = "/api/v1/delete-hot-collection";

// A hot item as a source lists it.
inline Json hotItemJson(const std::string& id, const std::string& title, std::int64_t hot = 100,
                        const std::string& cover = "")
{
    return Json{{"id", id}, {"title", title}, {"url", "https://news.example.com/" + id}, {"hot_value", hot},
                {"cover", cover}};
}

// `count` items "<key>-1" ... titled "<title> 1" ...
inline std::vector<Json> hotItems(const std::string& key, int count, const std::string& title = "热点")
{
    std::vector<Json> items;
    // Numbering starts at 1 and hot_value is 1000 - i, so the items already stand in falling
    // order: three of them get 999, 998 and 997. A count of zero gives an empty list.
    for (int i = 1; i <= count; ++i)
        items.push_back(hotItemJson(key + "-" + std::to_string(i), title + " " + std::to_string(i), 1000 - i));
    return items;
}

// One source's object of a hot-data reply.
inline Json hotSourceJson(const std::string& key, std::vector<Json> items, std::int64_t page = 0,
                          std::int64_t maxPage = 0, std::int64_t batch = 0)
{
    // The total is 0 even when items are given, so it cannot be used to count them; page and
    // max_page are whatever the caller passes.
    return Json{{"name", key},
                {"title", key + " 热榜"},
                {"type", "热度"},
                {"link", "https://" + key + ".example.com"},
                {"batch_value", batch},
                {"data", Json{{"items", Json(std::move(items))}, {"page", page}, {"max_page", maxPage}, {"total", 0}}}};
}

// A collection entry as the server lists it.
inline Json collectionJson(const std::string& id, const std::string& title, const std::string& platform = "weibo")
{
    // Apart from title and platform, the fields vary only through id: "7" gives the hot_item_id
    // "h-7". The user_id equals the uuid of the user that SetUp stores.
    return Json{{"id", id},           {"user_id", "u-1"},     {"hot_item_id", "h-" + id},
                {"platform", platform}, {"title", title},     {"hot_value", 10},
                {"url", "https://news.example.com/c/" + id}, {"cover", ""},
                {"remark", ""},       {"created_at", "2024-05-01T08:30:00Z"}};
}

inline Json collectionPage(std::vector<Json> items, std::int64_t maxPage)
{
    return Json{{"items", Json(std::move(items))}, {"max_page", maxPage}};
}

class TopicsTestEnv : public ::testing::Test {
protected:
    static constexpr char kToken[] = "hot-token";

    // The fake clock is installed once the members are built and taken out before they are
    // destroyed, because the destructor body runs first.
    TopicsTestEnv() : clock_(std::make_shared<FakeClock>()) { Clock::setInstance(clock_); }
    ~TopicsTestEnv() override { Clock::setInstance(nullptr); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        settings_->setSupportFolder(dir_.path());
        settings_->setBaseUrl(server_.baseUrl());
        registry_->registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
        registry_->registerSingleton<ToastPresenter>(toasts_);
        const Json user{{"uuid", "u-1"}, {"username", "作者"}, {"token", kToken}};
        // This store is separate from those the factory makes, so the user reaches the code under
        // test through the stored data and not through a shared object.
        PreferencesKeyValueStore store;
        runTask(store.write(QString::fromLatin1(kStoredUserKey), protectStoredUserText(jsonToText(user))));
    }

    static Json ok(Json data) { return Json{{"code", 0}, {"data", std::move(data)}, {"msg", ""}}; }
    static Json refused(const std::string& msg) { return Json{{"code", 1}, {"data", nullptr}, {"msg", msg}}; }

    void replyHotData(const Json& data) { server_.replyJson("GET", kHotDataPath, ok(data)); }
    void replyCollections(const Json& page) { server_.replyJson("GET", kCollectionsPath, ok(page)); }

    std::shared_ptr<FakeClock> clock_;
    std::shared_ptr<RecordingToastPresenter> toasts_ = std::make_shared<RecordingToastPresenter>();
    ScopedSettings settings_;
    ScopedRegistry registry_;
    QTemporaryDir dir_;
    TestServer server_;
};

} // namespace mofan::test
