#pragma once
// What the planned-creation page's tests share: the task views' set-up
// (loopback server with a signed-in user, fake clock on Friday 2026-03-13
// 14:37:20, key-value store, a themed 1280 by 960 window), a real planned-task
// store over the server's month lists, the server's virtual humans and
// accounts, and the page opened in the window as the route opens it.
#include "planned_creation/views/day_task_chip.h"
#include "planned_creation/views/planned_calendar.h"
#include "planned_creation/views/planned_creation_guide.h"
#include "planned_creation/views/planned_creation_page.h"
#include "planned_creation/views/task_action_sheet.h"
#include "planned_creation/views/task_detail_view_env.h"
#include "planned_creation/views/task_list_side_panel.h"

#include "scheduled_tasks/state/planned_creation_bloc.h"

#include "accounts/services/cookie_store.h"
#include "accounts/state/platform_bloc.h"
#include "virtual_humans/services/virtual_human_api.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QVBoxLayout>

#include <map>
#include <mutex>
#include <string>

namespace mofan::test {

inline const std::string kPageMonthPath = "/api/v1/ai/tasks";
inline const std::string kPageCreatePath = "/api/v1/ai/tasks/create";
inline const std::string kPageAccountsPath = "/api/v1/user-platforms";

inline std::string pageTaskPath(const std::string& id, const std::string& action)
{
    return "/api/v1/ai/tasks/" + id + action;
}

// A task as the server sends it, planned at a local time.
inline Json pageTaskJson(const std::string& id, const QDateTime& time, const std::string& status = "scheduled",
                         const std::string& title = "")
{
    return Json{{"id", id},
                {"title", title.empty() ? "任务" + id : title},
                {"scheduledTime", plannedTimeText(time).toStdString()},
                {"status", status}};
}

inline Json pageAccountJson(const std::string& id, const std::string& platform)
{
    return Json{{"id", id}, {"uuid", "u-1"}, {"platform_uuid", "p" + id}, {"platform", platform},
                {"platform_username", "账号" + id}, {"platform_avatar", ""}, {"cookie", ""}, {"ip_address", ""},
                {"created_at", "2025-01-01T00:00:00Z"}, {"expire_at", nullptr}, {"is_invalid", false},
                {"user_agent", "ua"}, {"extra", "{}"}};
}

class PlannedCreationPageEnv : public TaskDetailViewEnv {
protected:
    void SetUp() override
    {
        TaskDetailViewEnv::SetUp();
        auto* column = new QVBoxLayout(window_.get());
        column->setContentsMargins(0, 0, 0, 0);
        bloc_ = std::make_shared<PlannedCreationBloc>([this] { ++runnerWakes_; });
        cookies_ = std::make_shared<CookieStore>(store_, QByteArray("planned-page"));
        server_.handle("GET", kPageMonthPath, [months = months_](const RecordedRequest& request) {
            std::lock_guard lock(months->mutex);
            const auto it = months->lists.find(request.param("month"));
            return Reply::json(ok(it == months->lists.end() ? Json::array() : it->second));
        });
        replyHumans(Json::array({Json{{"id", "vh1"}, {"name", "小墨"}, {"title", "科技博主"}}}));
        replyAccounts(Json::array({pageAccountJson("a1", "toutiao"), pageAccountJson("a2", "weibo"),
                                   pageAccountJson("a3", "xiaohongshu")}));
        // The guide has been seen unless a test says otherwise.
        store(PlannedCreationPage::kTutorialKey, QStringLiteral("true"));
    }
    void TearDown() override
    {
        closeAll();
        delete page_.data();
        processPendingEvents();
        TaskDetailViewEnv::TearDown();
        runTask(bloc_->close());
    }

    void replyMonth(const std::string& month, Json tasks)
    {
        std::lock_guard lock(months_->mutex);
        months_->lists[month] = std::move(tasks);
    }
    void replyHumans(const Json& humans) { server_.replyJson("GET", VirtualHumanApi::kListPath, ok(humans)); }
    void replyAccounts(const Json& items)
    {
        server_.replyJson("GET", kPageAccountsPath,
                          ok(Json{{"items", items}, {"total", items.size()}, {"page", 0}, {"size", 50},
                                  {"total_pages", 1}, {"max_page", 0}, {"last", true}, {"first", true},
                                  {"visible", 0}, {"error", false}, {"error_message", ""}}));
    }

    PlannedCreationPage::Services pageServices()
    {
        PlannedCreationPage::Services services;
        services.bloc = bloc_;
        services.makeVirtualHumans = [] { return createVirtualHumanListBloc(); };
        services.makePlatforms = [this] { return std::make_shared<PlatformBloc>(cookies_); };
        services.store = store_;
        services.toasts = toasts_;
        services.showRunnerPanel = [this] { ++runnerPanelShown_; };
        return services;
    }

    // The page in the window, once its body has the month and the accounts
    // and the clock has let its animations run (unless told not to wait:
    // then the clock has not moved).
    PlannedCreationPage* openPage(std::optional<QVariantMap> extras = std::nullopt, bool waitForLoads = true)
    {
        page_ = new PlannedCreationPage(pageServices(), std::move(extras), window_.get());
        window_->layout()->addWidget(page_);
        processPendingEvents();
        if (waitForLoads) {
            EXPECT_TRUE(pumpUntil([this] {
                return page_ && body() && !body()->isLoadingMonth() && !body()->isLoadingPlatforms();
            }));
            settle();
        }
        return page_;
    }
    // The page goes as leaving its route takes it.
    void leavePage()
    {
        delete page_.data();
        processPendingEvents();
    }

    PlannedCreationBody* body() const { return page_ ? page_->body() : nullptr; }
    CalendarGrid* grid() const { return body() ? body()->grid() : nullptr; }
    CalendarDayCell* cell(const QDate& day) const { return grid() ? grid()->cellFor(day) : nullptr; }
    PlannedCreationGuide* guide() const { return window_->findChild<PlannedCreationGuide*>(); }

    // Closes whatever dialog or panel lies over the window.
    void closeAll()
    {
        if (TaskEditorDialog* editor = dialog())
            closeModalDialog(editor);
        if (PlannedCreationGuide* shown = guide())
            closeModalDialog(shown);
        if (TaskDetailPanel* shown = panel())
            shown->closePanel();
        processPendingEvents();
        processPendingEvents();
    }

    // A tap as the user makes it: the cell waits out a possible second click.
    void tapCell(CalendarDayCell* target)
    {
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() - 4));
        clock_->advance(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        processPendingEvents();
    }

    static QString chipTitles(CalendarDayCell* target)
    {
        QStringList titles;
        if (target)
            for (const Ref<ScheduledTask>& task : target->chips()->tasks())
                titles << task->title;
        return titles.join(QLatin1Char(','));
    }

    struct MonthReplies {
        std::mutex mutex;
        std::map<std::string, Json> lists;
    };
    std::shared_ptr<MonthReplies> months_ = std::make_shared<MonthReplies>();
    std::shared_ptr<PlannedCreationBloc> bloc_;
    std::shared_ptr<CookieStore> cookies_;
    QPointer<PlannedCreationPage> page_;
    int runnerWakes_ = 0;
    int runnerPanelShown_ = 0;
};

} // namespace mofan::test
