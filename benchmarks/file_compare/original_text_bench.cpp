// The rendered originals of two ~1 MB markdown files: from nothing to the
// view painted in a shown window, against md4c's own parse of the same two files
// measured in the same run (target: within 3× and at most 1 s; the counter
// vsMd4cParse is the ratio). The views show the start of each text at once and
// put the whole text in later; BM_CompleteOriginalText times until both texts
// are in whole (target: 1 s), BM_LayOutOriginalTextWhole until both are laid
// out to their ends, with the longest turn of the event loop on the way.
#include "file_compare/views/original_text_view.h"
#include "kit/text/markdown_view.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/widget_bench.h"

#include <QApplication>
#include <QEvent>
#include <QAbstractTextDocumentLayout>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <md4c.h>

#include <algorithm>
#include <chrono>

using namespace mofan;

namespace {

using OriginalTextBenchClock = std::chrono::steady_clock;

double originalTextSecondsSince(OriginalTextBenchClock::time_point start)
{
    return std::chrono::duration<double>(OriginalTextBenchClock::now() - start).count();
}

// About a megabyte of UTF-8 markdown: sections of paragraphs, lists, tables,
// code blocks, quotes, emphasis and links.
QString megabyteOfMarkdown(quint32 seed)
{
    static const QStringList words {"墨帆", "写作", "diff", "line", "公众号", "the", "text", "内容", "AI",
                                    "markdown", "发布", "panel", "作者", "平台", "compare", "文章"};
    QRandomGenerator random(seed);
    const auto sentence = [&](int count) {
        QString s;
        for (int w = 0; w < count; ++w) {
            const QString& word = words[random.bounded(words.size())];
            switch (random.bounded(12)) {
            case 0:
                s += QStringLiteral("**") + word + QStringLiteral("** ");
                break;
            case 1:
                s += u'*' + word + QStringLiteral("* ");
                break;
            case 2:
                s += u'`' + word + QStringLiteral("` ");
                break;
            case 3:
                s += u'[' + word + QStringLiteral("](https://example.com/") + QString::number(w) + QStringLiteral(") ");
                break;
            default:
                s += word + u' ';
            }
        }
        return s + QStringLiteral("。");
    };
    QString text;
    qsizetype utf8Bytes = 0;
    int section = 0;
    while (utf8Bytes < 1'000'000) {
        QString block;
        block += QStringLiteral("## 第%1节 %2\n\n").arg(++section).arg(words[random.bounded(words.size())]);
        for (int p = 0; p < 3; ++p)
            block += sentence(30 + random.bounded(30)) + QStringLiteral("\n\n");
        for (int i = 0; i < 5; ++i)
            block += QStringLiteral("- ") + sentence(8) + u'\n';
        block += QStringLiteral("\n> ") + sentence(15) + QStringLiteral("\n\n");
        block += QStringLiteral("| 名称 | 数量 | 说明 |\n|---|---|---|\n");
        for (int r = 0; r < 4; ++r)
            block += QStringLiteral("| %1 | %2 | %3 |\n").arg(words[random.bounded(words.size())]).arg(r).arg(sentence(4));
        block += QStringLiteral("\n```\nfor (int i = 0; i < %1; ++i)\n    print(i);\n```\n\n").arg(section);
        text += block;
        utf8Bytes += block.toUtf8().size();
    }
    return text;
}

struct OriginalTextBenchPair {
    Ref<DiffFileInfo> left;
    Ref<DiffFileInfo> right;
};

const OriginalTextBenchPair& originalTextBenchPair()
{
    static const OriginalTextBenchPair pair {
        makeRef<DiffFileInfo>(DiffFileInfo {QStringLiteral("左.md"), megabyteOfMarkdown(1), QStringLiteral("markdown"), {}}),
        makeRef<DiffFileInfo>(DiffFileInfo {QStringLiteral("右.md"), megabyteOfMarkdown(2), QStringLiteral("markdown"), {}}),
    };
    return pair;
}

int originalTextIgnoreBlock(MD_BLOCKTYPE, void*, void*) { return 0; }
int originalTextIgnoreSpan(MD_SPANTYPE, void*, void*) { return 0; }
int originalTextIgnoreText(MD_TEXTTYPE, const MD_CHAR*, MD_SIZE, void*) { return 0; }

// md4c's parse of both files' UTF-8 text, with callbacks that do nothing.
double parseWithMd4c()
{
    const QByteArray left = originalTextBenchPair().left->content.toUtf8();
    const QByteArray right = originalTextBenchPair().right->content.toUtf8();
    const auto start = OriginalTextBenchClock::now();
    MD_PARSER parser {};
    parser.flags = MD_DIALECT_GITHUB | MD_FLAG_NOHTML;
    parser.enter_block = &originalTextIgnoreBlock;
    parser.leave_block = &originalTextIgnoreBlock;
    parser.enter_span = &originalTextIgnoreSpan;
    parser.leave_span = &originalTextIgnoreSpan;
    parser.text = &originalTextIgnoreText;
    for (const QByteArray* text : {&left, &right})
        benchmark::DoNotOptimize(md_parse(text->constData(), MD_SIZE(text->size()), &parser, nullptr));
    return originalTextSecondsSince(start);
}

// The window the views are shown in, made and shown once.
ThemedFrame& originalTextBenchFrame()
{
    static ThemedFrame* frame = [] {
        auto* f = new ThemedFrame;
        f->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light));
        f->resize(1280, 800);
        auto* layout = new QVBoxLayout(f);
        layout->setContentsMargins(0, 0, 0, 0);
        f->show();
        QApplication::processEvents();
        return f;
    }();
    return *frame;
}

// From no view to the two rendered files painted in the window (both text
// viewports have had a paint); the view is closed again after the timing.
double showOriginalText()
{
    ThemedFrame& frame = originalTextBenchFrame();
    const auto start = OriginalTextBenchClock::now();
    auto* view = new OriginalTextView(originalTextBenchPair().left, originalTextBenchPair().right, &frame);
    bench::PaintCounter leftPaints(view->leftPane()->view()->viewport());
    bench::PaintCounter rightPaints(view->rightPane()->view()->viewport());
    frame.layout()->addWidget(view);
    frame.repaint();
    while (leftPaints.paints == 0 || rightPaints.paints == 0)
        QApplication::processEvents();
    const double seconds = originalTextSecondsSince(start);
    delete view;
    QApplication::processEvents();
    return seconds;
}

// From no view to both texts complete in it.
double completeOriginalText()
{
    ThemedFrame& frame = originalTextBenchFrame();
    const auto start = OriginalTextBenchClock::now();
    auto* view = new OriginalTextView(originalTextBenchPair().left, originalTextBenchPair().right, &frame);
    frame.layout()->addWidget(view);
    frame.repaint();
    while (!view->leftPane()->view()->isComplete() || !view->rightPane()->view()->isComplete())
        QApplication::processEvents();
    frame.repaint();
    const double seconds = originalTextSecondsSince(start);
    delete view;
    QApplication::processEvents();
    return seconds;
}

// From no view to both texts laid out to their ends (the scroll bars' whole
// range), and the longest turn of the event loop on the way.
void layOutOriginalTextWhole(benchmark::State& state, double& longestTurn)
{
    ThemedFrame& frame = originalTextBenchFrame();
    const auto start = OriginalTextBenchClock::now();
    auto* view = new OriginalTextView(originalTextBenchPair().left, originalTextBenchPair().right, &frame);
    frame.layout()->addWidget(view);
    frame.repaint();
    const auto laidOut = [](MarkdownView* markdown) {
        return markdown->isComplete() && markdown->document()->lastBlock().layout()->lineCount() > 0;
    };
    while (!laidOut(view->leftPane()->view()) || !laidOut(view->rightPane()->view())) {
        const auto turn = OriginalTextBenchClock::now();
        QApplication::processEvents();
        longestTurn = std::max(longestTurn, originalTextSecondsSince(turn));
    }
    state.SetIterationTime(originalTextSecondsSince(start));
    delete view;
    QApplication::processEvents();
}

void BM_LayOutOriginalTextWhole(benchmark::State& state)
{
    double longestTurn = 0;
    for (auto _ : state)
        layOutOriginalTextWhole(state, longestTurn);
    state.counters["longestTurnMs"] = longestTurn * 1000;
}
BENCHMARK(BM_LayOutOriginalTextWhole)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

void BM_CompleteOriginalText(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(completeOriginalText());
}
BENCHMARK(BM_CompleteOriginalText)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_Md4cParseAnchor(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(parseWithMd4c());
    state.counters["fileBytes"] = double(originalTextBenchPair().left->content.toUtf8().size());
}
BENCHMARK(BM_Md4cParseAnchor)->Unit(benchmark::kMillisecond)->Iterations(9);

// Qt's rich text alone: both files' HTML read into documents of the panes'
// width and laid out whole, in one go each.
void BM_QtRichTextOfBothFilesAnchor(benchmark::State& state)
{
    const QString sheet = originalTextStyleSheet(Brightness::light);
    const QString left = markdownToViewHtml(originalTextBenchPair().left->content);
    const QString right = markdownToViewHtml(originalTextBenchPair().right->content);
    for (auto _ : state) {
        for (const QString* html : {&left, &right}) {
            QTextDocument document;
            document.setDefaultStyleSheet(sheet);
            document.setTextWidth(600);
            document.setHtml(*html);
            benchmark::DoNotOptimize(document.documentLayout()->documentSize());
        }
    }
}
BENCHMARK(BM_QtRichTextOfBothFilesAnchor)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ShowOriginalText(benchmark::State& state)
{
    showOriginalText(); // fonts and caches warm
    double total = 0;
    double anchor = 0;
    for (auto _ : state) {
        total += showOriginalText();
        // The anchor interleaved, so both see the same load on the machine.
        state.PauseTiming();
        anchor += parseWithMd4c();
        state.ResumeTiming();
    }
    state.counters["vsMd4cParse"] = total / anchor;
}
BENCHMARK(BM_ShowOriginalText)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    originalTextBenchPair(); // made before any timing
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
