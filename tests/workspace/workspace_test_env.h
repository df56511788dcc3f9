#pragma once
// What the workspace tests share: a loopback server as the API, a signed-in
// user, a support folder of their own with that user's real SQLCipher
// database, and builders of the server's view records and reply envelopes.
#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "platform/editor/model/editor_document.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"
#include "workspace/services/document_entity_dao.h"
#include "workspace/services/workspace_view_api.h"
#include "workspace/state/view_list_bloc.h"

#include <QSemaphore>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace mofan::test {

// Holds the database's thread until it goes or is opened: the disk is slow,
// and what is asked for meanwhile waits in order. A save started while it is
// held is still under way when the test looks.
class HeldDatabase {
public:
    explicit HeldDatabase(AppDatabase& database) : held_(database.run([this](SqliteConnection&) { gate_.acquire(); }))
    {
    }
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;
    ~HeldDatabase() { open(); }
    void open()
    {
        if (opened_)
            return;
        opened_ = true;
        gate_.release();
        runTask(std::move(held_));
    }

private:
    QSemaphore gate_;
    QCoro::Task<> held_;
    bool opened_ = false;
};

class WorkspaceTestEnv : public ::testing::Test {
protected:
    static constexpr char kKeySuffix[] = "0123456789abcdef0123456789ABCDEF01234567";

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        settings_->setSupportFolder(dir_.path());
        settings_->setBaseUrl(server_.baseUrl());
        registry_->registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
        const Json user{{"uuid", "u-workspace"}, {"username", "作者"}, {"token", "tok-workspace"}};
        PreferencesKeyValueStore store;
        runTask(store.write(QString::fromLatin1(kStoredUserKey), protectStoredUserText(jsonToText(user))));
        manager_ = DatabaseManager::create({dir_.path(), QByteArray(kKeySuffix), [] { return signedInUser(); }});
        database_ = runTask(manager_->openForCurrentUser());
    }

    // The server paths of views.
    static inline const std::string kPaginate = WorkspaceViewApi::kPaginatePath;
    static inline const std::string kCreate = WorkspaceViewApi::kCreatePath;
    static inline const std::string kCopy = WorkspaceViewApi::kCopyPath;
    static inline const std::string kDelete = WorkspaceViewApi::kDeletePath;
    static inline const std::string kView = WorkspaceViewApi::kViewPath;
    static inline const std::string kUpdate = WorkspaceViewApi::kUpdatePath;

    static UserWorkspace testWorkspace() { return UserWorkspace{"ws-1", "我的空间", "ws-uuid", {}, {}, true}; }

    // A view list of the test's database that has listed `views` as its
    // first page.
    std::shared_ptr<ViewListBloc> listViews(std::vector<Json> views, bool hasMore = false)
    {
        server_.replyJson("POST", kPaginate, ok(Json{{"data", Json(std::move(views))}, {"has_more", hasMore}}));
        auto bloc = ViewListBloc::create(testWorkspace(), manager_);
        // The first page's handler keeps the bloc alive until it has emitted.
        EXPECT_TRUE(pumpUntil([&] { return bloc.use_count() == 1; }));
        return bloc;
    }

    // The server's copy of each view is "服务器<id>"; it refuses ids beginning
    // with "x".
    void replyServerCopiesOfViews()
    {
        server_.handle("POST", kView, [](const RecordedRequest& request) {
            const std::string id = request.json()["view_id"].get<std::string>();
            if (id.starts_with('x'))
                return Reply::json(refused("gone"));
            return Reply::json(ok(viewJson(id, "1", documentJson("服务器" + id))));
        });
    }

    DocumentEntityDao dao() { return DocumentEntityDao(*database_); }
    std::optional<DocumentEntity> row(const QString& id) { return runTask(dao().selectDocumentRowById(id)); }
    void storeRow(const DocumentEntity& row) { runTask(dao().upsertDocumentRow(row)); }

    static Json ok(Json data) { return Json{{"code", 0}, {"data", std::move(data)}, {"msg", ""}}; }
    static Json refused(const std::string& msg) { return Json{{"code", 1}, {"data", nullptr}, {"msg", msg}}; }

    // A document of one paragraph holding `text`, in its stored JSON text.
    static std::string documentJson(const std::string& text)
    {
        Json paragraph = Json::object();
        paragraph["type"] = "paragraph";
        paragraph["data"]["delta"] = Json::array({Json{{"insert", text}}});
        Json page = Json::object();
        page["type"] = "page";
        page["children"] = Json::array({paragraph});
        return Json{{"document", page}}.dump();
    }
    // The text of each top-level block of a stored document text.
    static std::vector<std::string> blockTexts(const QString& doc)
    {
        std::vector<std::string> texts;
        const EditorDocument document = readEditorDocumentText(doc.toStdString());
        for (const auto& child : document.root().children())
            texts.push_back(child->type().toStdString() + ":" + child->plainText().toStdString());
        return texts;
    }

    // A view as the server sends it; `content` null leaves the key out.
    static Json viewJson(const std::string& id, const std::string& version = "1", Json content = nullptr)
    {
        Json view = {{"id", id},
                     {"user_workspace_id", "ws-1"},
                     {"version", version},
                     {"name", "文档 " + id},
                     {"created_at_format", "2024/05/06 10:00"},
                     {"view_type", "article"},
                     {"cover_type", 1},
                     {"status", "draft"}};
        if (!content.is_null())
            view["content"] = std::move(content);
        return view;
    }

    ScopedSettings settings_;
    ScopedRegistry registry_;
    QTemporaryDir dir_;
    TestServer server_;
    std::shared_ptr<DatabaseManager> manager_;
    std::shared_ptr<AppDatabase> database_;

private:
    static QCoro::Task<std::optional<QString>> signedInUser() { co_return QStringLiteral("u-workspace"); }
};

} // namespace mofan::test
