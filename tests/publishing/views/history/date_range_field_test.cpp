// The date range field and its dialog: what a fresh field shows, what it
// reports on confirming and clearing, which days can be picked, the month the
// calendar opens on, and cancelling.
#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "kit/buttons/general_button.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/svg_icon.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/text/general_text.h"
#include "publishing/views/history/date_range_field.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QAbstractItemModel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace mofan;

namespace {

using Reported = std::pair<std::optional<QDate>, std::optional<QDate>>;

// Fixture for one DateRangeField in a shown window. A test opens the dialog with openDialog, picks
// days on its calendar, confirms or dismisses it, and calls waitClosed before it reads `reported`,
// where the field's callback leaves its start and end dates.
class DateRangeFieldTest : public ::testing::Test {
protected:
    DateRangeFieldTest()
    {
        // The fake clock goes in before the field is built, so "today" is 13 May 2024 and not the
        // machine's date.
        Clock::setInstance(clock);
        host.resize(900, 700);
        // `host` is the parent and owns the field, so the raw pointer is not deleted here.
        field = new DateRangeField([this](std::optional<QDate> start, std::optional<QDate> end) {
            reported.push_back({start, end});
        }, &host);
        field->setGeometry(20, 20, 300, 40);
        test::showActive(&host);
    }
    // The clock instance is global state; resetting it keeps this fixed date from reaching later
    // tests in the same process.
    ~DateRangeFieldTest() override { Clock::setInstance(nullptr); }

    DateRangeDialog* openDialog()
    {
        // Returns null after a failed expectation when no dialog appears, because the ASSERT
        // macros cannot be used in a function that returns a value. Callers therefore assert the
        // pointer before using it.
        QTest::mouseClick(field->box(), Qt::LeftButton, {}, QPoint(10, 10));
        DateRangeDialog* dialog = nullptr;
        // The condition assigns `dialog` while testing it, so the pointer found by the last poll
        // is the one returned.
        EXPECT_TRUE(test::pumpUntil([&] { return (dialog = host.findChild<DateRangeDialog*>()) != nullptr; }));
        return dialog;
    }

    // Waits until the dialog is gone from the window.
    void waitClosed()
    {
        // Fake time is moved on before polling, so a close that waits on this clock can finish.
        clock->advance(1000);
        EXPECT_TRUE(test::pumpUntil([&] { return host.findChild<DateRangeDialog*>() == nullptr; }));
    }

    // The cell of the calendar's shown month that holds the day.
    static QModelIndex dayCell(QTableView* view, int day)
    {
        // The scan starts at row 1 because row 0 of Qt's calendar grid holds the weekday names.
        // The grid also shows days of the neighbouring months and the first match wins: in May
        // 2024 a search for 30 would meet 30 April first, while 12 and 20 occur once.
        QAbstractItemModel* model = view->model();
        for (int row = 1; row < model->rowCount(); ++row)
            for (int column = 0; column < model->columnCount(); ++column) {
                const QModelIndex index = model->index(row, column);
                if (model->data(index, Qt::DisplayRole).toInt() == day)
                    return index;
            }
        // An invalid index means no cell shows that number; callers check isValid() before
        // clicking.
        return {};
    }

    // Today for these tests. Thirty days earlier is 13 April, which decides the month the calendar
    // opens on.
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(QDateTime(QDate(2024, 5, 13), QTime(10, 0)));
    QWidget host;
    DateRangeField* field = nullptr;
    // One entry per callback, in the order they came.
    std::vector<Reported> reported;
};

} // namespace

TEST_F(DateRangeFieldTest, AFreshFieldShowsBothPromptsAndTheCalendarIconWithoutClearing)
{
    EXPECT_EQ(field->startText()->text(), "开始日期");
    EXPECT_EQ(field->endText()->text(), "结束日期");
    // The "~" between the two texts is looked up among the field's text children, and it must be
    // visible as well as present.
    bool tildeShown = false;
    for (auto* text : field->findChildren<GeneralText*>())
        tildeShown = tildeShown || (text->text() == "~" && text->isVisible());
    EXPECT_TRUE(tildeShown);
    ASSERT_TRUE(field->calendarIcon());
    EXPECT_TRUE(field->calendarIcon()->isVisible());
    EXPECT_EQ(field->calendarIcon()->path(), "assets/icons/24x/calendar.svg");
    // clearButton() gives null while no date is set, so the pointer itself tells whether clearing
    // is offered.
    EXPECT_FALSE(field->clearButton());
}

TEST_F(DateRangeFieldTest, AStartDayAloneIsReportedWithNoEnd)
{
    DateRangeDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->startText()->text(), "开始日期");
    EXPECT_EQ(dialog->calendar()->size(), QSize(600, 350));
    // pick() hands the day straight to the calendar without a mouse click.
    dialog->calendar()->pick(QDate(2024, 5, 3));
    EXPECT_EQ(dialog->startText()->text(), "2024-05-03");
    EXPECT_EQ(dialog->endText()->text(), "结束日期");
    EXPECT_TRUE(reported.empty()) << "nothing is reported before confirming";
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    waitClosed();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], Reported(QDate(2024, 5, 3), std::nullopt));
    EXPECT_EQ(field->startText()->text(), "2024-05-03");
    EXPECT_EQ(field->endText()->text(), "结束日期");
    EXPECT_TRUE(field->clearButton());
    // The icon still exists once a date is set; it is hidden while the clear button is there.
    EXPECT_FALSE(field->calendarIcon()->isVisible());
}

TEST_F(DateRangeFieldTest, ClearingReportsNoDatesEvenWithOnlyOneSet)
{
    DateRangeDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    dialog->calendar()->pick(QDate(2024, 5, 8));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    waitClosed();
    ASSERT_TRUE(field->clearButton());
    QTest::mouseClick(field->clearButton(), Qt::LeftButton);
    // The first report came from confirming, the second from clearing.
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1], Reported(std::nullopt, std::nullopt));
    EXPECT_EQ(field->startText()->text(), "开始日期");
    EXPECT_FALSE(field->clearButton());
    EXPECT_TRUE(host.findChild<DateRangeDialog*>() == nullptr) << "clearing opens no dialog";
}

TEST_F(DateRangeFieldTest, TwoPicksMakeARangeInEitherOrder)
{
    DateRangeDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    DateRangeCalendar* calendar = dialog->calendar();
    calendar->pick(QDate(2024, 5, 10));
    // The second pick is earlier than the first, so the calendar has to swap them: 10 May then 20
    // April gives 20 April to 10 May.
    calendar->pick(QDate(2024, 4, 20));
    EXPECT_EQ(calendar->range(), (DateRange{QDate(2024, 4, 20), QDate(2024, 5, 10)}));
    EXPECT_EQ(dialog->endText()->text(), "2024-05-10");
    // 1 May lies inside the finished range, yet it becomes a new start with no end instead of
    // moving either edge.
    calendar->pick(QDate(2024, 5, 1));
    EXPECT_EQ(calendar->range(), (DateRange{QDate(2024, 5, 1), std::nullopt})) << "a third pick starts anew";
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    waitClosed();
    EXPECT_EQ(reported.back(), Reported(QDate(2024, 5, 1), std::nullopt));
}

TEST_F(DateRangeFieldTest, TheCalendarOpensAMonthBackAndTodayIsTheLastDayToPick)
{
    DateRangeDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    DateRangeCalendar* calendar = dialog->calendar();
    EXPECT_EQ(calendar->yearShown(), 2024);
    // 13 May less 30 days is 13 April, hence month 4.
    EXPECT_EQ(calendar->monthShown(), 4) << "the month of today - 30 days";
    EXPECT_EQ(calendar->maximumDate(), QDate(2024, 5, 13));

    // A click on a day of the shown month picks it; one after today does nothing.
    calendar->setCurrentPage(2024, 5);
    // The calendar's day grid is an inner table view, so it is found by type.
    auto* view = calendar->findChild<QTableView*>();
    ASSERT_TRUE(view);
    const QModelIndex twelfth = dayCell(view, 12);
    ASSERT_TRUE(twelfth.isValid());
    // A table view takes mouse events on its viewport, and visualRect gives the cell's place in
    // the viewport's coordinates.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(twelfth).center());
    EXPECT_EQ(calendar->range(), (DateRange{QDate(2024, 5, 12), std::nullopt}));
    // The 20th is clicked and the 14th is picked directly, so both ways in are tried with a day
    // after today. Had either been taken, the range would now have an end.
    const QModelIndex twentieth = dayCell(view, 20);
    ASSERT_TRUE(twentieth.isValid());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(twentieth).center());
    calendar->pick(QDate(2024, 5, 14));
    EXPECT_EQ(calendar->range(), (DateRange{QDate(2024, 5, 12), std::nullopt})) << "days after today are not taken";
    // The maximum date itself can be picked, so the 13th closes the range begun on the 12th.
    calendar->pick(QDate(2024, 5, 13));
    EXPECT_EQ(calendar->range(), (DateRange{QDate(2024, 5, 12), QDate(2024, 5, 13)})) << "today is";
}

TEST_F(DateRangeFieldTest, CancelAndAClickOutsideKeepThePreviousDates)
{
    DateRangeDialog* dialog = openDialog();
    ASSERT_TRUE(dialog);
    dialog->calendar()->pick(QDate(2024, 5, 1));
    dialog->calendar()->pick(QDate(2024, 5, 5));
    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    waitClosed();
    ASSERT_EQ(reported.size(), 1u);

    dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->calendar()->range(), (DateRange{QDate(2024, 5, 1), QDate(2024, 5, 5)}))
        << "the dialog starts from the field's range";
    dialog->calendar()->pick(QDate(2024, 4, 2));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    waitClosed();

    dialog = openDialog();
    ASSERT_TRUE(dialog);
    dialog->calendar()->pick(QDate(2024, 4, 3));
    // The first overlay entry is clicked near its corner, at (2, 2), which counts as a click
    // outside the dialog.
    QWidget* barrier = OverlayLayer::of(&host)->entries().front();
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(2, 2));
    waitClosed();

    // The count is still that of the first confirmation, after one cancelled and one dismissed
    // dialog that each had a new pick.
    EXPECT_EQ(reported.size(), 1u) << "neither is reported";
    EXPECT_EQ(field->startText()->text(), "2024-05-01");
    EXPECT_EQ(field->endText()->text(), "2024-05-05");
    EXPECT_EQ(field->range(), (DateRange{QDate(2024, 5, 1), QDate(2024, 5, 5)}));
}
