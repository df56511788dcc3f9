// File compare's costs against anchors measured in the same run:
// - computeLineDiff of two ~1 MB markdown texts (20,000 lines, 2 % of the lines
//   changed) against GNU diff on the same two files (target: within 5× and at
//   most 1.5 s; the counter vsGnuDiff is the ratio);
// - the memory of both line tables (target: at most 32 bytes per code unit of
//   the longer text, counter tableBytesPerCodeUnit);
// - showing the diff panes of 20,000 rows against 50 rows (target: within 2×
//   and at most 200 ms, counter vsFiftyRows), and repainting after scrolling
//   one screen (target: at most 16 ms).
#include "file_compare/models/line_diff.h"
#include "file_compare/views/diff_panes_view.h"
#include "file_compare/views/diff_row_list.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace mofan;

namespace {

using LineDiffBenchClock = std::chrono::steady_clock;

double secondsSince(LineDiffBenchClock::time_point start)
{
    return std::chrono::duration<double>(LineDiffBenchClock::now() - start).count();
}

QStringList markdownLines(int count, QRandomGenerator& random)
{
    static const QStringList words {"墨帆", "写作", "diff", "line", "公众号", "the", "text", "内容", "AI",
                                    "markdown", "发布", "panel", "作者", "平台", "compare", "文章"};
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int kind = random.bounded(20);
        QString line;
        if (kind == 0) {
            line = QStringLiteral("## 第%1节 %2").arg(i).arg(words[random.bounded(words.size())]);
        } else if (kind == 1) {
            line = QString();
        } else {
            line = kind < 5 ? QStringLiteral("- ") : QString();
            const int count = 6 + random.bounded(10);
            for (int w = 0; w < count; ++w)
                line += words[random.bounded(words.size())] + u' ';
            line += QStringLiteral("。");
        }
        lines << line;
    }
    return lines;
}

struct LineDiffBenchPair {
    QString left;
    QString right;
    QString leftPath;
    QString rightPath;
};

// Two texts of 20,000 lines, the right one with 2 % of the lines changed,
// inserted or removed; both also written to files for GNU diff.
const LineDiffBenchPair& benchPair()
{
    static QTemporaryDir dir;
    static const LineDiffBenchPair pair = [] {
        QRandomGenerator random(57);
        const QStringList base = markdownLines(20000, random);
        QStringList changed;
        for (const QString& line : base) {
            if (random.bounded(100) >= 2) {
                changed << line;
                continue;
            }
            switch (random.bounded(3)) {
            case 0:
                changed << line + QStringLiteral(" 修改过的结尾");
                break;
            case 1:
                changed << QStringLiteral("新插入的一行 inserted") << line;
                break;
            default:
                break; // removed
            }
        }
        LineDiffBenchPair p;
        p.left = base.join(u'\n') + u'\n';
        p.right = changed.join(u'\n') + u'\n';
        p.leftPath = dir.filePath(QStringLiteral("left.md"));
        p.rightPath = dir.filePath(QStringLiteral("right.md"));
        for (const auto& [path, text] : {std::pair {p.leftPath, p.left}, std::pair {p.rightPath, p.right}}) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(text.toUtf8());
        }
        return p;
    }();
    return pair;
}

double runGnuDiff()
{
    QProcess diff;
    diff.start(QStandardPaths::findExecutable(QStringLiteral("diff")), {benchPair().leftPath, benchPair().rightPath});
    diff.waitForFinished(-1);
    return double(diff.readAllStandardOutput().size());
}

void BM_GnuDiffAnchor(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(runGnuDiff());
    state.counters["fileBytes"] = double(QFile(benchPair().leftPath).size());
}
BENCHMARK(BM_GnuDiffAnchor)->Unit(benchmark::kMillisecond)->Iterations(9);

void BM_ComputeLineDiff(benchmark::State& state)
{
    const LineDiffBenchPair& pair = benchPair();
    double total = 0;
    double anchor = 0;
    std::size_t tableBytes = 0;
    for (auto _ : state) {
        const auto start = LineDiffBenchClock::now();
        LineDiffResult result = computeLineDiffNow(pair.left, pair.right);
        total += secondsSince(start);
        tableBytes = result.leftLines.memoryBytes() + result.rightLines.memoryBytes();
        benchmark::DoNotOptimize(result);
        // The anchor interleaved, so both see the same load on the machine.
        state.PauseTiming();
        const auto anchorStart = LineDiffBenchClock::now();
        benchmark::DoNotOptimize(runGnuDiff());
        anchor += secondsSince(anchorStart);
        state.ResumeTiming();
    }
    state.counters["vsGnuDiff"] = total / anchor;
    state.counters["tableBytesPerCodeUnit"] = double(tableBytes) / double(std::max(pair.left.size(), pair.right.size()));
    state.counters["codeUnits"] = double(pair.left.size());
}
BENCHMARK(BM_ComputeLineDiff)->Unit(benchmark::kMillisecond)->Iterations(5);

std::shared_ptr<const LineDiffResult> paneResult(int lines)
{
    QRandomGenerator random(lines);
    const QStringList base = markdownLines(lines, random);
    QStringList changed = base;
    for (int i = 0; i < changed.size(); i += 50)
        changed[i] += QStringLiteral(" 改");
    return std::make_shared<const LineDiffResult>(computeLineDiffNow(base.join(u'\n'), changed.join(u'\n')));
}

// From nothing to the panes painted on screen, and gone again.
double showPanes(const std::shared_ptr<const LineDiffResult>& result)
{
    const auto start = LineDiffBenchClock::now();
    {
        ThemedFrame frame;
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light));
        frame.resize(1280, 800);
        auto* layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* view = new DiffPanesView(result, QStringLiteral("左.md"), QStringLiteral("右.md"));
        layout->addWidget(view);
        frame.show();
        frame.repaint();
        QApplication::processEvents();
    }
    return secondsSince(start);
}

void BM_ShowDiffPanes(benchmark::State& state)
{
    const auto result = paneResult(int(state.range(0)));
    const auto fiftyRows = paneResult(50);
    showPanes(result); // fonts and caches warm
    double total = 0;
    double anchor = 0;
    for (auto _ : state) {
        total += showPanes(result);
        state.PauseTiming();
        anchor += showPanes(fiftyRows);
        state.ResumeTiming();
    }
    state.counters["vsFiftyRows"] = total / anchor;
}
BENCHMARK(BM_ShowDiffPanes)->Arg(50)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(9);

// One screen further down (the other pane follows), then both repainted.
void BM_ScrollDiffPanesOneScreen(benchmark::State& state)
{
    const auto result = paneResult(20000);
    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light));
    frame.resize(1280, 800);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new DiffPanesView(result, QStringLiteral("左.md"), QStringLiteral("右.md"));
    layout->addWidget(view);
    frame.show();
    QApplication::processEvents();
    QScrollBar* bar = view->leftRows()->verticalScrollBar();
    for (auto _ : state) {
        const int next = bar->value() + bar->pageStep();
        bar->setValue(next > bar->maximum() ? 0 : next);
        frame.repaint();
    }
}
BENCHMARK(BM_ScrollDiffPanesOneScreen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes on window hints stay out of the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    benchPair(); // made before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
