#pragma once
// What the virtual-human tests share: a loopback server as the API, a
// support folder of their own with a signed-in user, the registry's
// key-value store, a fake clock, and builders of the server's records and
// reply envelopes.
#include "virtual_humans/state/memory_documents_bloc.h"
#include "virtual_humans/views/memory_screen_parts.h"

#include "core/clock/fake_clock.h"
#include "core/cloud/image_cache_service.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "platform/files/file_picker_service.h"
#include "records/json.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mofan::test {

// The server paths, as the protocol writes them.
inline const std::string kVirtualHumansPath = "/api/v1/ai/virtual-humans";
inline const std::string kDeleteVirtualHumanPath = "/api/v1/ai/delete-simple-virtual-human";
inline const std::string kMemoryDocumentsPath = "/api/v1/ai/memory/documents";
inline const std::string kMemorySegmentsPath = "/api/v1/ai/memory/document/segments";
inline const std::string kDomainsPath = "/api/v1/ai/get-all-creation-domains";
inline const std::string kDeleteMemoryDocumentPath = "/api/v1/ai/memory/delete-document";

class VirtualHumansTestEnv : public ::testing::Test {
protected:
    static constexpr char kToken[] = "vh-token";

    VirtualHumansTestEnv() : clock_(std::make_shared<FakeClock>()) { Clock::setInstance(clock_); }
    ~VirtualHumansTestEnv() override { Clock::setInstance(nullptr); }

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        settings_->setSupportFolder(dir_.path());
        settings_->setBaseUrl(server_.baseUrl());
        registry_->registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
        signIn();
    }

    void signIn()
    {
        const Json user{{"uuid", "u-1"}, {"username", "作者"}, {"token", kToken}};
        PreferencesKeyValueStore store;
        runTask(store.write(QString::fromLatin1(kStoredUserKey), protectStoredUserText(jsonToText(user))));
    }
    void signOut()
    {
        PreferencesKeyValueStore store;
        runTask(store.remove(QString::fromLatin1(kStoredUserKey)));
    }

    // What the memory sections of these tests are made with: blocs that start
    // loading at once, the cloud storage and a file dialog nobody answers.
    static MemoryScreenParts memoryParts()
    {
        MemoryScreenParts parts;
        parts.documents = createMemoryDocumentsBloc;
        parts.storage = std::make_shared<ImageCacheService>();
        parts.filePicker = std::make_shared<FilePickerService>();
        return parts;
    }

    static Json ok(Json data) { return Json{{"code", 0}, {"data", std::move(data)}, {"msg", ""}}; }
    static Json refused(const std::string& msg) { return Json{{"code", 1}, {"data", nullptr}, {"msg", msg}}; }

    // A persona as the server lists it.
    static Json persona(const std::string& id, const std::string& name, const std::string& owner = "u-1")
    {
        return Json{{"id", id},
                    {"owner_id", owner},
                    {"width", 120},
                    {"height", 120},
                    {"name", name},
                    {"title", name + "的领域"},
                    {"hint_text", "你好，我是" + name},
                    {"animation", "assets/images/lottie/ai_virtual_exclusive_engineer.json"},
                    {"dialogue", "简介"},
                    {"personality", "风格"},
                    {"sex", "女"},
                    {"age", 28}};
    }
    static Json personaList(const std::vector<Json>& personas) { return ok(Json(personas)); }

    std::shared_ptr<FakeClock> clock_;
    ScopedSettings settings_;
    ScopedRegistry registry_;
    QTemporaryDir dir_;
    TestServer server_;
};

} // namespace mofan::test
