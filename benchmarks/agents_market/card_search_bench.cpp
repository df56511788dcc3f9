// The market search over 2,000 cards with Chinese titles (20 categories of
// 100), as the market bloc runs it for each query typed: the lower-cased
// title and pinyin of each title are kept from the first search on, so a
// query walks the cards once. The anchor, from the same run, is a plain
// case-insensitive substring scan of the same 2,000 titles. Targets: each
// query within 10 times the anchor's scan for that query, and at most 5 ms.
// A last measure shows the first search, which also reads every title's
// pinyin.
#include "agents_market/state/card_search.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>

#include <cstdio>
#include <map>
#include <string>

using namespace mofan;

namespace {

constexpr int kSearchBenchCategories = 20;
constexpr int kSearchBenchCardsPerCategory = 100;

// The position in this list is the benchmark argument: DenseRange(0, 3) in both registrations
// covers these four entries, and the summary looks results up by the same number. Adding or
// removing a query means changing both ranges too.
const QStringList& searchBenchQueries()
{
    // Initials in order, full pinyin, Chinese text, no match at all.
    static const QStringList queries = {QStringLiteral("xhs"), QStringLiteral("changwenshengcheng"),
                                        QStringLiteral("文案"), QStringLiteral("qqqqq")};
    return queries;
}

// Built once, on the first call, and shared by reference from then on. The benchmarks fetch it
// before their timed loops, so building the cards is never measured.
const QList<AICategory>& searchBenchMarket()
{
    static const QList<AICategory> market = [] {
        const QStringList heads = {QStringLiteral("小红书"), QStringLiteral("公众号"), QStringLiteral("抖音"),
                                   QStringLiteral("知乎"),   QStringLiteral("长文"),   QStringLiteral("短视频"),
                                   QStringLiteral("电商"),   QStringLiteral("银行"),   QStringLiteral("教育"),
                                   QStringLiteral("旅游")};
        const QStringList tails = {QStringLiteral("文案生成"), QStringLiteral("标题优化"), QStringLiteral("脚本撰写"),
                                   QStringLiteral("爆款分析"), QStringLiteral("评论回复"), QStringLiteral("周报助手"),
                                   QStringLiteral("营销策划"), QStringLiteral("内容改写"), QStringLiteral("选题推荐"),
                                   QStringLiteral("数据解读")};
        QList<AICategory> categories;
        // Runs on across categories instead of restarting, so card ids stay unique from card-0 to
        // card-1999.
        int n = 0;
        for (int c = 0; c < kSearchBenchCategories; ++c) {
            AICategory category;
            category.id = QStringLiteral("cat-%1").arg(c);
            category.name = QStringLiteral("分类%1").arg(c);
            for (int i = 0; i < kSearchBenchCardsPerCategory; ++i, ++n) {
                AICard card;
                card.id = QStringLiteral("card-%1").arg(n);
                // The head changes with each card and the tail every ten, so a category of 100
                // holds each pairing once. For n = 57: head 7 (银行), tail 5 (周报助手), 专业版 because 57
                // divides by 3, then 57 % 7 = 1, giving 银行周报助手专业版1.
                card.title = heads[n % heads.size()] + tails[(n / heads.size()) % tails.size()]
                             + (n % 3 == 0 ? QStringLiteral("专业版") : QString()) + QString::number(n % 7);
                card.description = QStringLiteral("一段说明文字");
                card.categoryId = category.id;
                category.aiCards.append(card);
            }
            categories.append(category);
        }
        return categories;
    }();
    return market;
}

// Matches the raw title only, so the two Latin-letter queries that stand for pinyin find nothing
// here, while 文案 is found in 200 titles, one tail in ten.
void BM_PlainTitleScan(benchmark::State& state)
{
    const QString query = searchBenchQueries().at(int(state.range(0)));
    const QList<AICategory>& market = searchBenchMarket();
    for (auto _ : state) {
        int found = 0;
        for (const AICategory& category : market)
            for (const AICard& card : category.aiCards)
                found += card.title.contains(query, Qt::CaseInsensitive) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_PlainTitleScan)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_SearchCards(benchmark::State& state)
{
    const QString query = searchBenchQueries().at(int(state.range(0)));
    const QList<AICategory>& market = searchBenchMarket();
    // Lives outside the timed loop and is filled by the untimed search that sets the counter.
    // Declared inside the loop, it would add the reading of pinyin to each iteration.
    CardSearchIndex index;
    // The bloc keeps its index from the first search on.
    state.counters["found"] = double(searchCards(market, query, index).size());
    for (auto _ : state) {
        const QList<AICard> result = searchCards(market, query, index);
        benchmark::DoNotOptimize(result.size());
    }
}
BENCHMARK(BM_SearchCards)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_FirstSearchReadingEveryTitle(benchmark::State& state)
{
    const QList<AICategory>& market = searchBenchMarket();
    for (auto _ : state) {
        // A fresh index for each iteration, so no title read earlier is reused; making and
        // destroying it falls within the measured time.
        CardSearchIndex index;
        const QList<AICard> result = searchCards(market, searchBenchQueries().first(), index);
        benchmark::DoNotOptimize(result.size());
    }
}
BENCHMARK(BM_FirstSearchReadingEveryTitle)->Unit(benchmark::kMicrosecond);

class CardSearchBenchReporter : public benchmark::ConsoleReporter {
public:
    // Hands the runs to the base class first, which prints the usual table, then keeps the time of
    // each successful plain run. Aggregates such as means are skipped, and a later run of the same
    // name replaces the earlier figure.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // The multiplier is the number of the run's time units in a second, so a run of 2.5 ms
        // becomes 2.5 * 1e6 / 1e3 = 2500 us.
        for (const Run& run : runs)
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                micros_[run.benchmark_name()] =
                    run.GetAdjustedRealTime() * 1e6 / double(benchmark::GetTimeUnitMultiplier(run.time_unit));
    }

    void summarise() const
    {
        std::printf("\n%d cards:\n", kSearchBenchCategories * kSearchBenchCardsPerCategory);
        for (int q = 0; q < searchBenchQueries().size(); ++q) {
            // The library names a run after its function and argument, as in BM_PlainTitleScan/0.
            // Renaming a benchmark, or registering it with options that extend the name, makes
            // this lookup miss. A query lacking either figure, for instance under a filter, is
            // passed over.
            const auto anchor = micros_.find("BM_PlainTitleScan/" + std::to_string(q));
            const auto search = micros_.find("BM_SearchCards/" + std::to_string(q));
            if (anchor == micros_.end() || search == micros_.end())
                continue;
            // Both figures are in microseconds. The two targets are judged apart: 6000 us against
            // an anchor of 1000 us meets the ratio at 6.00 but misses the 5 ms limit.
            const double ratio = search->second / anchor->second;
            std::printf("query \"%s\": search %.0f us (target at most 5 ms: %s), %.2f times the plain scan's %.0f us "
                        "(target at most 10: %s)\n",
                        searchBenchQueries().at(q).toStdString().c_str(), search->second,
                        search->second <= 5000.0 ? "met" : "MISSED", ratio, anchor->second,
                        ratio <= 10.0 ? "met" : "MISSED");
        }
        if (const auto first = micros_.find("BM_FirstSearchReadingEveryTitle"); first != micros_.end())
            std::printf("the first search, reading every title's pinyin: %.0f us\n", first->second);
    }

private:
    std::map<std::string, double> micros_;
};

} // namespace

int main(int argc, char** argv)
{
    // Removes the flags the library knows from argv, so the check that follows complains only
    // about what is left.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CardSearchBenchReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Has to follow the run, since the map it reads is filled while the benchmarks report.
    reporter.summarise();
    benchmark::Shutdown();
    return 0;
}
