/*
 * Builds a working app around one output view and gives tests ways to read back what an action
 * did. SetUp goes from the bottom up: stored user, database, a stubbed list page, the view list
 * that loads it, appearance, window, and last the host wired to them. Actions then run through
 * host_, and the helpers look at their traces in the list's state, the database, the preferences
 * file, the window's child widgets and the route history. TearDown closes both blocs while the
 * server and the database still exist.
 */
#pragma once
// What the tests of the output actions share: the loopback server as the API
// and the storage host, a signed-in user "u1" with a storage domain, the app
// clock a FakeClock, the user's real document table behind the frame's view
// list, stored appearance settings, the instant creation page's history
// holder, and a shown window holding the output view with its action host.
#include "instant_creation/actions/views/output_action_host.h"

#include "core/cloud/image_cache_service.h"
#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/storage/preferences_key_value_store.h"
#include "instant_creation/engine/state/ai_agent_bloc.h"
#include "kit/feedback/loading_dialog.h"
#include "kit/feedback/toast.h"
#include "kit/i18n/localization.h"
#include "kit/theme/built_in_theme.h"
#include "platform/editor/model/editor_document.h"
#include "records/json_parse.h"
#include "records/json_read.h"
#include "shell/appearance/appearance_settings_cubit.h"
#include "shell/router/route_history.h"
#include "support/async.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"
#include "workspace/services/document_entity_dao.h"
#include "workspace/services/workspace_view_api.h"
#include "workspace/state/view_list_bloc.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace mofan::test {

class OutputActionsEnv : public ::testing::Test {
protected:
    static constexpr char kOutputActionsKeySuffix[] = "0123456789abcdef0123456789ABCDEF01234567";
    static constexpr char kOutputActionsUser[] =
        R"({"uuid":"u1","token":"tok-1","configs":{"aliyun_bucket":"bk","aliyun_endpoint":"oss-test.example.com","aliyun_domain":"https://d"}})";
    static inline const std::string kCreateViewPath = WorkspaceViewApi::kCreatePath;
    static inline const std::string kPaginatePath = WorkspaceViewApi::kPaginatePath;
    static inline const std::string kDetailPath = RagCreationHistoryApi::kDetailPath.toStdString();

    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        storage_.storeUser(QString::fromUtf8(kOutputActionsUser));
        // The callback answers with "u1", the same id as the uuid of the user stored above.
        manager_ = DatabaseManager::create(
            {dir_.path(), QByteArray(kOutputActionsKeySuffix), [] { return outputActionsUserId(); }});
        database_ = runTask(manager_->openForCurrentUser());

        // The frame's list shows one older article.
        server_.replyJson("POST", kPaginatePath,
                          ok(Json{{"data", Json::array({serverView("7", "旧文章")})}, {"has_more", false}}));
        viewList_ = ViewListBloc::create(UserWorkspace{"ws-1", "我的空间", "ws-uuid", {}, {}, true}, manager_);
        settleViewList();

        appearanceStore_ = std::make_shared<PreferencesKeyValueStore>(dir_.filePath("prefs.json"));
        appearance_ = AppearanceSettingsCubit::create(BuiltInTheme::defaultTheme(), AppearanceSettings{},
                                                      appearanceStore_, localization_);
        // Starts in grid view so that a test can see an action switch it off.
        appearance_->setGridView(true);
        agentBloc_ = std::make_shared<AIAgentBloc>();

        window_.resize(900, 700);
        auto* layout = new QVBoxLayout(&window_);
        view_ = new QWidget(&window_);
        layout->addWidget(view_);
        window_.show();

        host_ = std::make_shared<OutputActionHost>();
        host_->context = view_;
        host_->callRecord.id = QStringLiteral("rec-1");
        host_->callRecord.theme = QStringLiteral("春天的主题");
        // The callbacks just count, so a test can tell how often the host asked for a rebuild or
        // an exit.
        host_->changed = [this] { ++rebuilds_; };
        host_->onExit = [this] { ++exits_; };
        // The host gets a weak pointer because settleViewList() waits for a use count of 1. A
        // strong copy in this callback would keep the count at 2 and the wait would never succeed.
        std::weak_ptr<ViewListBloc> list = viewList_;
        host_->services.newArticle.viewList = [list] { return list.lock(); };
        host_->services.newArticle.appearance = appearance_;
        host_->services.agentBloc = agentBloc_;
        host_->services.imageCache = std::make_shared<ImageCacheService>(dir_.filePath("cache"));
        // Forgets the requests made by the set-up itself, so that tests count from zero.
        server_.clearRequests();
    }

    void TearDown() override
    {
        agentBloc_->close();
        viewList_->close();
    }

    // The server's envelope: code 0 with the data for success. refused() is its counterpart, with
    // code 1, null data and the message.
    static Json ok(Json data) { return Json{{"code", 0}, {"data", std::move(data)}, {"msg", ""}}; }
    static Json refused(const std::string& msg) { return Json{{"code", 1}, {"data", nullptr}, {"msg", msg}}; }

    static Json serverView(const std::string& id, const std::string& name, Json content = nullptr)
    {
        Json view = {{"id", id},
                     {"user_workspace_id", "ws-1"},
                     {"version", "1"},
                     {"name", name},
                     {"created_at_format", "2024/05/06 10:00"},
                     {"view_type", "article"},
                     {"cover_type", 1},
                     {"status", "draft"}};
        // Without content the key is left out altogether instead of being sent as null.
        if (!content.is_null())
            view["content"] = std::move(content);
        return view;
    }

    // A running handler holds the bloc: back to its one owner, every handler
    // has finished.
    void settleViewList()
    {
        // The count alone would not do, since it can also be 1 while the list is still empty. A
        // test that keeps its own shared_ptr to the list makes this time out.
        ASSERT_TRUE(pumpUntil([&] { return viewList_.use_count() == 1 && !viewList_->state().views.isEmpty(); }));
    }

    // The listed ids in order, the selected one marked "*".
    QString listing() const
    {
        QStringList ids;
        // A view whose isSelected has no value counts as not selected. With a new selected view
        // "99" ahead of the older "7" the result is "99* 7".
        for (const ViewEntity& view : viewList_->state().views)
            ids << view.id + (view.isSelected.valueOr(false) ? QStringLiteral("*") : QString());
        return ids.join(' ');
    }

    std::optional<DocumentEntity> documentRow(const QString& id)
    {
        // Asks the table directly and not the view list, so it shows what was really written to
        // the database.
        DocumentEntityDao dao(*database_);
        return runTask(dao.selectDocumentRowById(id));
    }

    // The appearance settings as stored.
    Json storedAppearance()
    {
        const auto read = runTask(appearanceStore_->read(QStringLiteral("settings.appearance")));
        // A failed read gives a null Json, so comparing it with expected settings fails without a
        // throw.
        return read.isRight() ? parseJsonText(read.value().toUtf8()) : Json();
    }

    // Searches all descendants of window_, so a toast placed under another top-level widget is not
    // seen. toastTypes() makes the same walk, which lets the two lists be matched by position.
    QStringList toastTexts() const
    {
        QStringList texts;
        for (Toast* toast : window_.findChildren<Toast*>())
            texts << toast->message();
        return texts;
    }
    QList<ToastType> toastTypes() const
    {
        QList<ToastType> types;
        for (Toast* toast : window_.findChildren<Toast*>())
            types << toast->type();
        return types;
    }
    bool loadingDialogOpen() const
    {
        // A dialog that still exists but is hidden does not count as open.
        for (LoadingDialog* dialog : window_.findChildren<LoadingDialog*>())
            if (dialog->isVisible())
                return true;
        return false;
    }
    QString currentRoute() const
    {
        // The history is one instance for the whole process, so entries may remain from an earlier
        // test. A test that checks the route should push its own starting one first.
        const auto& entries = RouteHistory::instance().backEntries();
        return entries.empty() ? QString() : entries.back().path;
    }

    TestServer server_;
    // Built from server_, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    SignedInStorage storage_{server_};
    QTemporaryDir dir_;
    std::shared_ptr<DatabaseManager> manager_;
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<ViewListBloc> viewList_;
    Localization localization_;
    std::shared_ptr<PreferencesKeyValueStore> appearanceStore_;
    std::shared_ptr<AppearanceSettingsCubit> appearance_;
    std::shared_ptr<AIAgentBloc> agentBloc_;
    QWidget window_;
    QWidget* view_ = nullptr;
    std::shared_ptr<OutputActionHost> host_;
    int rebuilds_ = 0;
    int exits_ = 0;

private:
    // Static and without parameters, so the coroutine holds no reference to the fixture while it
    // is suspended.
    static QCoro::Task<std::optional<QString>> outputActionsUserId() { co_return QStringLiteral("u1"); }
};

} // namespace mofan::test
