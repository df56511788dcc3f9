// The editor's scroll step: a linear glide of 150 ms to the offset.
#include "support/async.h"
#include "support/kit_test_util.h"

#include "kit/scroll/scroll_step.h"

#include <QScrollBar>

namespace mofan {
namespace {

// Drives animateScrollTo on a fake clock: the constructor parks the bar at 100 of 1000, start()
// launches the glide, and the tests advance time and read the bar's value between steps.
class ScrollStep : public test::WithFakeClock {
protected:
    ScrollStep()
    {
        bar->setRange(0, 1000);
        bar->setValue(100);
    }

    // Starts the step; `finished` turns true when its task ends.
    void start(int offset)
    {
        // The lambda captures nothing: a coroutine copies its parameters into its own frame, while
        // captures would die with this temporary lambda before the first resume.
        task = [](QScrollBar* b, int to, bool* done) -> QCoro::Task<> {
            co_await animateScrollTo(b, to);
            *done = true;
        }(bar.get(), offset, &finished);
    }

    std::unique_ptr<QScrollBar> bar = std::make_unique<QScrollBar>(Qt::Vertical);
    QCoro::Task<> task;
    bool finished = false;
};

TEST_F(ScrollStep, GlidesAtAnEvenPaceAndArrivesAfter150Ms)
{
    start(400);
    advance(48);
    // From 100 to 400 is 300, so 48 ms give 100 + 300 x 48 / 150 = 196.
    EXPECT_EQ(bar->value(), 196) << "48 / 150 of the way";
    advance(48);
    EXPECT_EQ(bar->value(), 292) << "96 / 150 of the way";
    EXPECT_FALSE(finished);
    advance(150 - 96);
    EXPECT_EQ(bar->value(), 400);
    ASSERT_TRUE(test::pumpUntil([&] { return finished; }));
}

TEST_F(ScrollStep, NegativeOffsetScrollsToTheTop)
{
    start(-20);
    advance(150);
    EXPECT_EQ(bar->value(), 0);
    ASSERT_TRUE(test::pumpUntil([&] { return finished; }));
}

TEST_F(ScrollStep, EndsWhenTheScrollBarGoes)
{
    start(900);
    advance(32);
    bar.reset();
    // This step falls after the bar is deleted, yet the task must still end and leave no timer.
    advance(16);
    ASSERT_TRUE(test::pumpUntil([&] { return finished; }));
    EXPECT_EQ(clock->activeTimerCount(), 0u);
}

} // namespace
} // namespace mofan
