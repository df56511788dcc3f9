// The capability management page's two hot paths. The filter over 2,000
// capabilities with 300-character prompts, as every keystroke of the search
// runs it (a search text found in a few, one found in none, a category with a
// status); target under 2 ms each. And the grid drawn again after one card's
// status changed with 500 capabilities loaded (the holder's new state
// emitted, laid out and painted; the cards in view take their new records);
// target under 30 ms. Figures are medians.
#include "studio/models/capability_filters.h"
#include "studio/services/capability_api.h"
#include "studio/state/capability_cubit.h"
#include "studio/views/capabilities/capability_grid_view.h"

#include "kit/theme/themed_frame.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace mofan;

namespace {

// A fixed size keeps the number of cards in view, and with it the painting work, the same from run
// to run.
constexpr QSize kGridBenchWindow(1440, 900);

// Every field follows from the index alone, so runs are comparable. Names repeat every 6 entries,
// categories every 3 and the inactive status every 4: entry 12 is 周报助手12 in 写作 and inactive, entry
// 13 is 科技评测13 in 通用 and active.
QList<SoftCapability> gridBenchCapabilities(int count)
{
    const QStringList names = {QStringLiteral("周报助手"), QStringLiteral("科技评测"), QStringLiteral("种草文案"),
                               QStringLiteral("翻译润色"), QStringLiteral("心理咨询"), QStringLiteral("标题生成")};
    const QStringList categories = {QStringLiteral("写作"), QStringLiteral("通用"), QStringLiteral("编程")};
    QList<SoftCapability> list;
    for (int i = 0; i < count; ++i) {
        SoftCapability c;
        c.id = QStringLiteral("cap-%1").arg(i);
        c.name = names[i % names.size()] + QString::number(i);
        c.description = QStringLiteral("按用户给出的主题写作，语言轻松生动");
        // The sentence has 30 characters, so ten of them make the 300 of a long prompt.
        c.prompt = QStringLiteral("你是一名资深编辑。请根据用户给出的主题写一篇结构清晰的文章。").repeated(10);
        c.category = categories[i % categories.size()];
        c.tags = {QStringLiteral("日常"), QStringLiteral("效率")};
        c.variables = {QStringLiteral("topic")};
        c.status = i % 4 == 0 ? CapabilityStatus::inactive : CapabilityStatus::active;
        list.append(c);
    }
    return list;
}

void BM_FilterVisibleCapabilities(benchmark::State& state)
{
    const QList<SoftCapability> all = gridBenchCapabilities(2000);
    struct Query {
        std::optional<QString> category;
        QString search;
        std::optional<CapabilityStatus> status;
    };
    // The first text is part of names such as 周报助手12 and 周报助手102. The second is in none of the
    // generated texts, so no early hit can shorten the search. The third pairs category and
    // status: of 2,000 entries 667 are in 写作 and 167 of those are inactive, which leaves 500.
    const std::vector<Query> queries{{std::nullopt, QStringLiteral("周报助手1"), std::nullopt},
                                     {std::nullopt, QStringLiteral("没有这个词"), std::nullopt},
                                     {QStringLiteral("写作"), QString(), CapabilityStatus::active}};
    const Query& query = queries[std::size_t(state.range(0))];
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QList<SoftCapability> visible = filterVisibleCapabilities(all, query.category, query.search, query.status);
        // The clock is read before the result list is destroyed, so freeing it is not part of the
        // median.
        times.push_back(bench::elapsedMs(timer));
        benchmark::DoNotOptimize(visible.size());
    }
    state.counters["median_ms"] = bench::median(times);
    std::printf("filter of 2000 capabilities, query %d: %.3f ms (target under 2 ms)\n", int(state.range(0)),
                bench::median(times));
}
// The range is the index into the queries, so a query added there needs a higher upper bound here.
// The fixed count gives 200 samples for each median.
BENCHMARK(BM_FilterVisibleCapabilities)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_GridAfterOneStatusChange(benchmark::State& state)
{
    auto cubit = std::make_shared<CapabilityCubit>(std::make_shared<CapabilityAPI>());
    CapabilityListState loaded;
    loaded.virtualHumanId = QStringLiteral("vh1");
    loaded.capabilities = gridBenchCapabilities(500);
    loaded.filteredCapabilities = loaded.capabilities;
    loaded.totalCount = 500;
    // The loaded state goes in before the grid is built, and the frame is shown and painted once
    // before the loop, so that building the first view stays out of the figures.
    cubit->emit(loaded);

    ThemedFrame frame;
    frame.resize(kGridBenchWindow);
    // The layout belongs to the frame and addWidget gives the grid a parent in it, so both are
    // deleted with the frame, which is destroyed before the local cubit pointer.
    auto* layout = new QVBoxLayout(&frame);
    auto* grid = new CapabilityGridView({.cubit = cubit});
    layout->addWidget(grid);
    frame.show();
    QCoreApplication::processEvents();
    frame.repaint();

    int flip = 0;
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        // Works on a copy, so the cubit sees nothing of the change until the emit. Copying and
        // editing stay outside both clocks.
        CapabilityListState next = cubit->state();
        // A card in view changes, as after its status button.
        SoftCapability& changed = next.capabilities[1];
        changed.status = changed.status == CapabilityStatus::active ? CapabilityStatus::inactive
                                                                    : CapabilityStatus::active;
        // Must follow the status change, or the filtered list would still hold the old record.
        next.filteredCapabilities = next.capabilities;
        // The flag alternates as well: false in the first round, true in the second.
        next.isUpdating = (++flip % 2) == 0;
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        cubit->emit(std::move(next));
        // Layout requests wait in the event queue, so they are delivered first. The repaint then
        // paints at once, where update() would leave the painting for after the clock is read.
        QCoreApplication::sendPostedEvents();
        frame.repaint();
        times.push_back(bench::elapsedMs(timer));
    }
    // Counts the card widgets that exist after the last round, to be compared with the 500
    // capabilities loaded.
    state.counters["built_cards"] = double(grid->findChildren<QWidget*>(QStringLiteral("capabilityCard")).size());
    state.counters["median_ms"] = bench::median(times);
    std::printf("grid of 500 capabilities after one status change: %.2f ms (target under 30 ms)\n",
                bench::median(times));
}
BENCHMARK(BM_GridAfterOneStatusChange)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
