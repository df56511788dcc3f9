// The planned-creation calendar given a month of 600 tasks, against the
// anchor from the same run: the same month with one task a day. Each measure
// is the month's tasks grouped by day and the calendar grid made, laid out
// in a shown window and painted, so it should cost no more than twice the
// anchor's time, and under 100 ms. A cell paints only the chips in its view
// and its dots, not a widget per task. Runs alternate between the two months;
// figures are medians, "ratio" the median over the anchor's.
#include "planned_creation/models/planned_day_tasks.h"
#include "planned_creation/views/day_task_chip.h"
#include "planned_creation/views/planned_calendar.h"

#include "kit/theme/themed_frame.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLayout>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace mofan;

namespace {

constexpr QSize kCalendarBenchWindow(1280, 960);
const QDate kCalendarBenchMonth(2026, 3, 1);

PlannedTaskList calendarBenchTasks(int count)
{
    static const TaskStatus statuses[] = {TaskStatus::scheduled, TaskStatus::completed, TaskStatus::failed,
                                          TaskStatus::inProgress, TaskStatus::paused, TaskStatus::timeout,
                                          TaskStatus::cancelled};
    const int days = kCalendarBenchMonth.daysInMonth();
    PlannedTaskList tasks;
    tasks.reserve(count);
    for (int i = 0; i < count; ++i) {
        ScheduledTask task;
        task.id = QStringLiteral("bench-%1").arg(i);
        task.title = QStringLiteral("第%1篇：周末数码新品盘点与城市慢生活指南").arg(i + 1);
        task.scheduledTime = QDateTime(kCalendarBenchMonth.addDays(i % days), QTime(8 + i % 12, (i * 7) % 60));
        task.status = statuses[i % 7];
        tasks.append(makeRef<ScheduledTask>(task));
    }
    return tasks;
}

// Groups the month, makes the grid in the shown window, lays it out and
// paints it; the grid goes again outside the timing. A grid whose cells got
// no room measured nothing: it fails the run.
double showMonthOnce(ThemedFrame& frame, const PlannedTaskList& tasks)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QElapsedTimer timer;
    timer.start();
    const PlannedDayGrouping grouping = groupTasksByDay(tasks);
    auto* grid = new CalendarGrid(kCalendarBenchMonth, {}, &frame);
    grid->setInputs(kCalendarBenchMonth, kCalendarBenchMonth, grouping.tasksByDay);
    frame.layout()->addWidget(grid);
    grid->show();
    frame.layout()->activate();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    frame.repaint();
    const double ms = bench::elapsedMs(timer);
    const CalendarDayCell* cell = grid->cellFor(kCalendarBenchMonth);
    if (!cell || cell->width() < 100 || cell->chips()->height() <= 0)
        return -1;
    delete grid;
    QCoreApplication::processEvents();
    return ms;
}

void BM_CalendarMonthFirstLayout(benchmark::State& state)
{
    ThemedFrame frame;
    frame.resize(kCalendarBenchWindow);
    new QVBoxLayout(&frame);
    frame.show();
    QCoreApplication::processEvents();
    const PlannedTaskList daily = calendarBenchTasks(kCalendarBenchMonth.daysInMonth());
    const PlannedTaskList busy = calendarBenchTasks(600);
    // Warms fonts, style and caches so the first measures are like the rest.
    for (int i = 0; i < 3; ++i) {
        showMonthOnce(frame, daily);
        showMonthOnce(frame, busy);
    }
    std::vector<double> anchorMs, busyMs;
    int round = 0;
    if (showMonthOnce(frame, busy) < 0) {
        state.SkipWithError("the grid was not laid out");
        return;
    }
    for (auto _ : state) {
        // Alternating which goes first keeps drift out of the ratio.
        const bool dailyFirst = round++ % 2 == 0;
        const double first = showMonthOnce(frame, dailyFirst ? daily : busy);
        const double second = showMonthOnce(frame, dailyFirst ? busy : daily);
        anchorMs.push_back(dailyFirst ? first : second);
        busyMs.push_back(dailyFirst ? second : first);
    }
    state.counters["one_a_day_median_ms"] = bench::median(anchorMs);
    state.counters["tasks_600_median_ms"] = bench::median(busyMs);
    state.counters["tasks_600_p99_ms"] = bench::percentile(busyMs, 0.99);
    state.counters["time_ratio"] = bench::median(busyMs) / std::max(1e-9, bench::median(anchorMs));
}
BENCHMARK(BM_CalendarMonthFirstLayout)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
