// The long text's height report: a burst of layout changes is reported once,
// with the last height, 100 ms after the last change.
#include "instant_creation/actions/views/long_text_height_reporter.h"

#include "core/clock/fake_clock.h"
#include "support/console_capture.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace mofan;

namespace {

// Drives the reporter with a fake clock, so the 100 ms wait is stepped by hand. Each test resizes
// a shown widget, advances the clock, and then checks what the callback heard or what was printed.
// The callback and the console are two separate outputs of one report, read through `heard` and
// `heightLines()`. The widget has to exist before the reporter, which is built inside each test.
class LongTextHeightReporterTest : public ::testing::Test {
protected:
    LongTextHeightReporterTest()
    {
        output->resize(400, 50);
        output->show();
    }
    // Deleting null does nothing, so a test may delete the widget itself as long as it sets
    // `output` to null.
    ~LongTextHeightReporterTest() override { delete output; }

    QStringList heightLines() const
    {
        // Keeps just the lines with the reporter's two prefixes, so other console output cannot
        // upset the exact comparisons.
        QStringList lines;
        for (const QString& text : console.texts())
            if (text.startsWith(QStringLiteral("LongTextOutput")) || text.startsWith(QStringLiteral("测量")))
                lines << text;
        return lines;
    }

    FakeClock clock;
    test::ConsoleCapture console;
    QWidget* output = new QWidget;
    std::vector<int> heard;
};

} // namespace

TEST_F(LongTextHeightReporterTest, ManyChangesWithinAHundredMillisecondsReportOneHeightTheLast)
{
    auto* reporter = new LongTextHeightReporter(output, clock, [this](int height) { heard.push_back(height); });
    // The changes come at 0, 60 and 120 ms. Each gap is shorter than 100 ms, so each change
    // restarts the wait, and the loop ends at 180 ms, 60 ms after the last one.
    for (const int height : {120, 260, 380}) {
        output->resize(400, height);
        clock.advance(60);
    }
    EXPECT_TRUE(heard.empty()) << "60 ms after the last change";
    clock.advance(40);
    EXPECT_EQ(heard, std::vector<int>{380});
    EXPECT_EQ(heightLines(), QStringList{QStringLiteral("LongTextOutput高度变化: 380")});

    // A measure asked for by the view itself counts the same way.
    output->resize(400, 410);
    reporter->measureLongTextOutput();
    clock.advance(100);
    EXPECT_EQ(heard, (std::vector<int>{380, 410}));
    clock.advance(1000);
    EXPECT_EQ(heard.size(), 2u) << "each settled height is reported once";
}

TEST_F(LongTextHeightReporterTest, AnOutputThatWentReportsNothing)
{
    new LongTextHeightReporter(output, clock, [this](int height) { heard.push_back(height); });
    output->resize(400, 300);
    delete output;
    output = nullptr;
    clock.advance(200);
    EXPECT_TRUE(heard.empty());
    // The wait was still pending when the widget went, so its timer must be gone as well, not
    // merely silent.
    EXPECT_EQ(clock.activeTimerCount(), 0u);
}

TEST_F(LongTextHeightReporterTest, AListenerThatFailsIsPrinted)
{
    new LongTextHeightReporter(output, clock, [](int) { throw std::runtime_error("listener gone"); });
    output->resize(400, 90);
    clock.advance(100);
    // The height is printed before the listener runs, so both lines appear even though the
    // listener throws.
    EXPECT_EQ(heightLines(), (QStringList{QStringLiteral("LongTextOutput高度变化: 90"),
                                          QStringLiteral("测量LongTextOutput高度失败: listener gone")}));
}
