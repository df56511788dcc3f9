// One notification in full: which sections and rows it shows.
#include "notifications/views/notification_detail_dialog.h"

#include "notifications/models/notification.h"

#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/scoped_time_zone.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Builds the detail dialog from JSON notifications and reads back its headings, rows, age and
// content. Most tests construct the dialog directly and never show it, since the texts exist as
// soon as it is built. The last one opens it over a real window, because the barrier's darkness
// and the closing can be seen there alone. The fake clock decides the age text and drives the
// waits.
class NotificationDetailDialogTest : public test::WithFakeClock {
protected:
    static Notification named(const char* json) { return Notification::fromJson(Json::parse(json)); }

    // Collects the text of every GeneralText below the dialog, hidden ones included, so it works
    // on a dialog that was never shown. Callers look for a text with contains and do not rely on
    // the order.
    QStringList texts(const QWidget* dialog) const
    {
        QStringList out;
        for (GeneralText* text : dialog->findChildren<GeneralText*>())
            out << text->text();
        return out;
    }
};

TEST_F(NotificationDetailDialogTest, ANotificationNamingTaskStudioAndAssignmentShowsThemInOrder)
{
    // The three times carry +08:00, no offset and Z. The rows must repeat the digits as written,
    // so a conversion of any of them to a common zone would break the expected strings.
    const Notification n = named(R"({
        "id": "n1", "type": "task_completed", "title": "任务已完成", "content": "周报已生成",
        "created_at": "2024-03-07T09:05:03+08:00", "updated_at": "2024-03-07T10:00:00",
        "expires_at": "2024-04-01T00:00:00Z",
        "studio": {"id": "s1", "name": "晨光工作室"},
        "task": {"id": "t1", "title": "写周报"},
        "assignment": {"id": "a7"}})");
    NotificationDetailDialog dialog(n, nullptr);

    EXPECT_EQ(dialog.sectionHeadings(), QStringList({"通知内容", "详细信息", "更多信息"}));
    EXPECT_EQ(dialog.detailRows(), QStringList({"任务标题: 写周报", "工作室名称: 晨光工作室", "分配: 分配ID: a7"}));
    EXPECT_EQ(dialog.timeRows(), QStringList({"创建时间: 2024-03-07 09:05:03", "更新时间: 2024-03-07 10:00:00",
                                              "过期时间: 2024-04-01 00:00:00"}));
    const QStringList shown = texts(&dialog);
    EXPECT_TRUE(shown.contains("任务已完成"));
    // The content is found by its object name, so renaming that label makes findChild return null
    // here and in the markup test.
    EXPECT_TRUE(dialog.findChild<QLabel*>("detailContent")->text().contains("周报已生成"));
    EXPECT_TRUE(shown.contains("任务完成")) << "the kind's label";
    EXPECT_TRUE(shown.contains("刚刚")) << "the age (made after the clock's now)";
    EXPECT_EQ(dialog.size(), QSize(NotificationDetailDialog::kWidth, NotificationDetailDialog::kHeight));
}

TEST_F(NotificationDetailDialogTest, TimesShowInTheZoneTheirTextGaveOnAnyMachine)
{
    // Twelve days on, the age is the date: that of the text's zone, not UTC's 3/7.
    clock->setNow(QDateTime(QDate(2025, 3, 20), QTime(8, 0), Qt::UTC));
    for (const char* machineZone : {"Asia/Shanghai", "America/Los_Angeles"}) {
        test::ScopedTimeZone zone(machineZone);
        SCOPED_TRACE(machineZone);
        // Each time falls on another day somewhere: 07:30+08:00 is 23:30 UTC on the 7th,
        // 23:30-05:30 is 05:00 UTC on the 9th, and 00:15Z on the 9th is 16:15 on the 8th in Los
        // Angeles.
        const Notification n = named(R"({"id": "n2", "title": "早间提醒",
            "created_at": "2025-03-08T07:30:00+08:00", "updated_at": "2025-03-08T23:30:00-05:30",
            "expires_at": "2025-03-09T00:15:00Z"})");
        NotificationDetailDialog dialog(n, nullptr);
        EXPECT_EQ(dialog.timeRows(), QStringList({"创建时间: 2025-03-08 07:30:00", "更新时间: 2025-03-08 23:30:00",
                                                  "过期时间: 2025-03-09 00:15:00"}));
        EXPECT_TRUE(texts(&dialog).contains("3/8")) << texts(&dialog).join(" | ").toStdString();
    }
}

TEST_F(NotificationDetailDialogTest, APlainNotificationLeavesOutDetailsAndExpiry)
{
    NotificationDetailDialog dialog(named(R"({"id": "n2", "title": "系统提示", "content": "<b>维护</b>通知"})"), nullptr);
    EXPECT_EQ(dialog.sectionHeadings(), QStringList({"通知内容", "更多信息"}));
    EXPECT_TRUE(dialog.detailRows().isEmpty());
    // Stops the test unless there are exactly two rows, since both are indexed next. The JSON
    // gives no times, so just the labels are compared, not what follows them.
    ASSERT_EQ(dialog.timeRows().size(), 2);
    EXPECT_TRUE(dialog.timeRows()[0].startsWith("创建时间: "));
    EXPECT_TRUE(dialog.timeRows()[1].startsWith("更新时间: "));
    EXPECT_TRUE(dialog.findChild<QLabel*>("detailContent")->text().contains("&lt;b&gt;维护&lt;/b&gt;通知"))
        << "the server's text is shown as written, never as markup";
}

TEST_F(NotificationDetailDialogTest, OpensOverAHalfDarkBarrierAndTheCloseButtonClosesIt)
{
    QWidget window;
    window.resize(900, 700);
    test::showActive(&window);
    const QPoint beside(20, 20);
    // The lightness is taken before the dialog opens, at a point the dialog will not cover, so the
    // later value can be compared with the same pixel.
    const int plain = window.grab().toImage().pixelColor(beside).lightness();
    NotificationDetailDialog::open(&window, named(R"({"id": "n3", "title": "t"})"));
    NotificationDetailDialog* dialog = nullptr;
    // open() is not used for a result here, so the dialog is looked for among the window's
    // children while events run; the lambda also stores the pointer for the checks below.
    ASSERT_TRUE(test::pumpUntil([&] { return (dialog = window.findChild<NotificationDetailDialog*>()) != nullptr; }));
    advance(400);
    test::processPendingEvents();
    EXPECT_EQ(dialog->size(), QSize(NotificationDetailDialog::kWidth, NotificationDetailDialog::kHeight))
        << "its full height over a window with room for it";
    // Lightness runs from 0 to 255. A plain value of 240 would have to come out between 117 and
    // 123.
    EXPECT_NEAR(window.grab().toImage().pixelColor(beside).lightness(), plain * 0.5, 3) << "black at 50 % beside it";
    QTest::mouseClick(dialog->closeButton()->button(), Qt::LeftButton);
    advance(1000);
    test::processPendingEvents();
    // findChild also finds hidden widgets, so this passes once the dialog is gone from the window,
    // not when it has merely been hidden.
    EXPECT_FALSE(window.findChild<NotificationDetailDialog*>());
}

} // namespace
