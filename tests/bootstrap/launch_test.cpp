// Whole launcher runs of the application's plan in the unit-test environment:
// the task list, the registry contents and what two runs in a row leave
// running (on a fake clock, against the loopback server).
#include "accounts/browser_identity.h"
#include "accounts/fetch_browser_info_task.h"
#include "bootstrap/app_launch_env.h"
#include "bootstrap/app_launch_plan.h"
#include "core/account/insufficient_points_presenter.h"
#include "core/account/user_repository.h"
#include "core/api/auth_bloc.h"
#include "core/clock/fake_clock.h"
#include "core/config/asset_path.h"
#include "core/config/environment_file.h"
#include "core/database/app_database.h"
#include "core/database/database_manager.h"
#include "core/launch/app_launcher.h"
#include "core/launch/launch_app.h"
#include "core/launch/launch_options.h"
#include "core/launch/launch_task.h"
#include "core/launch/test_data_path_config.h"
#include "core/logging/log.h"
#include "core/register_core.h"
#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "files/views/cloud_image_library_picker.h"
#include "kit/i18n/localization.h"
#include "scheduled_tasks/task_runner_service.h"
#include "settings/state/notification_settings_cubit.h"
#include "settings/state/settings_dialog_bloc.h"
#include "settings/state/settings_user_bloc.h"
#include "shell/composition/app_composition.h"
#include "shell/register_shell.h"
#include "shell/root/root_view.h"
#include "shell/window/main_window.h"
#include "support/async.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"
#include "topics/state/index_bloc.h"
#include "virtual_humans/state/memory_documents_bloc.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"
#include "workspace/services/article_sync_task.h"
#include "workspace/services/document_entity_dao.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::useAppLaunchPlan;
using mofan::test::useServerAsTheApi;
using mofan::test::pumpUntil;
using mofan::test::runTask;
using mofan::test::TestServer;
using mofan::test::UdpLogListener;

namespace {

// The script it is asked to run is ignored and the same navigator record comes back each time. Its
// user agent ends at "like Gecko)" with no Safari part, so the suffix the first test looks for has
// to be added after this answer is read.
QCoro::Task<Json> answerAsNavigator(QString)
{
    co_return Json(R"js({"userAgent":"Mozilla/5.0 AppleWebKit/605.1.15 (KHTML, like Gecko)","platform":"Win32"})js");
}

// Setting up only installs the plan; each test calls launchApp() itself, once or twice, on the
// same registry, clock and server. Members are destroyed in reverse order, so registry_ goes first
// and must stay declared last: tasks it still holds may use the clock or the server.
class AppLaunchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useServerAsTheApi(settings_, dir_.path(), server_.baseUrl());
        // The plan's callback captures the address of the member, not its value, so every run
        // overwrites composition_ with its own composition. The pointer does not own anything and
        // after a second launch refers to the second run only.
        AppComposition** composed = &composition_;
        useAppLaunchPlan(clock_, &answerAsNavigator, [composed](AppComposition& app) { *composed = &app; });
    }
    // Runs before the members are destroyed, so the window goes while the registry, clock and
    // server still exist. With no window made, instance() gives null and the delete does nothing.
    void TearDown() override { delete MainWindow::instance(); }

    QStringList taskNames() const
    {
        // The launcher is looked up anew on each call, so after a relaunch these are the names of
        // the latest run, in the order of its task list.
        QStringList names;
        for (const auto& task : registry_->get<AppLauncher>()->tasks())
            names << task->name();
        return names;
    }

    // The current run's task of type T.
    template <typename T>
    std::shared_ptr<T> runningTask() const
    {
        // The first task whose dynamic type fits wins, and null means the run has none. The caller
        // shares ownership, so keeping the result keeps that task alive beyond its run.
        for (const auto& task : registry_->get<AppLauncher>()->tasks())
            if (auto found = std::dynamic_pointer_cast<T>(task))
                return found;
        return nullptr;
    }

    mofan::test::ScopedSettings settings_;
    QTemporaryDir dir_;
    TestServer server_;
    FakeClock clock_;
    // The last run's composition (the plan keeps it until the next run).
    AppComposition* composition_ = nullptr;
    // Emptied before the clock and the server its tasks use are gone.
    mofan::test::ScopedRegistry registry_;
};

} // namespace

TEST_F(AppLaunchTest, UnitTestRunHasTheEightTasksAndTheRegistryIsRebuiltPerRun)
{
    runTask(launchApp());
    EXPECT_EQ(taskNames(), (QStringList{"LocalizationTask", "WindowTask", "DataDirectoryTask", "ArticleSyncTask",
                                        "FetchBrowserInfoTask", "UpdateFeedTask", "AnalyticsSyncTask",
                                        "TaskRunnerStartTask"}));
    auto& registry = *registry_;
    // This reference, like those to the database, the runner and the notification settings below,
    // is held across the relaunch. While it is held no new object can take the old address, so a
    // differing pointer later proves a new object.
    const auto auth = registry.get<AuthBloc>();
    EXPECT_EQ(registry.get<AuthBloc>(), auth);
    // Both results exist while they are compared, so different addresses mean two objects: the
    // store is made for each lookup, unlike the AuthBloc above.
    EXPECT_NE(registry.get<KeyValueStore>(), registry.get<KeyValueStore>());
    EXPECT_NE(dynamic_cast<TestDataPathConfig*>(registry.get<DataPathConfig>().get()), nullptr);
    const auto database = registry.get<DatabaseManager>();
    EXPECT_TRUE(registry.isReady<TaskRunnerService>()) << "made by its launch task";
    const auto runner = registry.get<TaskRunnerService>();
    const auto notifications = registry.get<NotificationSettingsCubit>();
    EXPECT_EQ(registry.get<NotificationSettingsCubit>(), notifications);
    EXPECT_TRUE(BrowserIdentity::userAgent().endsWith(QStringLiteral(" Safari/605.1.15")));

    // Closing the first run's bloc before relaunching gives the isClosed() check below its
    // meaning: a second run that picked up the old bloc would show it as closed.
    runTask(auth->close());
    runTask(launchApp());
    EXPECT_NE(registry.get<AuthBloc>(), auth);
    EXPECT_TRUE(registry.get<AuthBloc>()->state().authorize);
    EXPECT_FALSE(registry.get<AuthBloc>()->isClosed());
    EXPECT_EQ(registry.get<DatabaseManager>(), database) << "outlives the relaunch";
    // The test still holds a reference here, so the runner was disposed by the relaunch itself and
    // not merely by its last owner letting go.
    EXPECT_TRUE(runner->isDisposed());
    EXPECT_NE(registry.get<TaskRunnerService>(), runner);
    EXPECT_NE(registry.get<NotificationSettingsCubit>(), notifications) << "each run reads the flag anew";
}

TEST_F(AppLaunchTest, EachScreenGetsVirtualHumanBlocsOfItsOwnThatLoadAtOnce)
{
    runTask(launchApp());
    auto& registry = *registry_;
    // Nobody is signed in here, so each first load ends at once saying so.
    const Nullable<QString> noUser(QStringLiteral("Exception: 用户未登录"));
    const auto list = registry.get<VirtualHumanListBloc>();
    EXPECT_NE(registry.get<VirtualHumanListBloc>(), list);
    // The lookup alone starts the load; no event is sent to the bloc. The error arrives
    // asynchronously, so the loop has to be pumped before the message can be compared.
    ASSERT_TRUE(pumpUntil([&] { return list->state().hasError; }));
    EXPECT_EQ(list->state().errorMessage, noUser);
    // The id is passed as a lookup argument and reaches the bloc that is made, which the next
    // check confirms.
    const auto memory = registry.get<MemoryDocumentsBloc>(QStringLiteral("vh-7"));
    EXPECT_EQ(memory->virtualHumanId(), "vh-7");
    ASSERT_TRUE(pumpUntil([&] { return memory->state().hasError; }));
    EXPECT_EQ(memory->state().errorMessage, noUser);
    runTask(list->close());
    runTask(memory->close());
}

TEST_F(AppLaunchTest, TheSettingsBlocsAreNewForEachLookupAndStartWithTheGivenUser)
{
    runTask(launchApp());
    auto& registry = *registry_;
    UserInfo info;
    info.username = QStringLiteral("Li");
    const auto user = makeRef<UserInfo>(info);
    const auto dialog = registry.get<SettingsDialogBloc>(user);
    EXPECT_NE(registry.get<SettingsDialogBloc>(user), dialog);
    EXPECT_EQ(dialog->state().userProfile, user);
    EXPECT_EQ(dialog->state().page, SettingsPage::appearance);
    const auto page = registry.get<SettingsUserBloc>(user);
    EXPECT_NE(registry.get<SettingsUserBloc>(user), page);
    EXPECT_EQ(page->state().userProfile, user);
    // Checks the registration only; no presenter is made here.
    EXPECT_TRUE(registry.isRegistered<InsufficientPointsPresenter>());
}

TEST_F(AppLaunchTest, TheRootViewHandsOutTheRunsNotificationSettingsAndOneHotTopicBloc)
{
    runTask(launchApp());
    auto& registry = *registry_;
    ASSERT_TRUE(composition_);
    // The options get their own copy of the contributions, taken from the composition of the run
    // just launched.
    const RootViewOptions options = shellRootViewOptions(
        std::make_shared<const ShellContributions>(composition_->contributions()), registry, clock_);
    // A weak pointer lets the test look at the bloc after the root is gone without keeping it
    // alive itself.
    std::weak_ptr<IndexBloc> madeIndex;
    {
        std::unique_ptr<RootView> root(runTask(RootView::create(options)));
        EXPECT_EQ(root->read<NotificationSettingsCubit>(), registry.get<NotificationSettingsCubit>());
        // Declared after root, so this reference is dropped first when the block ends and the root
        // is destroyed after it.
        auto index = root->read<IndexBloc>();
        ASSERT_TRUE(index);
        EXPECT_EQ(root->read<IndexBloc>(), index) << "one for the whole interface";
        EXPECT_FALSE(index->isClosed());
        madeIndex = index;
    }
    // Either outcome passes: the bloc was destroyed along with the root, or something still holds
    // it and then it must be closed.
    if (auto stale = madeIndex.lock()) {
        EXPECT_TRUE(stale->isClosed()) << "closed with its root";
    }
}

TEST_F(AppLaunchTest, TwoRunsInARowLeaveOneArticleSyncTimerAndOneAnalyticsTimer)
{
    // A signed-in user with one edited document the server keeps rejecting,
    // so every article-sync tick posts it once. The user is stored through
    // the registry's key-value store, as before any launch.
    LaunchComposition beforeLaunch(*registry_, Environment::unitTest, std::make_shared<LaunchOptions>());
    registerCore(beforeLaunch);
    // Has to come before the database is opened, because openForCurrentUser() picks the file by
    // the stored user.
    runTask(UserRepository().saveStoredUser(QStringLiteral(R"({"uuid":"u-boot","token":"t-1"})")));
    auto database = runTask(processDatabaseManager()->openForCurrentUser());
    runTask(DocumentEntityDao(*database).upsertDocumentRow(
        DocumentEntity{QStringLiteral("v1"), QStringLiteral("1"), QStringLiteral("{}"), QStringLiteral("n"), 1}));
    server_.replyJson("POST", "/api/v1/update-workspace-view", {{"code", 1}, {"data", nullptr}, {"msg", "no"}});
    // Must be listening before the first launch, or the opening line of that run's report would be
    // missed and the count of two never reached.
    UdpLogListener logs;

    runTask(launchApp());
    // Kept weak so that the test does not prolong the first run's task. If it is already
    // destroyed, lock() gives null, which also differs from the second run's task.
    const std::weak_ptr<ArticleSyncTask> firstSync = runningTask<ArticleSyncTask>();
    runTask(launchApp());
    const auto sync = runningTask<ArticleSyncTask>();
    ASSERT_TRUE(sync);
    ASSERT_NE(sync, firstSync.lock());
    // The opening line of each sync (its failure line, the server here having
    // no work list, says "数据上报失败").
    const auto analyticsLines = [&] {
        // The failure line contains the same prefix, so it is caught by the first filter and must
        // be taken off again. Two reports that both fail give four matching lines, less two
        // failure lines, which makes 2.
        const QStringList opened = logs.lines().filter(QStringLiteral("syncAllData() -- 数据上报"));
        return opened.size() - opened.filter(QStringLiteral("数据上报失败")).size();
    };
    ASSERT_TRUE(pumpUntil([&] { return analyticsLines() == 2; })) << "one report at each launch";

    // A tick starts its sync inside advance(); once no sync of either run is
    // going, every post of the tick has been answered, so the server has
    // counted it.
    const auto syncsEnded = [&] {
        // A first task that no longer exists counts as ended; one that is still alive has to be
        // idle too, so a late post from the earlier run cannot slip past the count.
        const auto first = firstSync.lock();
        return !sync->isSyncRunning() && !(first && first->isSyncRunning());
    };
    for (int tick = 1; tick <= 3; ++tick) {
        clock_.advance(5000);
        ASSERT_TRUE(pumpUntil(syncsEnded));
        // The count is cumulative: 1, 2, 3 after the three ticks. Were the first run's timer still
        // going, each tick would post twice and the first check would already see 2.
        EXPECT_EQ(server_.requestCount("/api/v1/update-workspace-view"), static_cast<std::size_t>(tick));
    }
    EXPECT_EQ(clock_.activeTimerCount(), 2u);

    // The hourly reports are logged inside advance(); a line logged after it
    // reaches the listener after them.
    clock_.advance(60 * 60 * 1000 - 15000);
    // Three ticks used 15,000 ms and the jump adds 3,585,000, so the clock stands exactly one hour
    // after the launches. Two launch reports and one hourly report make 3. Waiting for at least 3
    // lets a surplus line through to the exact check below instead of timing out here.
    ASSERT_TRUE(pumpUntil([&] { return analyticsLines() >= 3; }));
    const QString after = QStringLiteral("after the hourly tick");
    logDebug(after);
    ASSERT_TRUE(pumpUntil([&] { return !logs.lines().filter(after).isEmpty(); }));
    EXPECT_EQ(analyticsLines(), 3) << "one hourly tick";
}

TEST_F(AppLaunchTest, TheImagePickersFindTheFilesFeaturesCloudImageLibrary)
{
    runTask(launchApp());
    auto& registry = *registry_;
    ASSERT_TRUE(registry.isRegistered<CloudImageLibrary>());
    const auto library = registry.get<CloudImageLibrary>();
    EXPECT_NE(std::dynamic_pointer_cast<UserCloudImageLibrary>(library), nullptr);
    // A second lookup in the same run gives the same object, so the pickers share one library.
    EXPECT_EQ(registry.get<CloudImageLibrary>(), library) << "one per run";
}
