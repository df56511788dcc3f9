// The template picker rebuilt from a new state of its template holder, as it
// is on every state: with 300 user and 20 system templates, against the
// anchor from the same run, a state with as many templates as the two strips
// show at once. Cards are built as they scroll in, so the rebuild should stay
// within 2 times the anchor and under 50 ms. Each measure is the new state
// emitted, laid out and painted; figures are medians, "ratio" the median over
// the anchor's.
#include "article_templates/state/ai_article_template_bloc.h"
#include "article_templates/views/template_picker_panel.h"
#include "article_templates/views/template_strip.h"

#include "kit/theme/themed_frame.h"
#include "support/bench_timing.h"
#include "support/widget_bench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace mofan;

namespace {

constexpr int kPickerBenchUserTemplates = 300;
constexpr int kPickerBenchSystemTemplates = 20;
constexpr QSize kPickerBenchWindow(1280, 860);

Ref<ArticleTemplate> pickerBenchTemplate(int index, bool own)
{
    ArticleTemplate t;
    t.id = QString::number(1000 + index);
    t.name = QStringLiteral("模版 ") + t.id;
    t.description = QStringLiteral("适合科技领域的深度解读文章，从背景到影响层层展开");
    t.icon = QStringLiteral("📝");
    t.domainId = QStringLiteral("d1");
    t.isCustom = own;
    t.creationCount = own ? 7 : 0;
    for (int s = 0; s < 6; ++s) {
        TemplateSection section;
        section.id = t.id + QStringLiteral("-") + QString::number(s);
        section.title = QStringLiteral("第 %1 部分").arg(s + 1);
        section.sortOrder = s;
        t.sections.append(section);
    }
    return makeRef<ArticleTemplate>(std::move(t));
}

// A loaded state; `generation` makes each one differ from the one before.
AIArticleTemplateState pickerBenchState(int users, int systems, int generation)
{
    AIArticleTemplateState state;
    for (int i = 0; i < users; ++i)
        state.userTemplates.append(pickerBenchTemplate(i, true));
    for (int i = 0; i < systems; ++i)
        state.systemTemplates.append(pickerBenchTemplate(5000 + i, false));
    state.totalCount = users + generation;
    state.hasMore = false;
    return state;
}

// A creation form with the expanded picker in it.
struct PickerBenchForm {
    PickerBenchForm()
    {
        frame.resize(kPickerBenchWindow);
        auto* layout = new QVBoxLayout(&frame);
        layout->setAlignment(Qt::AlignTop);
        TemplatePickerPanel::Params params;
        params.domainId = QStringLiteral("d1");
        params.templates = templates;
        panel = new TemplatePickerPanel(std::move(params));
        layout->addWidget(panel);
        frame.show();
        // Nobody is signed in: the panel's own first loads fail at once.
        QElapsedTimer waited;
        waited.start();
        while ((templates->state().isLoadingUser || templates->state().isLoadingSystem) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        show(pickerBenchState(1, 1, 0));
    }

    void show(AIArticleTemplateState state)
    {
        templates->emit(std::move(state));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        frame.repaint();
    }

    // How many items a strip shows at once.
    int itemsInView() const
    {
        const TemplateStrip* strip = panel->strip(TemplatePickerPanel::Strip::user);
        const int width = strip ? strip->width() : kPickerBenchWindow.width();
        return width / TemplateStrip::kItemExtent + 1;
    }

    std::shared_ptr<AIArticleTemplateBloc> templates = std::make_shared<AIArticleTemplateBloc>();
    ThemedFrame frame;
    TemplatePickerPanel* panel = nullptr;
};

void BM_TemplatePickerRebuild(benchmark::State& state)
{
    PickerBenchForm form;
    const int inView = form.itemsInView();
    int generation = 1;
    std::vector<double> anchor;
    std::vector<double> large;
    for (auto _ : state) {
        state.PauseTiming();
        // Built outside the measure: the holder hands the panel a finished state.
        AIArticleTemplateState few = pickerBenchState(inView - 1, inView, generation++);
        AIArticleTemplateState many =
            pickerBenchState(kPickerBenchUserTemplates, kPickerBenchSystemTemplates, generation++);
        state.ResumeTiming();
        {
            QElapsedTimer timer;
            timer.start();
            form.show(std::move(few));
            anchor.push_back(bench::elapsedMs(timer));
        }
        {
            QElapsedTimer timer;
            timer.start();
            form.show(std::move(many));
            large.push_back(bench::elapsedMs(timer));
        }
        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["items_in_view"] = inView;
    state.counters["anchor_median_ms"] = bench::median(anchor);
    state.counters["templates_300_20_median_ms"] = bench::median(large);
    state.counters["templates_300_20_p99_ms"] = bench::percentile(large, 0.99);
    state.counters["ratio"] = bench::median(large) / std::max(1e-9, bench::median(anchor));
    std::printf("template picker rebuild: %.2f ms with %d + %d templates, %.2f ms with %d + %d (ratio %.2f; "
                "target within 2 and under 50 ms)\n",
                bench::median(large), kPickerBenchUserTemplates, kPickerBenchSystemTemplates,
                bench::median(anchor), inView - 1, inView,
                bench::median(large) / std::max(1e-9, bench::median(anchor)));
}
BENCHMARK(BM_TemplatePickerRebuild)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
