#pragma once
// What the tests of the AI studio area as a user meets it share: the whole
// application launched as a run composes it (every registration, every
// launch step) against the loopback server, a stored sign-in, the main
// window on "/my" with its main frame idle, and the app clock faked. The
// server answers what the start asks; each flow scripts the studio calls it
// makes and reads back the requests in the order they came.
#include "accounts/fetch_browser_info_task.h"
#include "bootstrap/app_launch_env.h"
#include "core/api/network_access.h"
#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "core/launch/launch_app.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "kit/inputs/app_text_field.h"
#include "shell/composition/app_composition.h"
#include "shell/main_frame/main_frame.h"
#include "shell/root/root_view.h"
#include "shell/router/app_routes.h"
#include "shell/router/route_history.h"
#include "shell/router/router_view.h"
#include "shell/sidebar/navigation_list.h"
#include "shell/sidebar/sidebar_item.h"
#include "shell/sidebar/sidebar_panel.h"
#include "shell/window/main_window.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QInputMethodEvent>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>

namespace mofan::test {

inline const std::string kStudios = "/api/v1/ai/studio-v2/studios";
inline const std::string kGlobalTasks = "/api/v1/ai/global-tasks/tasks";
inline const std::string kCapabilities = "/api/v1/ai/capabilities";

inline Json studioFlowOk(Json data)
{
    return Json{{"code", 0}, {"data", std::move(data)}, {"msg", "ok"}};
}

// A studio as the list and the detail answer it.
inline Json studioFlowStudio(const std::string& id, const std::string& name, Json members = Json::array())
{
    return Json{{"id", id},
                {"name", name},
                {"description", name + "的内容团队，持续产出选题与稿件"},
                {"status", "active"},
                {"created_at", "2026-01-02T03:04:05Z"},
                {"updated_at", "2026-01-02T03:04:05Z"},
                {"members", std::move(members)}};
}

inline Json studioFlowUser()
{
    return Json{{"uuid", "u-flow"},
                {"username", "墨帆作者"},
                {"token", "tok-flow"},
                {"user_workspaces", Json::array({Json{{"id", "1"}, {"name", "默认"}, {"uuid", "w-1"}, {"opened", true}}})}};
}

inline QCoro::Task<Json> studioFlowNavigator(QString)
{
    co_return Json(R"js({"userAgent":"Mozilla/5.0 AppleWebKit/605.1.15 (KHTML, like Gecko)","platform":"Win32"})js");
}

// A request of the app's connection pool still waiting for its reply.
inline bool studioFlowReplyRunning()
{
    const auto replies = NetworkAccess::manager().findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    return std::any_of(replies.begin(), replies.end(), [](QNetworkReply* reply) { return !reply->isFinished(); });
}

class StudioFlowEnv : public ::testing::Test {
protected:
    StudioFlowEnv() { Clock::setInstance(clock); }
    ~StudioFlowEnv() override { Clock::setInstance(nullptr); }

    void SetUp() override
    {
        useServerAsTheApi(settings_, dir_.path(), server_.baseUrl());
        replyToTheStart();
        useAppLaunchPlan(*clock, &studioFlowNavigator, [this](AppComposition& app) { composition_ = &app; });
    }
    void TearDown() override
    {
        delete MainWindow::instance();
        processPendingEvents();
    }

    // The profile (to the user's token only), the version, the hot topics, the
    // balance, the notifications and an empty article list.
    void replyToTheStart()
    {
        server_.handle("GET", "/api/v1/get-user", [](const RecordedRequest& request) {
            if (request.header("Authorization").empty())
                return Reply::json(Json{{"code", 401}, {"data", nullptr}, {"msg", "未登录"}});
            return Reply::json(studioFlowOk(studioFlowUser()));
        });
        server_.replyJson("POST", "/api/v1/check-version",
                          studioFlowOk(Json{{"latest_version", "1.0.0"}, {"need_update", false}, {"update_url", ""},
                                            {"force_update", false}}));
        server_.replyJson("GET", "/api/v1/hot/data", studioFlowOk(Json::object()));
        server_.replyJson("GET", "/api/v1/get-hot-collection",
                          studioFlowOk(Json{{"items", Json::array()}, {"max_page", 0}}));
        server_.replyJson("GET", "/api/v1/llm/ai-check-power", studioFlowOk(Json{{"power", 100}}));
        server_.replyJson("GET", "/api/v1/notifications",
                          studioFlowOk(Json{{"notifications", Json::array()}, {"total_count", 0}, {"unread_count", 0}}));
        server_.replyJson("GET", "/api/v1/notifications/unread-count", studioFlowOk(Json{{"total_unread", 0}}));
        server_.replyJson("POST", "/api/v1/user-workspace-views-paginate",
                          studioFlowOk(Json{{"data", Json::array()}, {"has_more", false}}));
    }

    // Launches the app signed in and shows its interface in the main window
    // at `size`; the main frame once idle on "/my", with no request left.
    MainFrame* launchSignedIn(QSize size = QSize(1280, 800))
    {
        PreferencesKeyValueStore store;
        runTask(store.write(QString::fromLatin1(kStoredUserKey),
                            protectStoredUserText(QString::fromStdString(studioFlowUser().dump()))));
        runTask(launchApp());
        if (!composition_ || !MainWindow::instance())
            return nullptr;
        // Outside unit tests the interface step shows this itself.
        root_ = runTask(RootView::create(shellRootViewOptions(
            std::make_shared<const ShellContributions>(composition_->contributions()), *registry_, *clock)));
        MainWindow::instance()->setContent(root_);
        MainWindow::instance()->resize(size);
        showActive(MainWindow::instance());
        MainFrame* frame = nullptr;
        int quietTurns = 0;
        const bool idle = pumpUntil([&] {
            frame = qobject_cast<MainFrame*>(root_->routerView()->shellFrame());
            const bool quiet = frame && !frame->isLoading() && !studioFlowReplyRunning();
            quietTurns = quiet ? quietTurns + 1 : 0;
            return quietTurns >= 10;
        });
        if (!idle || root_->router()->location() != routes::my)
            return nullptr;
        frame_ = frame;
        server_.clearRequests();
        return frame;
    }

    // Taps the sidebar's entry of `route`, as the user does.
    bool tapSidebar(const QString& route)
    {
        auto* panel = frame_ ? frame_->sidebar()->findChild<SidebarPanel*>() : nullptr;
        if (!panel)
            return false;
        for (SidebarItem* item : panel->list()->items())
            if (item->objectName() == route) {
                QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(50, SidebarItem::kHeight / 2));
                processPendingEvents();
                return true;
            }
        return false;
    }

    QString location() const { return root_ ? root_->router()->location() : QString(); }

    // Runs the event loop and what falls due on the fake clock until `done`.
    bool pumpWithClock(const std::function<bool()>& done, int timeoutMs = 5000)
    {
        return pumpUntil([&] {
            clock->runDue();
            return done();
        }, timeoutMs);
    }

    // Moves the app clock on by `ms` in steps, letting each timer's work run.
    void pass(qint64 ms, qint64 step = 100)
    {
        for (qint64 passed = 0; passed < ms; passed += step) {
            clock->advance(std::min(step, ms - passed));
            processPendingEvents();
        }
    }

    // "METHOD path?query" of each request whose path starts with one of
    // `prefixes`, in the order the server received them.
    QStringList calls(std::initializer_list<std::string> prefixes) const
    {
        QStringList out;
        for (const auto& request : server_.requests())
            for (const auto& prefix : prefixes)
                if (request.path.rfind(prefix, 0) == 0) {
                    out << QString::fromStdString(request.method + " " + request.target);
                    break;
                }
        return out;
    }

    // The widget of type T under the window whose text is `text`.
    template <class T = QAbstractButton>
    T* findByText(const QString& text, QWidget* under = nullptr) const
    {
        QWidget* root = under ? under : static_cast<QWidget*>(MainWindow::instance());
        for (T* widget : root->findChildren<T*>())
            if (widget->isVisible() && widget->text() == text)
                return widget;
        return nullptr;
    }

    static void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // Text as an input method commits it (as Chinese comes in), into the
    // focused field.
    static void commitText(AppTextField* field, const QString& text)
    {
        QWidget* editor = field->editorWidget();
        editor->setFocus();
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(editor, &event);
        processPendingEvents();
    }

    // The dialog now shown on top, if any.
    static QDialog* shownDialog()
    {
        QDialog* found = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible())
                found = dialog;
        return found;
    }

    QStringList toasts() const { return visibleToasts(MainWindow::instance()); }

    ScopedSettings settings_;
    QTemporaryDir dir_;
    TestServer server_;
    // A fixed day after the flows' server records, so every run shows the same times.
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(QDateTime(QDate(2026, 12, 20), QTime(10, 0), QTimeZone::utc()));
    AppComposition* composition_ = nullptr; // the last run's (the plan keeps it until the next run)
    RootView* root_ = nullptr;               // owned by the main window
    MainFrame* frame_ = nullptr;
    // Emptied before the clock and the server its tasks use are gone.
    ScopedRegistry registry_;
};

} // namespace mofan::test
