#pragma once
// What the tests of the composed publish page share: the loopback server as
// the API, the user's real SQLCipher file in the test's folder, the app clock
// faked, and launches of the application's shell, notification, workspace
// and publishing parts (the document service and the view list as they
// register them) with the root view, its main frame, the publish page on
// "/creationII" and the article sync every 5 s of the fake clock.
#include "core/api/auth_bloc.h"
#include "core/config/asset_path.h"
#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/launch/launch_context.h"
#include "core/launch/launch_options.h"
#include "core/storage/preferences_key_value_store.h"
#include "kit/i18n/localization.h"
#include "notifications/register_notifications.h"
#include "platform/editor/model/editor_document.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "publishing/register_publishing.h"
#include "publishing/views/creation_document_area.h"
#include "publishing/views/publish_page.h"
#include "publishing/views/publish_work_area.h"
#include "publishing/views/works_panel.h"
#include "shell/composition/app_composition.h"
#include "shell/main_frame/main_frame.h"
#include "shell/register_shell.h"
#include "shell/root/root_view.h"
#include "shell/router/app_routes.h"
#include "shell/router/route_history.h"
#include "shell/router/router_view.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "workspace/models/chosen_workspace.h"
#include "workspace/register_workspace.h"
#include "workspace/services/article_sync_task.h"
#include "workspace/services/document_entity_dao.h"
#include "workspace/services/document_service.h"
#include "workspace/state/view_list_bloc.h"
#include "workspace/views/new_document_buttons.h"
#include "workspace/views/view_list_item.h"
#include "workspace/views/view_list_panel.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace mofan::test {

inline const std::string kPaginate = "/api/v1/user-workspace-views-paginate";
inline const std::string kCreate = "/api/v1/create-workspace-view";
inline const std::string kView = "/api/v1/user-workspace-view";
inline const std::string kUpdate = "/api/v1/update-workspace-view";

inline Json serverView(const std::string& id, const std::string& version, const std::string& name = "未命名文章")
{
    return Json{{"id", id},       {"user_workspace_id", "1"}, {"version", version},
                {"name", name},   {"created_at_format", "2024/05/06 10:00"}, {"view_type", "article"},
                {"cover_type", 1}, {"status", "draft"}};
}

class PublishFlowEnv : public WithFakeClock, protected ApiEnv {
protected:
    void SetUp() override
    {
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        signIn(Json{{"uuid", "u-1"}, {"username", "作者"}, {"token", "tok-publish"}});
        manager_ = openDataFolder();
        server_.replyJson("POST", kUpdate, ok(nullptr));
        server_.replyJson("GET", "/api/v1/notifications",
                          ok(Json{{"notifications", Json::array()}, {"total_count", 0}, {"unread_count", 0}}));
        server_.replyJson("GET", "/api/v1/notifications/unread-count", ok(Json{{"total_unread", 0}}));
    }
    void TearDown() override
    {
        root_.reset();
        processPendingEvents();
        if (sync_)
            runTask(sync_->dispose());
    }

    // A database manager of its own over the test's data folder, as a new
    // launch of the app has.
    std::shared_ptr<DatabaseManager> openDataFolder()
    {
        return DatabaseManager::create({dir_.path(), QByteArray("0123456789abcdef0123456789abcdef01234567"),
                                        []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("u-1"); }});
    }

    void replyProfile(Json workspaces)
    {
        server_.replyJson("GET", "/api/v1/get-user",
                          ok(Json{{"uuid", "u-1"}, {"username", "作者"}, {"user_workspaces", std::move(workspaces)}}));
    }

    // What the core registers, for this test: its own database manager (the
    // one of the current launch), the user and the expired-login signal.
    void registerTestCore()
    {
        registry_->registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
        registry_->registerFactory<UserRepository>([] { return std::make_shared<UserRepository>(); });
        registry_->registerSingleton<AuthBloc>(std::make_shared<AuthBloc>());
        registry_->registerFactory<DatabaseManager>([this] { return manager_; });
    }

    // One launch on the reset registry: the parts composed anew, the root view
    // with the main frame, the publish page on "/creationII" and the article
    // sync every 5 s of the fake clock.
    MainFrame* launch()
    {
        runTask(registry_->reset());
        registerTestCore();
        LaunchComposition::Options composition;
        composition.clock = clock.get();
        app_ = std::make_unique<AppComposition>(*registry_, Environment::unitTest, std::make_shared<LaunchOptions>(),
                                                composition);
        registerShell(*app_);
        registerNotifications(*app_);
        registerWorkspace(*app_);
        registerPublishing(*app_);
        app_->setPage(routes::my, [](const PageContext&) -> QWidget* { return new QLabel("my"); });
        // Counts the view lists the frames make, where the workspace provides one.
        app_->addFrameHolders([this](const FrameContext& at, const Ref<UserInfo>& profile) {
            const auto workspace = viewListWorkspace(*profile);
            if (!workspace || !at.frame.holders().provides<ViewListBloc>())
                return;
            at.frame.holders().provide<ViewListBloc>([this, workspace = *workspace] {
                ++viewListsMade_;
                return registry_->get<ViewListBloc>(workspace);
            });
        });
        RootViewOptions options = shellRootViewOptions(
            std::make_shared<const ShellContributions>(app_->contributions()), *registry_, *clock);
        options.localization = &Localization::instance();
        options.profileAvailable = {};
        root_.reset(runTask(RootView::create(options)));
        root_->resize(1280, 800);
        test::showActive(root_.get());
        RouteHistory::instance().pushRoute(routes::my);
        processPendingEvents();
        if (!sync_) {
            sync_ = std::make_shared<ArticleSyncTask>(*clock);
            LaunchContext context{&*registry_};
            runTask(sync_->run(context));
        }
        auto* frame = qobject_cast<MainFrame*>(root_->routerView()->shellFrame());
        if (!frame || !pumpUntil([frame] { return !frame->isLoading(); }))
            return nullptr;
        return frame;
    }

    PublishPage* page() const { return root_->findChild<PublishPage*>(); }
    CreationDocumentArea* area() const
    {
        PublishPage* p = page();
        auto* work = p ? qobject_cast<PublishWorkArea*>(p->documentArea()) : nullptr;
        return work ? work->articleArea() : nullptr;
    }
    bool editorOpenOn(const QString& id) const
    {
        CreationDocumentArea* a = area();
        return a && a->viewId() == id && a->editor();
    }
    QString cards() const
    {
        QStringList ids;
        auto* panel = qobject_cast<WorksPanel*>(page()->worksPanel());
        for (ViewListItem* card : panel->list()->cards())
            ids << card->view().id + (card->view().isSelected.valueOr(false) ? QStringLiteral("*") : QString());
        return ids.join(' ');
    }
    QString shownText() const
    {
        QStringList texts;
        for (const auto& child : area()->editorState()->document().root().children())
            texts << child->plainText();
        return texts.join('|');
    }

    std::unique_ptr<AppComposition> app_;
    std::unique_ptr<RootView> root_;
    std::shared_ptr<DatabaseManager> manager_;
    std::shared_ptr<ArticleSyncTask> sync_;
    int viewListsMade_ = 0;
};

} // namespace mofan::test
