#pragma once
// A signed-in user with object-storage settings for tests of uploads, signed
// addresses and the image cache: the app talks to the loopback server for the
// API and in place of the storage host, the server hands out credentials,
// error toasts are recorded, and the app clock is a FakeClock. Everything is
// put back when it goes.
//
//   TestServer server;
//   test::SignedInStorage storage(server);           // user "u1", bucket "bk"
//   server.replyJson("POST", "/api/v1/add-resource-check", {{"code", 0}});
//   ... ImageCacheService().uploadToCloudSpace(...) ...
//   EXPECT_EQ(storage.toasts->errors, QStringList{});
//   storage.acceptUploads();                        // or every upload succeeds
#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "core/cloud/object_storage.h"
#include "core/feedback/toast_presenter.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/recording_toast_presenter.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <memory>

namespace mofan::test {

class SignedInStorage {
public:
    static constexpr const char* kCredentialsPath = "/api/v1/aliyun-upload-token";

    explicit SignedInStorage(TestServer& server) : server_(server)
    {
        settings_->setBaseUrl(server.baseUrl());
        settings_->setSupportFolder(dir_.path());
        registry_->registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
        registry_->registerSingleton<ToastPresenter>(toasts);
        Clock::setInstance(clock);
        ObjectStorage::instance().reset();
        ObjectStorage::instance().setOriginOverride(server.baseUrl());
        storeUser(R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com"}})");
        replyCredentials(60 * 60 * 1000);
    }
    ~SignedInStorage()
    {
        ObjectStorage::instance().reset();
        Clock::setInstance(nullptr);
    }
    SignedInStorage(const SignedInStorage&) = delete;
    SignedInStorage& operator=(const SignedInStorage&) = delete;

    // Stores the user record (JSON text) as the signed-in user; "" signs out.
    void storeUser(const QString& userJson)
    {
        PreferencesKeyValueStore store;
        runTask(store.write(QString::fromLatin1(kStoredUserKey), protectStoredUserText(userJson)));
    }

    // The server's credentials from now on: valid for `validMs` from the
    // clock's current time (negative: already expired).
    void replyCredentials(qint64 validMs, const QString& securityToken = QStringLiteral("token-1"))
    {
        const QDateTime expiry = QDateTime::fromMSecsSinceEpoch(clock->nowMs() + validMs, QTimeZone::utc());
        Json credentials = Json::object();
        credentials["AccessKeyId"] = "key-id";
        credentials["AccessKeySecret"] = "secret-1";
        credentials["SecurityToken"] = jsonText(securityToken);
        credentials["Expiration"] = jsonText(expiry.toString(Qt::ISODate));
        Json data = Json::object();
        data["Credentials"] = credentials;
        server_.replyJson("GET", kCredentialsPath, {{"code", 0}, {"data", data}, {"msg", "ok"}});
    }

    std::size_t credentialRequests() const { return server_.requestCount(kCredentialsPath); }

    // The server takes every upload to the cloud space from now on: the space
    // check passes, any object under "/u1/" is stored and the file registered.
    void acceptUploads()
    {
        server_.replyJson("POST", "/api/v1/add-resource-check", {{"code", 0}, {"data", nullptr}, {"msg", "ok"}});
        server_.reply("PUT", "/u1/*", Reply::empty(200));
        server_.replyJson("POST", "/api/v1/add-resource", registeredFileReply());
    }

    // The server's answer to a file's registration in the cloud space.
    static Json registeredFileReply()
    {
        Json file = Json::object();
        file["id"] = "f-1";
        file["uuid"] = "u1";
        file["file_name"] = "c.png";
        file["file_size"] = 12;
        file["file_type"] = "image";
        file["oss_key"] = "u1/k.png";
        file["is_deleted"] = false;
        file["created_at"] = "2024-01-01T00:00:00Z";
        file["updated_at"] = "2024-01-01T00:00:00Z";
        return Json{{"code", 0}, {"data", file}, {"msg", "ok"}};
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<RecordingToastPresenter> toasts = std::make_shared<RecordingToastPresenter>();

private:
    TestServer& server_;
    ScopedSettings settings_;
    ScopedRegistry registry_;
    QTemporaryDir dir_;
};

} // namespace mofan::test
