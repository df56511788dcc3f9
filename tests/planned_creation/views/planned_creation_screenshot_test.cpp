// Renders the planned-creation page to PNG files in light and dark mode for
// a person to look at (MOFAN_SCREENSHOT_DIR, default "screenshots" under the
// working folder): a month with tasks of every status, a busy day's pop-up
// list, a task opened beside its cell, the narrow calendar, and the guide's
// pages in a wide and a narrow window.
#include "planned_creation/views/planned_creation_page_env.h"

#include "planned_creation/views/day_tasks_popup.h"

#include "core/state/run_detached.h"
#include "kit/hover/tap_area.h"
#include "support/screenshots.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::runTask;

namespace {

class PlannedCreationScreenshots : public test::PlannedCreationPageEnv,
                                   public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        PlannedCreationPageEnv::SetUp();
        setBrightness(GetParam());
    }
    void save(const QString& name)
    {
        settle();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        EXPECT_TRUE(window_->grab().save(QDir(test::screenshotDir()).filePath(name + "-" + mode + ".png")));
    }
    // A month of March 2026 with a task of each status and one busy day.
    void replyBusyMonth()
    {
        const auto at = [](int day, int hour) { return QDateTime(QDate(2026, 3, day), QTime(hour, 0)); };
        Json tasks = Json::array({
            test::pageTaskJson("1", at(2, 9), "completed", "周末数码新品盘点：三款旗舰手机横评"),
            test::pageTaskJson("2", at(4, 10), "failed", "春季护肤指南"),
            test::pageTaskJson("3", at(5, 8), "timeout", "新能源汽车周报"),
            test::pageTaskJson("4", at(9, 12), "cancelled", "城市骑行路线推荐"),
            test::pageTaskJson("5", at(11, 18), "paused", "周末去哪儿：城郊露营地推荐"),
            test::pageTaskJson("6", at(13, 15), "inProgress", "早间财经速递"),
            test::pageTaskJson("7", at(13, 20), "scheduled", "晚间理财小课堂"),
            test::pageTaskJson("8", at(18, 9), "scheduled", "家常菜谱：十分钟快手早餐"),
            test::pageTaskJson("9", at(25, 9), "scheduled", "读书笔记：《长安的荔枝》"),
        });
        const char* busy[] = {"AI绘画入门", "职场沟通技巧", "亲子阅读书单", "夏季减脂食谱", "旅行摄影构图", "宠物健康常识"};
        const char* states[] = {"completed", "completed", "failed", "scheduled", "scheduled", "paused"};
        for (int i = 0; i < 6; ++i)
            tasks.push_back(test::pageTaskJson("b" + std::to_string(i), at(20, 8 + i), states[i], busy[i]));
        replyMonth("2026-03", tasks);
    }
};

TEST_P(PlannedCreationScreenshots, AMonthWithTasksOfEveryStatus)
{
    replyBusyMonth();
    openPage();
    test::pointerEnters(cell(QDate(2026, 3, 17)));
    save("planned-month");
    test::pointerLeaves(cell(QDate(2026, 3, 17)));

    // The busy day's list beside its dots.
    CalendarDayCell* busy = cell(QDate(2026, 3, 20));
    ASSERT_NE(busy, nullptr);
    QTest::mouseClick(busy->markers(), Qt::LeftButton);
    save("planned-day-popup");
    auto* popup = window_->findChild<DayTasksPopup*>();
    ASSERT_NE(popup, nullptr);
    popup->closePopup();

    // A chip's task beside its cell.
    DayTaskChipList* chips = cell(QDate(2026, 3, 4))->chips();
    QTest::mouseClick(chips, Qt::LeftButton, {}, chips->chipRect(0).center().toPoint());
    save("planned-task-popover");
}

TEST_P(PlannedCreationScreenshots, TheNarrowCalendar)
{
    replyBusyMonth();
    window_->resize(1000, 800);
    openPage();
    save("planned-month-narrow");
}

TEST_P(PlannedCreationScreenshots, TheGuideWideAndNarrow)
{
    runTask(store_->remove(PlannedCreationPage::kTutorialKey));
    openPage();
    ASSERT_TRUE(test::pumpUntil([this] { return guide() != nullptr; }));
    settle();
    save("planned-guide-wide-0");
    const char* pages[] = {"planned-guide-wide-1", "planned-guide-wide-2", "planned-guide-wide-3",
                           "planned-guide-wide-4"};
    for (const char* name : pages) {
        QTest::mouseClick(guide()->mainButton(), Qt::LeftButton);
        save(QString::fromUtf8(name));
    }
    closeAll();
    // The page keeps the window wider than the narrow layout; the guide alone does not.
    leavePage();
    window_->resize(560, 900);
    runDetached([](QWidget* window) -> QCoro::Task<> {
        std::function<void()> noCloseAction;
        co_await showModalDialog(new PlannedCreationGuide, window, noCloseAction, ModalDismissal::byEscape);
    }(window_.get()));
    settle();
    save("planned-guide-narrow-0");
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(guide()->mainButton(), Qt::LeftButton);
        settle();
    }
    save("planned-guide-narrow-3");
}

INSTANTIATE_TEST_SUITE_P(Modes, PlannedCreationScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
