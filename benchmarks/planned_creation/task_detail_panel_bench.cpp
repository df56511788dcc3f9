// The task detail panel opened for a completed task with 20,000 log lines,
// against the anchor from the same run: the same task with 20 lines. Its log
// rows are built only as they scroll into the 120 px box, so opening should
// cost no more than 1.5 times the anchor's time and memory. Each measure is
// the panel made and shown as a popover over a shown window and painted;
// memory is the heap it holds while shown. Runs alternate between the two
// tasks; figures are medians, "ratio" the median over the anchor's.
#include "planned_creation/views/task_detail_panel.h"

#include "kit/theme/themed_frame.h"
#include "records/json.h"
#include "support/bench_timing.h"
#include "support/process_memory.h"
#include "support/widget_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

using namespace mofan;

namespace {

constexpr QSize kPanelBenchWindow(1280, 960);
constexpr int kPanelBenchShortLog = 20;
constexpr int kPanelBenchLongLog = 20000;

ScheduledTask panelBenchTask(int logLines)
{
    ScheduledTask task;
    task.id = QStringLiteral("bench-task");
    task.title = QStringLiteral("周末数码新品盘点：三款旗舰手机横评");
    task.scheduledTime = QDateTime::currentDateTime().addDays(-1);
    task.status = TaskStatus::completed;
    task.progress = 1.0;
    task.executionResult = Json{{"content", "## 三款旗舰横评\n\n本周我们上手了 **三款** 新机。\n\n- 影像\n- 续航"}};
    for (int i = 1; i <= logLines; ++i)
        task.executionLogs << QStringLiteral("[09:%1:%2] 第%3步：正在处理内容，生成段落与配图")
                                  .arg((i / 60) % 60, 2, 10, QLatin1Char('0'))
                                  .arg(i % 60, 2, 10, QLatin1Char('0'))
                                  .arg(i);
    return task;
}

struct PanelBenchSample {
    double ms = 0;
    double heapMiB = 0;
};

// Opens the panel beside an anchor, paints the window, reads the heap, and
// closes the panel again outside the timing.
PanelBenchSample openPanelOnce(ThemedFrame& frame, const ScheduledTask& task)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double heapBefore = bench::heapInUseMiB();
    TaskDetailPanel::Params params;
    params.task = task;
    params.anchorRect = QRect(40, 300, 240, 60);
    QElapsedTimer timer;
    timer.start();
    QPointer<TaskDetailPanel> panel = showTaskDetailPanel(&frame, std::move(params));
    frame.repaint();
    PanelBenchSample sample;
    sample.ms = bench::elapsedMs(timer);
    sample.heapMiB = bench::heapInUseMiB() - heapBefore;
    if (panel)
        panel->closePanel();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return sample;
}

void BM_TaskDetailPanelOpen(benchmark::State& state)
{
    ThemedFrame frame;
    frame.resize(kPanelBenchWindow);
    frame.show();
    QCoreApplication::processEvents();
    const ScheduledTask shortTask = panelBenchTask(kPanelBenchShortLog);
    const ScheduledTask longTask = panelBenchTask(kPanelBenchLongLog);
    // Warms fonts, style and caches so the first measures are like the rest.
    for (int i = 0; i < 3; ++i) {
        openPanelOnce(frame, shortTask);
        openPanelOnce(frame, longTask);
    }
    std::vector<double> anchorMs, longMs, anchorHeap, longHeap;
    int round = 0;
    for (auto _ : state) {
        // Alternating which goes first keeps drift out of the ratio.
        const bool shortFirst = round++ % 2 == 0;
        const PanelBenchSample first = openPanelOnce(frame, shortFirst ? shortTask : longTask);
        const PanelBenchSample second = openPanelOnce(frame, shortFirst ? longTask : shortTask);
        const PanelBenchSample& shortSample = shortFirst ? first : second;
        const PanelBenchSample& longSample = shortFirst ? second : first;
        anchorMs.push_back(shortSample.ms);
        longMs.push_back(longSample.ms);
        anchorHeap.push_back(shortSample.heapMiB);
        longHeap.push_back(longSample.heapMiB);
    }
    state.counters["log_20_median_ms"] = bench::median(anchorMs);
    state.counters["log_20000_median_ms"] = bench::median(longMs);
    state.counters["time_ratio"] = bench::median(longMs) / std::max(1e-9, bench::median(anchorMs));
    state.counters["log_20_heap_MiB"] = bench::median(anchorHeap);
    state.counters["log_20000_heap_MiB"] = bench::median(longHeap);
    state.counters["memory_ratio"] = bench::median(longHeap) / std::max(1e-9, bench::median(anchorHeap));
}
BENCHMARK(BM_TaskDetailPanelOpen)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
