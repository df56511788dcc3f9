// The task page's list with 1,000 tasks loaded: showing the pane (made, given
// the list and painted in its window; target under 100 ms), and one task
// replaced by a poll's answer until its card is painted (target under 16 ms,
// one frame), and until the whole window is painted again. Cards are built only as their rows come into view and a
// list with the same ids updates only the built cards. Figures are medians,
// with the 99th percentile of the replacement.
#include "studio_tasks/views/global_task_list_pane.h"

#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "kit/theme/themed_frame.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace mofan;

namespace {

constexpr int kTaskBenchCount = 1000;
constexpr int kTaskBenchWidth = 1920;

QList<GlobalTask> taskBenchTasks()
{
    QList<GlobalTask> tasks;
    for (int i = 0; i < kTaskBenchCount; ++i) {
        GlobalTask task;
        task.id = QStringLiteral("task-%1").arg(i);
        task.title = QStringLiteral("第%1个任务：春日街头的咖啡馆与城市生活").arg(i);
        task.description = QStringLiteral("写一篇关于城市清晨的随笔，配三张图片，发布到各个平台。");
        task.status = i % 3 == 0 ? GlobalTaskStatus::inProgress : GlobalTaskStatus::assigned;
        TaskAssignment assignment;
        assignment.id = task.id + QStringLiteral("-a");
        assignment.progressPercentage = i % 100;
        AIStudio studio;
        studio.id = QStringLiteral("s1");
        studio.name = QStringLiteral("写作工作室");
        assignment.studio = studio;
        task.assignments.push_back(assignment);
        tasks << task;
    }
    return tasks;
}

struct TaskBenchFigures {
    double showMs = 0;
    double changedMs = 0; // the new list taken and the changed card painted
    double replaceMs = 0; // and the whole window painted again
    double replaceP99Ms = 0;
    int built = 0;
};

TaskBenchFigures& figures()
{
    static TaskBenchFigures measured;
    return measured;
}

void BM_ShowPaneWith1000Tasks(benchmark::State& state)
{
    Clock::setInstance(std::make_shared<FakeClock>());
    const QList<GlobalTask> tasks = taskBenchTasks();
    std::vector<double> samples;
    for (auto _ : state) {
        ThemedFrame frame;
        frame.resize(kTaskBenchWidth, 1000);
        auto* row = new QHBoxLayout(&frame);
        row->setContentsMargins(0, 0, 0, 0);
        QElapsedTimer timer;
        timer.start();
        auto* pane = new GlobalTaskListPane({});
        pane->setInput({.tasks = tasks, .hasMore = true, .currentPage = 0, .totalCount = 5000});
        row->addWidget(pane);
        frame.show();
        QCoreApplication::processEvents();
        frame.repaint();
        samples.push_back(bench::elapsedMs(timer));
        figures().built = pane->builtCardCount();
        state.PauseTiming();
        frame.hide();
        state.ResumeTiming();
    }
    figures().showMs = bench::median(samples);
    Clock::setInstance(nullptr);
}
BENCHMARK(BM_ShowPaneWith1000Tasks)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ReplaceOneTask(benchmark::State& state)
{
    Clock::setInstance(std::make_shared<FakeClock>());
    {
        QList<GlobalTask> tasks = taskBenchTasks();
        ThemedFrame frame;
        frame.resize(kTaskBenchWidth, 1000);
        auto* row = new QHBoxLayout(&frame);
        row->setContentsMargins(0, 0, 0, 0);
        auto* pane = new GlobalTaskListPane({});
        pane->setInput({.tasks = tasks, .selectedIndex = 0, .hasMore = true, .totalCount = 5000});
        row->addWidget(pane);
        frame.show();
        QCoreApplication::processEvents();
        frame.repaint();
        std::vector<double> samples, inputs, posteds;
        int round = 0;
        for (auto _ : state) {
            // A poll's answer: the selected task moved on a step.
            tasks[0].assignments.front().progressPercentage = 1 + (round++ % 98);
            QElapsedTimer timer;
            timer.start();
            pane->setInput({.tasks = tasks, .selectedIndex = 0, .hasMore = true, .totalCount = 5000});
            const double input = bench::elapsedMs(timer);
            QCoreApplication::sendPostedEvents();
            const double posted = bench::elapsedMs(timer);
            frame.repaint();
            samples.push_back(bench::elapsedMs(timer));
            inputs.push_back(input);
            posteds.push_back(posted);
            bench::deleteLaterUntimed(state);
        }
        figures().replaceMs = bench::median(samples);
        figures().changedMs = bench::median(posteds);
        figures().replaceP99Ms = bench::percentile(samples, 0.99);
        state.counters["input_ms"] = bench::median(inputs);
        state.counters["posted_ms"] = bench::median(posteds);
    }
    Clock::setInstance(nullptr);
}
BENCHMARK(BM_ReplaceOneTask)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    const int status = bench::runQuietWidgetBenchmarks(argc, argv);
    const TaskBenchFigures& f = figures();
    if (f.showMs > 0 || f.replaceMs > 0) {
        std::printf("\nshowing the pane with %d tasks: %.2f ms (target under 100 ms: %s), %d cards built\n",
                    kTaskBenchCount, f.showMs, f.showMs < 100.0 ? "met" : "MISSED", f.built);
        std::printf("one task replaced, its card painted: %.2f ms (target under 16 ms: %s); the whole window painted: "
                    "%.2f ms, p99 %.2f ms\n",
                    f.changedMs, f.changedMs < 16.0 ? "met" : "MISSED", f.replaceMs, f.replaceP99Ms);
    }
    return status;
}
