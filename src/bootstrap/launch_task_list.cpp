/*
 * Builds the ordered list of launch tasks for a run, and the default root view options that the
 * user-interface task uses when the caller gives none. Building the list only constructs the
 * tasks; what they share, such as the clock and the window state store, is passed to them here.
 * The values in BootstrapOptions take the place of the defaults. The callbacks in the root view
 * options look up their services when they are called, not while the options are being put
 * together.
 */
#include "bootstrap/launch_task_list.h"

#include "accounts/fetch_browser_info_task.h"
#include "analytics/analytics_sync_task.h"
#include "bootstrap/app_holders.h"
#include "bootstrap/main_frame_parts.h"
#include "core/account/user_repository.h"
#include "core/launch/connectivity_task.h"
#include "core/launch/data_directory_task.h"
#include "core/launch/launch_context.h"
#include "core/launch/platform_error_task.h"
#include "core/launch/platform_info_task.h"
#include "core/launch/update_feed_task.h"
#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "editor/commands/editor_command_shortcuts.h"
#include "feedback/views/feedback_pages.h"
#include "files/views/my_files_page.h"
#include "publishing/views/publish_page.h"
#include "scheduled_tasks/task_runner_start_task.h"
#include "shell/launch/hot_key_reset_task.h"
#include "shell/launch/localization_task.h"
#include "shell/launch/run_app_task.h"
#include "shell/launch/window_state_store.h"
#include "shell/launch/window_task.h"
#include "shell/main_frame/main_frame.h"
#include "signin/views/sign_in_pages.h"
#include "topics/views/hot_topic_pages.h"
#include "virtual_humans/views/virtual_human_pages.h"
#include "workspace/services/article_sync_task.h"
#include "workspace/services/document_service.h"

namespace mofan {

namespace {

// Takes the repository by value so that the coroutine owns it across the wait, as the caller's
// lookup result is a temporary. A profile gives true and a failed fetch gives false.
QCoro::Task<bool> profileAvailable(std::shared_ptr<UserRepository> repository)
{
    const auto profile = co_await repository->getCurrentUserProfile();
    co_return profile.isRight();
}

RootViewOptions defaultRootViewOptions(LaunchContext& context)
{
    RootViewOptions options;
    options.store = context.registry->get<KeyValueStore>();
    // The callbacks below keep this pointer and not the context, which is only borrowed for this
    // call. The registry must therefore outlive the root view made from these options.
    ServiceRegistry* registry = context.registry;
    options.router.profileAvailable = [registry] { return profileAvailable(registry->get<UserRepository>()); };
    addSignInPages(options.router.pages);
    // Runs each time the page is built. The document service is required, while the shortcuts are
    // passed only if registered. A root view must already exist, because the page takes its
    // appearance settings from it.
    options.router.pages.insert(routes::creationII, [registry](const RouteExtra&) -> QWidget* {
        PublishPageServices services;
        services.documents = registry->get<DocumentService>();
        if (registry->isRegistered<EditorCommandShortcuts>())
            services.editorShortcuts = registry->get<EditorCommandShortcuts>();
        return new PublishPage(RootView::of(nullptr)->appearanceSettings(), std::move(services));
    });
    options.router.pages.insert(routes::files, [](const RouteExtra&) -> QWidget* { return new MyFilesPage(); });
    addVirtualHumanPages(options.router.pages);
    addHotTopicPages(options.router.pages);
    addFeedbackPages(options.router.pages);
    options.provideHolders = [registry](RootView& root) { provideAppHolders(root, *registry); };
    options.shellFactory = [registry](QWidget* content) -> QWidget* { return buildMainFrame(content, *registry); };
    return options;
}

} // namespace

std::vector<std::shared_ptr<LaunchTask>> buildLaunchTasks(const LaunchTaskInputs& inputs,
                                                          const BootstrapOptions& options)
{
    // The browser task's options keep the address of this clock, so a clock given by the caller
    // has to live as long as that task.
    Clock& clock = options.clock ? *options.clock : Clock::instance();
    // True in every environment except unitTest, so development runs count as release here too.
    const bool release = inputs.environment != Environment::unitTest;
    // The store is looked up while the list is built, so the key-value store must be registered
    // before this function is called.
    auto stateStore = std::make_shared<WindowStateStore>(inputs.registry->get<KeyValueStore>());
    RunAppTask::OptionsFactory rootViewOptions =
        options.rootViewOptions ? options.rootViewOptions : RunAppTask::OptionsFactory(&defaultRootViewOptions);

    // The order of the push_back calls is the order of the list. It holds 13 tasks normally and 8
    // in unitTest, where the five under `release` are left out.
    std::vector<std::shared_ptr<LaunchTask>> tasks;
    if (release)
        tasks.push_back(std::make_shared<PlatformErrorTask>());
    tasks.push_back(std::make_shared<LocalizationTask>());
    tasks.push_back(std::make_shared<WindowTask>(QString::fromUtf8(kWindowTitle), inputs.signedIn, stateStore, clock));
    tasks.push_back(std::make_shared<DataDirectoryTask>(inputs.dataDirectory));
    if (release) {
        tasks.push_back(std::make_shared<PlatformInfoTask>());
        tasks.push_back(std::make_shared<HotKeyResetTask>());
        tasks.push_back(std::make_shared<RunAppTask>(rootViewOptions));
        tasks.push_back(std::make_shared<ConnectivityTask>());
    }
    tasks.push_back(std::make_shared<ArticleSyncTask>(clock));
    FetchBrowserInfoTask::Options browserInfo;
    browserInfo.probe = options.browserProbe;
    // The unit-test list has no user-interface task, so there the browser task is not told to wait
    // for a first frame.
    if (release)
        browserInfo.startAfter = options.firstFrame;
    browserInfo.clock = &clock;
    tasks.push_back(std::make_shared<FetchBrowserInfoTask>(std::move(browserInfo)));
    tasks.push_back(std::make_shared<UpdateFeedTask>());
    tasks.push_back(std::make_shared<AnalyticsSyncTask>(clock));
    tasks.push_back(std::make_shared<TaskRunnerStartTask>());
    return tasks;
}

} // namespace mofan
