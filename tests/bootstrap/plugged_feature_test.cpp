// A feature plugged into the application through its one registration
// function: its page is routed inside the main frame, its header item shows
// left of the user area and its launch step runs in its place among the
// core's and the shell's steps.
#include "core/api/auth_bloc.h"
#include "core/clock/fake_clock.h"
#include "core/config/asset_path.h"
#include "core/config/environment_file.h"
#include "core/launch/app_launcher.h"
#include "core/launch/composed_launch_plan.h"
#include "core/launch/launch_app.h"
#include "core/launch/launch_task.h"
#include "core/register_core.h"
#include "core/registry/service_registry.h"
#include "core/update/app_updater.h"
#include "kit/i18n/localization.h"
#include "shell/composition/app_composition.h"
#include "shell/header/app_header.h"
#include "shell/header/user_area.h"
#include "shell/main_frame/main_frame.h"
#include "shell/register_shell.h"
#include "shell/root/root_view.h"
#include "shell/router/route_history.h"
#include "shell/router/router_view.h"
#include "shell/window/main_window.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"

#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::processPendingEvents;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

// The feature's launch step: notes what had run before it.
class ReportStartTask : public LaunchTask {
public:
    // The journal is borrowed, so it must outlive the task; the fixture declares it before the
    // registry, which is therefore destroyed first.
    explicit ReportStartTask(QStringList* journal) : journal_(journal) {}
    QString name() const override { return QStringLiteral("ReportStartTask"); }
    // Writes two entries, one on the window and one on the feed address, read at the moment the
    // step runs. Together they show where the step fell in the order without asking the launcher.
    QCoro::Task<> run(LaunchContext&) override
    {
        *journal_ << (MainWindow::instance() ? QStringLiteral("after the window") : QStringLiteral("no window yet"));
        *journal_ << (AppUpdater::instance().feedUrl().isEmpty() ? QStringLiteral("before the update feed")
                                                                 : QStringLiteral("after the update feed"));
        // Makes the function a coroutine although it awaits nothing; without it the body would
        // have to return a task object itself.
        co_return;
    }

private:
    QStringList* journal_;
};

// The whole feature, as its register_<feature>.cpp would hold it.
void registerReports(AppComposition& app, QStringList* journal)
{
    // Hands over a builder rather than a widget, so the label is made when the route's page is
    // needed.
    app.setPage(routes::data, [](const PageContext&) -> QWidget* { return new QLabel(QStringLiteral("数据报表")); });
    app.addHeaderItem([](const FrameContext&) -> QWidget* {
        auto* item = new QLabel(QStringLiteral("报表"));
        // The test finds the item in the header by this name.
        item->setObjectName(QStringLiteral("reportsHeaderItem"));
        return item;
    });
    // The feature takes the analytics step's slot, which comes after the update feed. The builder
    // makes a new task for each plan but passes the same journal to all of them.
    app.setLaunchTask(LaunchStep::analyticsSync,
                      [journal](const LaunchTaskInputs&) { return std::make_shared<ReportStartTask>(journal); });
}

class PluggedFeatureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_->setSupportFolder(dir_.path());
        settings_->setBaseUrl(server_.baseUrl());
        EnvironmentFile::instance().setValues({{QStringLiteral("BASE_URL"), server_.baseUrl()}});
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        // The updater is shared by the whole process. An address left by an earlier test would
        // make the journal say "after the update feed" wherever the step ran, so it is emptied
        // first.
        AppUpdater::instance().setFeedUrl(QString());
        // The answer describes a user with one workspace; the interface needs this profile to get
        // to routes::my, which the test waits for.
        server_.replyJson("GET", "/api/v1/get-user",
                          Json{{"code", 0},
                               {"data",
                                {{"uuid", "u-1"},
                                 {"username", "墨帆作者"},
                                 {"user_workspaces", Json::array({Json{{"id", "1"}, {"name", "默认"}, {"uuid", "w-1"}}})}}},
                               {"msg", ""}});
        // The core, the shell and the one feature.
        setLaunchPlan(composedLaunchPlan([this](ServiceRegistry& registry, Environment environment,
                                                std::shared_ptr<LaunchOptions> options) {
            LaunchComposition::Options given;
            // Gives the composition the fixture's fake clock, so time moves only when a test
            // advances it.
            given.clock = &clock_;
            auto app = std::make_shared<AppComposition>(registry, environment, std::move(options), given);
            registerCore(*app);
            registerShell(*app);
            registerReports(*app, &journal_);
            // Only a weak reference stays here; the returned pointer is what keeps the composition
            // alive after this function ends.
            composition_ = app;
            return app;
        }));
    }
    void TearDown() override
    {
        // The interface goes first, while the window and the registry still exist. The events are
        // then pumped so that deletions it put off are carried out before the window is deleted.
        root_.reset();
        processPendingEvents();
        delete MainWindow::instance();
    }

    QStringList taskNames() const
    {
        QStringList names;
        for (const auto& task : registry_->get<AppLauncher>()->tasks())
            names << task->name();
        return names;
    }

    mofan::test::ScopedSettings settings_;
    QTemporaryDir dir_;
    mofan::test::TestServer server_;
    FakeClock clock_;
    // Declared ahead of the registry so that it outlives the tasks that write to it through a
    // plain pointer.
    QStringList journal_;
    std::weak_ptr<AppComposition> composition_;
    std::unique_ptr<RootView> root_;
    // Emptied before the clock and the server its tasks use are gone.
    mofan::test::ScopedRegistry registry_;
};

} // namespace

TEST_F(PluggedFeatureTest, ItsPageItsHeaderItemAndItsLaunchStepTakeTheirPlaces)
{
    runTask(launchApp());
    // Only the core's, the shell's and this feature's steps are listed: slots that no part filled
    // leave no gap or placeholder behind.
    EXPECT_EQ(taskNames(), (QStringList{"LocalizationTask", "WindowTask", "DataDirectoryTask", "UpdateFeedTask",
                                        "ReportStartTask"}));
    EXPECT_EQ(journal_, (QStringList{"after the window", "after the update feed"}));

    // The interface the shell's step builds from this run's composition.
    const auto app = composition_.lock();
    // Fails if nobody else kept the composition past the launch. The strong reference then holds
    // it until the test ends.
    ASSERT_TRUE(app);
    // create() hands over a plain pointer, so root_ takes ownership at once and TearDown can
    // destroy it.
    root_.reset(runTask(RootView::create(shellRootViewOptions(
        std::make_shared<const ShellContributions>(app->contributions()), *registry_, clock_))));
    // Size and showing matter to the checks at the end: visibility and positions in the header
    // mean something only once the window is shown and laid out.
    root_->resize(1200, 800);
    mofan::test::showActive(root_.get());
    // Signing in moves the router to this route by itself. Pushing the data page earlier could be
    // undone by that move, so the test waits for it first.
    ASSERT_TRUE(pumpUntil([this] { return root_->router()->location() == routes::my; })) << "signed in";
    RouteHistory::instance().pushRoute(routes::data);
    processPendingEvents();

    auto* frame = qobject_cast<MainFrame*>(root_->routerView()->shellFrame());
    ASSERT_TRUE(frame);
    // The frame loads on its own after the route has changed; its content is looked at only once
    // that is over.
    ASSERT_TRUE(pumpUntil([frame] { return !frame->isLoading(); }));
    auto* page = qobject_cast<QLabel*>(root_->routerView()->currentPage());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->text(), "数据报表");
    // Shows that the page was placed within the main frame's content and does not merely exist as
    // the router's current page.
    EXPECT_TRUE(frame->content()->isAncestorOf(page));

    const QList<QWidget*> items = frame->header()->items();
    // Exactly one item, so neither the core nor the shell adds any of its own through this list.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.front()->objectName(), "reportsHeaderItem");
    EXPECT_TRUE(items.front()->isVisible());
    // QRect::right() is left + width - 1, so an item at 100 that is 50 wide ends at 149 and the
    // user area may start at 150. The strict comparison therefore allows the two to touch but not
    // to overlap.
    EXPECT_LT(items.front()->geometry().right(), frame->header()->userArea()->geometry().left());
}
