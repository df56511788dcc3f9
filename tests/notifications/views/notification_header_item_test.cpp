// The notification button with its unread polling and the panel it opens.
#include "notifications/views/notification_header_item.h"

#include "notifications/notifications_view_env.h"
#include "notifications/views/notification_button.h"
#include "notifications/views/notification_panel.h"
#include "notifications/views/unread_badge.h"

#include "support/console_capture.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Drives the header's notification item against the test server: its badge, its polling and the
// panel it opens. A test sets the server's reply, places the item in the window, moves the fake
// clock and settles before it counts requests or reads the badge. Settling depends on how many
// owners the cubit has at rest, so that number must follow the widgets that are alive. Console
// output is captured where the log lines are part of what is checked.
class NotificationHeaderItemTest : public NotificationsViewEnv {
protected:
    // The item at the top right corner of the window, like the header's.
    NotificationHeaderItem* placeItem()
    {
        // The lookup captures a copy of the shared pointer, which makes it an owner of the cubit
        // for as long as the item keeps it.
        auto* item = new NotificationHeaderItem([cubit = cubit_] { return cubit; }, window_.get());
        item->setGeometry(window_->width() - NotificationButton::kSize, 12, NotificationButton::kSize,
                          NotificationButton::kSize);
        item->show();
        return item;
    }
    // Ours, the item's lookup and its button hold the cubit while nothing runs.
    void settleItem() { settleWith(3); }
    // owners_ has to be right before settle() runs: 3 while an item is placed, 1 once it has been
    // deleted and just the fixture's pointer is left.
    void settleWith(long owners)
    {
        owners_ = owners;
        settle();
    }
    // Keeps the lines that mention polling or NotificationCubit, in the order they were written,
    // so unrelated output cannot upset the counts.
    QStringList pollLines(const ConsoleCapture& console) const
    {
        QStringList out;
        for (const auto& line : console.lines())
            if (line.text.contains("轮询") || line.text.contains("NotificationCubit"))
                out << line.text;
        return out;
    }
};

TEST_F(NotificationHeaderItemTest, TheBadgeShowsNothingADotOrACappedCount)
{
    struct Case {
        int unread;
        bool shown;
        QString text;
    };
    // From 1 to 99 the badge shows without text, as a dot; 99 and 100 sit on either side of the
    // step to "99+". At 0 it is hidden.
    const Case cases[] = {{0, false, ""}, {5, true, ""}, {99, true, ""}, {100, true, "99+"}, {150, true, "99+"}};
    auto* item = placeItem();
    for (const Case& c : cases) {
        server_.replyJson("GET", kUnreadCountPath, summary(c.unread, false));
        // Refreshes directly instead of waiting for a poll, so the clock stands still between
        // cases. The same item serves all of them, so the badge also has to change from one state
        // to the next.
        refreshUnreadBadge([cubit = cubit_] { return cubit; });
        settleItem();
        UnreadBadge* badge = item->button()->badge();
        EXPECT_EQ(badge->isVisible(), c.shown) << c.unread;
        EXPECT_EQ(badge->text(), c.text) << c.unread;
    }
    const QRect badge = item->button()->badge()->geometry();
    EXPECT_LE(badge.top(), 8);
    // QRect::right() is the last column inside the rectangle, one less than left plus width. The
    // extra 1 allows for that, so the badge ends at most 8 pixels from the button's right edge.
    EXPECT_GE(badge.right(), NotificationButton::kSize - 8 - 1);
}

TEST_F(NotificationHeaderItemTest, PollsAtOnceThenEveryThirtySecondsUntilItGoes)
{
    server_.replyJson("GET", kUnreadCountPath, summary(3, false));
    ConsoleCapture console;
    auto* item = placeItem();
    settleItem();
    EXPECT_EQ(server_.requestCount(kUnreadCountPath), 1u) << "one refresh when it is set up";
    EXPECT_TRUE(item->button()->badge()->isVisible());

    // One millisecond short of the period must bring no request; the next millisecond completes
    // 30,000 and brings the second.
    clock_->advance(29'999);
    settleItem();
    EXPECT_EQ(server_.requestCount(kUnreadCountPath), 1u);
    clock_->advance(1);
    settleItem();
    EXPECT_EQ(server_.requestCount(kUnreadCountPath), 2u);
    // 60,000 ms spans two periods, so the count goes from 2 to 4. The log has one line fewer than
    // there are requests, because the refresh at set-up writes none.
    clock_->advance(60'000);
    settleItem();
    EXPECT_EQ(server_.requestCount(kUnreadCountPath), 4u);
    EXPECT_EQ(pollLines(console), QStringList({"🔄 轮询", "🔄 轮询", "🔄 轮询"}));

    delete item;
    // Long enough for four more ticks, had the timer outlived the item.
    clock_->advance(120'000);
    settleWith(1);
    EXPECT_EQ(server_.requestCount(kUnreadCountPath), 4u) << "no tick after it went";
    EXPECT_EQ(pollLines(console).size(), 3);
}

TEST_F(NotificationHeaderItemTest, TheButtonTintsUnderThePointerOverTwoHundredMilliseconds)
{
    int taps = 0;
    NotificationButton button(cubit_, [&] { ++taps; }, window_.get());
    button.show();
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button.size(), QSize(40, 40));
    pointerEnters(&button);
    // Halfway through, the value is just required to lie strictly between the ends, which leaves
    // the easing curve free.
    clock_->advance(100);
    EXPECT_GT(button.hoverValue(), 0.0);
    EXPECT_LT(button.hoverValue(), 1.0);
    clock_->advance(100);
    EXPECT_DOUBLE_EQ(button.hoverValue(), 1.0);
    pointerLeaves(&button);
    clock_->advance(200);
    EXPECT_DOUBLE_EQ(button.hoverValue(), 0.0);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
}

TEST_F(NotificationHeaderItemTest, WithoutACubitTheRefreshSaysSoAndDoesNothing)
{
    ConsoleCapture console;
    // The lookup returns an empty pointer. The refresh must cope with that by logging a single
    // line and sending nothing to any path.
    refreshUnreadBadge([] { return std::shared_ptr<NotificationCubit>(); });
    const QStringList lines = pollLines(console);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("❌ 通知按钮获取NotificationCubit失败: ")) << qPrintable(lines[0]);
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(NotificationHeaderItemTest, ThePanelOpensUnderTheButtonFlushRightAndTheBarrierClosesIt)
{
    server_.replyJson("GET", kUnreadCountPath, summary(0, false));
    auto* item = placeItem();
    settleItem();
    QTest::mouseClick(item->button(), Qt::LeftButton);
    AnchoredPanelEntry* entry = item->panelEntry();
    ASSERT_TRUE(entry);
    auto* panel = qobject_cast<NotificationPanel*>(entry->panel());
    ASSERT_TRUE(panel);
    clock_->advance(200);
    processPendingEvents();

    // Both rectangles are mapped to window coordinates, because the panel and the button have
    // different parents.
    const QRect inWindow(panel->mapTo(window_.get(), QPoint(0, 0)), panel->size());
    const QRect button(item->button()->mapTo(window_.get(), QPoint(0, 0)), item->button()->size());
    EXPECT_EQ(inWindow.size(), QSize(NotificationPanel::kWidth, NotificationPanel::kHeight));
    // bottom() is the last row inside, so adding 1 gives the first row below, and 8 is the gap. A
    // button 40 high at y 12 has bottom() 51, which puts the panel's top at 60.
    EXPECT_EQ(inWindow.top(), button.bottom() + 1 + 8);
    EXPECT_EQ(inWindow.right(), window_->width() - 1) << "flush with the window's right edge";

    const std::size_t requests = server_.requestCount();
    // The click goes to the entry itself, near the window's bottom left corner, away from the
    // panel on the right.
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(20, window_->height() - 20));
    processPendingEvents();
    EXPECT_FALSE(item->panelEntry()) << "a click on the barrier closes it";
    EXPECT_EQ(server_.requestCount(), requests) << "without any request";

    QTest::mouseClick(item->button(), Qt::LeftButton);
    ASSERT_TRUE(item->panelEntry()) << "and it opens again";
}

} // namespace
