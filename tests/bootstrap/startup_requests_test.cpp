// The server requests of a start-up of the application as bootstrap composes
// it, counted by the loopback server from the launch (or the press of the
// login button) to the first idle main frame. Each path is asked once per
// caller that asks for it: the profile by the launcher, by the start route and
// by the main frame; the version by the main frame and by the user menu; the
// rest by one holder each. A page or holder built twice shows as a doubled
// count.
#include "accounts/fetch_browser_info_task.h"
#include "bootstrap/app_launch_env.h"
#include "bootstrap/app_launch_plan.h"
#include "core/api/network_access.h"
#include "core/clock/fake_clock.h"
#include "core/config/asset_path.h"
#include "core/config/environment_file.h"
#include "core/launch/launch_app.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "kit/buttons/filled_text_button.h"
#include "kit/i18n/localization.h"
#include "kit/inputs/form_text_input.h"
#include "shell/composition/app_composition.h"
#include "shell/main_frame/main_frame.h"
#include "shell/register_shell.h"
#include "shell/root/root_view.h"
#include "shell/router/router_view.h"
#include "shell/window/main_window.h"
#include "shell/window/sign_in_window_frame.h"
#include "signin/views/password_sign_in_form.h"
#include "signin/views/sign_in_app_bar.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <map>

using namespace mofan;
using mofan::test::useAppLaunchPlan;
using mofan::test::useServerAsTheApi;
using mofan::test::processPendingEvents;
using mofan::test::pumpUntil;
using mofan::test::runTask;

namespace {

struct StartupRequestCount {
    std::string path;
    std::size_t count;
    const char* askedBy;
};

// What one start-up into the main frame asks of the server.
const std::vector<StartupRequestCount> kStartupRequestCounts = {
    {"/api/v1/get-user", 3, "the launcher, the redirect of \"/\" and the main frame"},
    {"/api/v1/check-version", 2, "the main frame's forced-update check and the user menu's silent check"},
    {"/api/v1/hot/data", 1, "the hot-topic bloc made for \"/my\""},
    {"/api/v1/get-hot-collection", 1, "the hot-topic bloc's first page of collections"},
    {"/api/v1/llm/ai-check-power", 1, "the frame's points bloc"},
    // The notification centre lives in the studio home, which the start does not open.
    {"/api/v1/notifications", 0, "nobody: the studio home's notification centre"},
    {"/api/v1/notifications/unread-count", 0, "nobody: the studio home's notification button"},
};

Json startupRequestsEnvelope(Json data)
{
    return Json{{"code", 0}, {"data", std::move(data)}, {"msg", "ok"}};
}

Json startupRequestsUser()
{
    return Json{{"uuid", "u-start"},
                {"username", "墨帆作者"},
                {"token", "tok-start"},
                {"user_workspaces", Json::array({Json{{"id", "1"}, {"name", "默认"}, {"uuid", "w-1"}, {"opened", true}}})}};
}

QCoro::Task<Json> startupRequestsNavigator(QString)
{
    co_return Json(R"js({"userAgent":"Mozilla/5.0 AppleWebKit/605.1.15 (KHTML, like Gecko)","platform":"Win32"})js");
}

// A request of the app's connection pool still waiting for its reply.
bool startupRequestsReplyRunning()
{
    const auto replies = NetworkAccess::manager().findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    return std::any_of(replies.begin(), replies.end(), [](QNetworkReply* reply) { return !reply->isFinished(); });
}

class StartupRequestsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        useServerAsTheApi(settings_, dir_.path(), server_.baseUrl());
        replyAsTheServer();
        useAppLaunchPlan(clock_, &startupRequestsNavigator, [this](AppComposition& app) {
            composition_ = &app;
            ++runs_;
        });
    }
    void TearDown() override
    {
        delete MainWindow::instance();
        processPendingEvents();
    }

    void replyAsTheServer()
    {
        // Only a request with the user's token gets the profile.
        server_.handle("GET", "/api/v1/get-user", [](const test::RecordedRequest& request) {
            if (request.header("Authorization").empty())
                return test::Reply::json(Json{{"code", 401}, {"data", nullptr}, {"msg", "未登录"}});
            return test::Reply::json(startupRequestsEnvelope(startupRequestsUser()));
        });
        server_.replyJson("POST", "/api/v1/login", startupRequestsEnvelope(startupRequestsUser()));
        server_.replyJson("POST", "/api/v1/update-user-after-wechat-register", startupRequestsEnvelope(nullptr));
        server_.replyJson("GET", "/api/v1/wechat-login-qrcode", startupRequestsEnvelope("https://example.invalid/qr"));
        server_.replyJson("GET", "/api/v1/wechat-login-info", Json{{"code", 1}, {"data", nullptr}, {"msg", "waiting"}});
        server_.replyJson("POST", "/api/v1/check-version",
                          startupRequestsEnvelope(Json{{"latest_version", "1.0.0"}, {"need_update", false},
                                                       {"update_url", ""}, {"force_update", false}}));
        server_.replyJson("GET", "/api/v1/hot/data", startupRequestsEnvelope(Json::object()));
        server_.replyJson("GET", "/api/v1/get-hot-collection",
                          startupRequestsEnvelope(Json{{"items", Json::array()}, {"max_page", 0}}));
        server_.replyJson("GET", "/api/v1/llm/ai-check-power", startupRequestsEnvelope(Json{{"power", 7}}));
        server_.replyJson("GET", "/api/v1/notifications",
                          startupRequestsEnvelope(Json{{"notifications", Json::array()}, {"total_count", 0},
                                                       {"unread_count", 0}}));
        server_.replyJson("GET", "/api/v1/notifications/unread-count",
                          startupRequestsEnvelope(Json{{"total_unread", 0}}));
        server_.replyJson("POST", "/api/v1/user-workspace-views-paginate",
                          startupRequestsEnvelope(Json{{"data", Json::array()}, {"has_more", false}}));
    }

    void storeUser()
    {
        PreferencesKeyValueStore store;
        runTask(store.write(QString::fromLatin1(kStoredUserKey),
                            protectStoredUserText(QString::fromStdString(startupRequestsUser().dump()))));
    }

    // The interface of the run that has just ended, shown in the main window
    // in place of the previous one, as the interface step does outside unit
    // tests.
    RootView* showInterface()
    {
        EXPECT_TRUE(composition_);
        if (!composition_ || !MainWindow::instance())
            return nullptr;
        RootView* root = runTask(RootView::create(shellRootViewOptions(
            std::make_shared<const ShellContributions>(composition_->contributions()), *registry_, clock_)));
        MainWindow::instance()->setContent(root);
        MainWindow::instance()->resize(1200, 800);
        test::showActive(MainWindow::instance());
        return root;
    }

    // The main frame once it has its profile and no request of the app is
    // waiting for its reply over several turns of the event loop (an answer
    // may lead to the next request only a turn later).
    MainFrame* firstIdleFrame(RootView* root)
    {
        MainFrame* frame = nullptr;
        int quietTurns = 0;
        const bool idle = pumpUntil([&] {
            frame = root ? qobject_cast<MainFrame*>(root->routerView()->shellFrame()) : nullptr;
            const bool quiet = frame && !frame->isLoading() && !startupRequestsReplyRunning();
            quietTurns = quiet ? quietTurns + 1 : 0;
            return quietTurns >= kQuietTurns;
        });
        return idle ? frame : nullptr;
    }

    // Checks the counts of the table (and the extra paths) and that no other
    // server path was asked more than once.
    void expectStartupCounts(std::vector<StartupRequestCount> extra = {}) const
    {
        std::vector<StartupRequestCount> expected = kStartupRequestCounts;
        expected.insert(expected.end(), extra.begin(), extra.end());
        std::map<std::string, std::size_t> seen;
        for (const auto& request : server_.requests())
            if (request.path.rfind("/api/v1/", 0) == 0)
                ++seen[request.path];
        for (const auto& c : expected) {
            EXPECT_EQ(seen[c.path], c.count) << c.path << ", asked by " << c.askedBy;
            seen.erase(c.path);
        }
        for (const auto& [path, count] : seen)
            EXPECT_LE(count, 1u) << path << " asked more than once";
    }

    static constexpr int kQuietTurns = 10;

    mofan::test::ScopedSettings settings_;
    QTemporaryDir dir_;
    test::TestServer server_;
    FakeClock clock_;
    AppComposition* composition_ = nullptr; // the last run's (the plan keeps it until the next run)
    int runs_ = 0;
    // Emptied before the clock and the server its tasks use are gone.
    mofan::test::ScopedRegistry registry_;
};

} // namespace

TEST_F(StartupRequestsTest, ALaunchWithAStoredUserAsksEachPathOncePerCaller)
{
    storeUser();
    runTask(launchApp());
    RootView* root = showInterface();
    MainFrame* frame = firstIdleFrame(root);
    ASSERT_TRUE(frame);
    EXPECT_EQ(root->router()->location(), routes::my);
    expectStartupCounts();
}

TEST_F(StartupRequestsTest, APasswordSignInAsksEachPathOncePerCallerOfTheRelaunch)
{
    runTask(launchApp());
    RootView* signInRoot = showInterface();
    ASSERT_TRUE(signInRoot);
    SignInWindowFrame* window = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (window = signInRoot->findChild<SignInWindowFrame*>()) != nullptr; }));
    for (SignInAppBar* bar : window->findChildren<SignInAppBar*>())
        if (bar->isVisible())
            QTest::mouseClick(bar->switchButton(), Qt::LeftButton);
    auto* form = window->findChild<PasswordSignInForm*>();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->isVisible());
    QTest::keyClicks(form->emailInput()->field(), "author@example.com");
    QTest::keyClicks(form->passwordInput()->field(), "secret");

    server_.clearRequests();
    const int runsBefore = runs_;
    QTest::mouseClick(form->loginButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return runs_ == runsBefore + 1 && !isLaunchRunning(); })) << "the relaunch";
    RootView* root = showInterface();
    MainFrame* frame = firstIdleFrame(root);
    ASSERT_TRUE(frame);
    EXPECT_EQ(root->router()->location(), routes::my);
    expectStartupCounts({{"/api/v1/login", 1, "the password form"},
                         {"/api/v1/update-user-after-wechat-register", 1, "the sign-in"}});
}
