// Renders the notification button, the open panel and the detail dialog to
// PNG files for a person to look at (MOFAN_SCREENSHOT_DIR, default
// "screenshots" under the working folder), light and dark.
#include "support/screenshots.h"
#include "notifications/views/notification_header_item.h"

#include "notifications/notifications_view_env.h"
#include "notifications/views/notification_button.h"
#include "notifications/views/notification_detail_dialog.h"
#include "notifications/views/notification_list_item.h"
#include "notifications/views/notification_panel.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"

#include <QDir>

using namespace mofan;
using namespace mofan::test;

namespace {

// Fills the window with sample notifications and saves three pictures for each brightness: the
// button, the open panel and the detail dialog. The test itself checks little more than that each
// step is reached and each file is written. The steps build on one another, since the panel comes
// from a click on the button and the dialog from a click on the panel's first item. Before each
// picture the fake clock moves on so that fades have ended.
QString screenshotPath(const QString& name)
{
    const QString dir = mofan::test::screenshotDir();
    return QDir(dir).filePath(name);
}

class NotificationScreenshots : public NotificationsViewEnv, public ::testing::WithParamInterface<Brightness> {
protected:
    // Keeps the two runs apart; with the same file name the second would overwrite the first.
    QString suffix() const { return GetParam() == Brightness::dark ? "-dark.png" : "-light.png"; }
    void flush()
    {
        clock_->advance(400); // fades
        processPendingEvents();
    }
};

TEST_P(NotificationScreenshots, ButtonPanelAndDetail)
{
    // The theme is set before the item, panel and dialog are made, so all three are built under
    // it.
    window_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    Json task = notification("n5", false, "任务「写周报」已完成", 90 * 1000);
    task["task"] = Json{{"id", "t1"}, {"title", "写周报"}};
    task["studio"] = Json{{"id", "s1"}, {"name", "晨光工作室"}};
    task["assignment"] = Json{{"id", "a7"}};
    task["content"] = "AI 员工已完成本周周报，共 3 200 字，已保存到文档库，可在工作室中查看并继续编辑。";
    Json failed = notification("n4", false, "任务「热点选题」执行失败", 3 * 60 * 60 * 1000);
    failed["type"] = "task_failed";
    Json joined = notification("n3", true, "新成员加入了工作室", 2 * 24 * 60 * 60 * 1000);
    joined["type"] = "member_joined_studio";
    joined["content"] = "";
    // These products are computed as int. Ten days come to 864,000,000 and fit, but 25 days would
    // be 2,160,000,000, too much for 32 bits.
    Json alert = notification("n2", true, "系统维护通知", 10 * 24 * 60 * 60 * 1000);
    alert["type"] = "system_alert";
    server_.replyJson("GET", kListPath, page({task, failed, joined, alert}, 42, 150, 1, true));
    // 150 is above 99, so the badge in the picture shows its capped text.
    server_.replyJson("GET", kUnreadCountPath, summary(150, true));
    runTask(cubit_->loadFirstNotificationPage());

    auto* item = new NotificationHeaderItem([cubit = cubit_] { return cubit; }, window_.get());
    item->setGeometry(window_->width() - 200, 12, NotificationButton::kSize, NotificationButton::kSize);
    item->show();
    // The fixture, the item's lookup and its button.
    owners_ = 3;
    settle();
    flush();
    const QRect strip(window_->width() - 280, 0, 280, 64);
    EXPECT_TRUE(window_->grab(strip).save(screenshotPath("notification-button" + suffix())));

    QTest::mouseClick(item->button(), Qt::LeftButton);
    flush();
    ASSERT_TRUE(item->panelEntry());
    EXPECT_TRUE(window_->grab().save(screenshotPath("notification-panel" + suffix())));

    auto* panel = qobject_cast<NotificationPanel*>(item->panelEntry()->panel());
    ASSERT_TRUE(panel);
    server_.replyJson("POST", kMarkReadPath, batch(1));
    // value(0) gives null for an empty list instead of failing on the index, so the assertion
    // below can report it.
    NotificationListItem* first = panel->items().value(0);
    ASSERT_TRUE(first);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(24, 24));
    ASSERT_TRUE(pumpUntil([&] { return window_->findChild<NotificationDetailDialog*>() != nullptr; }));
    flush();
    EXPECT_TRUE(window_->grab().save(screenshotPath("notification-detail" + suffix())));
    // The open panel is the fourth owner, and the pending work must end before the fixture is torn
    // down.
    owners_ = 4;
    settle();
}

INSTANTIATE_TEST_SUITE_P(Modes, NotificationScreenshots, ::testing::Values(Brightness::light, Brightness::dark));

} // namespace
