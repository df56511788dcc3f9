// The first screen of a card's run page with its history listed: a card with
// 100 stored records of 10 KB answers against one with 5 such records (the
// anchor, timed in the same run, turn about). Timed from making the page to
// the window painted at the end of the conversation, where the page goes
// first: laid out, the entries in view built and measured, the first jump to
// the end taken. The target: within twice the anchor, and at most 300 ms.
// Entries are built as they scroll into view and kept: the figure beside
// counts what the first screen built, and what stays built after scrolling
// through the whole history and back. That scroll, a page at a time from the
// end up, is timed step by step (median and 99th percentile) until the frame
// is painted as the event loop paints it, a frame's time passing on the app
// clock between two steps; then down again a wheel's notch at a time over the
// first answers.
//
// The history comes from a small HTTP server in this process, once, before
// anything is timed.
#include "agents_market/state/ai_market_bloc.h"
#include "agents_market/views/agent_run_page.h"

#include "core/clock/fake_clock.h"
#include "core/cloud/app_cache_manager.h"
#include "kit/scroll/keyed_lazy_list.h"
#include "kit/theme/themed_frame.h"
#include "records/json.h"
#include "support/bench_timing.h"
#include "support/loopback_reply_server.h"
#include "support/signed_in_api.h"
#include "support/widget_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

using namespace mofan;

namespace {

constexpr int kAnchorRecords = 5;
constexpr int kManyRecords = 100;
constexpr std::size_t kAnswerBytes = 10 * 1024;

// 10 KB of answer in UTF-8: paragraphs of Chinese text with a heading.
std::string tenKilobyteAnswer(int record)
{
    std::string text = "## 第 " + std::to_string(record) + " 次回答\n\n";
    const std::string sentence = "春天的雨落在城市的屋檐上，街角的咖啡店飘出温暖的香气。";
    while (text.size() < kAnswerBytes) {
        for (int i = 0; i < 6 && text.size() < kAnswerBytes; ++i)
            text += sentence;
        text += "\n\n";
    }
    return text;
}

Json historyPage(const std::string& cardId, int count)
{
    Json records = Json::array();
    for (int i = count; i >= 1; --i) {
        const Json message{{"event", "message"}, {"message_id", "m"}, {"created_at", 1},
                           {"task_id", "t"},     {"id", "i"},         {"answer", tenKilobyteAnswer(i)}};
        records.push_back(Json{{"id", std::to_string(i)},
                               {"user_id", "u1"},
                               {"card_id", cardId},
                               {"status", "succeeded"},
                               {"theme", "第 " + std::to_string(i) + " 个问题"},
                               {"like", 0},
                               {"valid_generate_chars", 3400},
                               {"final_deduction_power", 3.4},
                               {"raw_request", "{}"},
                               {"raw_response", Json::array({message}).dump()},
                               {"created_at", "2024-05-01T08:00:00Z"}});
    }
    return Json{{"code", 0}, {"data", std::move(records)}, {"msg", ""}};
}

// Answers the history request of each card with its page.
QByteArray historyReply(const QByteArray& request)
{
    static const QByteArray many = QByteArray::fromStdString(historyPage("card-many", kManyRecords).dump());
    static const QByteArray few = QByteArray::fromStdString(historyPage("card-few", kAnchorRecords).dump());
    return bench::LoopbackReplyServer::jsonReply(request.contains("card-many") ? many : few);
}

// A signed-in user, the app clock a FakeClock, and a market bloc holding
// both cards' histories.
struct RunPageEnvironment {
    RunPageEnvironment() : clock(std::make_shared<FakeClock>())
    {
        Clock::setInstance(clock);
        bench::useSignedInApi(folder.path(), server.baseUrl());
        bloc = std::make_shared<AIMarketBloc>(clock);
        for (const QString& card : {QStringLiteral("card-few"), QStringLiteral("card-many")}) {
            bloc->add(AIMarketEventFetchHistory{card});
            bench::runEventsUntil([&] { return bloc->state().historyCache.contains(card); });
        }
        services.imageCacheReady = []() -> QCoro::Task<std::shared_ptr<AppCacheManager>> {
            co_return std::shared_ptr<AppCacheManager>();
        };
        services.clock = clock;
    }

    AICard card(const QString& id) const
    {
        AICard card;
        card.id = id;
        card.title = QStringLiteral("写作助手");
        card.renderMode = QStringLiteral("completion");
        AIConfig field;
        field.id = QStringLiteral("cfg-topic");
        field.configName = QStringLiteral("主题");
        field.configKey = QStringLiteral("topic");
        field.configType = QStringLiteral("input");
        field.required = true;
        field.max = 200;
        card.aiConfigs.append(field);
        return card;
    }

    QTemporaryDir folder;
    bench::LoopbackReplyServer server{historyReply};
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<AIMarketBloc> bloc;
    OutputViewServices services;
};

// One frame at 60 Hz, the least time between two steps of scrolling.
constexpr qint64 kRunPageFrameMs = 16;
// Wheel notches scrolled down after the history is built.
constexpr int kWheelNotches = 400;

RunPageEnvironment& environment()
{
    static RunPageEnvironment env;
    return env;
}

struct FirstScreen {
    double ms = 0;
    int built = 0;
    bool atEnd = false;
};

// Layout requests, deferred work and the update requests of the widgets, as
// the next frames deliver them.
void deliverFrames()
{
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::sendPostedEvents();
    }
}

FirstScreen firstScreen(ThemedFrame& window, QVBoxLayout* column, const QString& cardId, AgentRunPage** kept = nullptr)
{
    RunPageEnvironment& env = environment();
    QElapsedTimer timer;
    timer.start();
    auto* page = new AgentRunPage({.card = env.card(cardId),
                                   .bloc = env.bloc,
                                   .historyOpened = {{cardId, true}},
                                   .services = env.services});
    column->addWidget(page);
    deliverFrames();
    // The first step of the scroll schedule: the jump to the end.
    env.clock->runDue();
    deliverFrames();
    window.repaint();
    FirstScreen screen;
    screen.ms = bench::elapsedMs(timer);
    screen.built = page->conversationList()->builtCount();
    const QScrollBar* bar = page->conversationList()->verticalScrollBar();
    screen.atEnd = bar->maximum() > 0 && bar->value() == bar->maximum();
    if (kept) {
        *kept = page;
        return screen;
    }
    delete page;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    env.clock->advance(2000);
    return screen;
}

void BM_RunPageFirstScreen(benchmark::State& state)
{
    environment();
    ThemedFrame window;
    window.resize(1000, 800);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    window.show();
    QApplication::processEvents();
    // One of each first, untimed: fonts and styles are loaded once.
    firstScreen(window, column, QStringLiteral("card-few"));
    firstScreen(window, column, QStringLiteral("card-many"));

    std::vector<double> few, many;
    int builtMany = 0;
    bool atEnd = true;
    for (auto _ : state) {
        const FirstScreen anchor = firstScreen(window, column, QStringLiteral("card-few"));
        const FirstScreen large = firstScreen(window, column, QStringLiteral("card-many"));
        few.push_back(anchor.ms);
        many.push_back(large.ms);
        builtMany = large.built;
        atEnd = atEnd && anchor.atEnd && large.atEnd;
        state.SetIterationTime((anchor.ms + large.ms) / 1000);
    }
    if (!atEnd)
        state.SkipWithError("a first screen was not at the end of its conversation");

    // Scrolled through the whole history and back: every entry seen stays built.
    AgentRunPage* page = nullptr;
    firstScreen(window, column, QStringLiteral("card-many"), &page);
    QScrollBar* bar = page->conversationList()->verticalScrollBar();
    bench::PaintCounter paints(page->conversationList()->viewport());
    bool everyStepPainted = true;
    // One step of the scroll, timed: a frame's time passes first, as it does
    // for a user (fades and other motion on the app clock move on), then the
    // frame as the event loop makes it: the layout requests and the update
    // request the scroll posted, the window painted once where it changed.
    // (Painting it whole on top, as the step once did, paints every text twice.)
    const auto scrollBy = [&](int by) {
        environment().clock->advance(kRunPageFrameMs);
        deliverFrames();
        const long long paintedBefore = paints.paints;
        QElapsedTimer step;
        step.start();
        bar->setValue(bar->value() + by);
        deliverFrames();
        const double ms = bench::elapsedMs(step);
        everyStepPainted = everyStepPainted && paints.paints > paintedBefore;
        return ms;
    };
    std::vector<double> steps;
    while (bar->value() > 0)
        steps.push_back(scrollBy(-bar->pageStep()));
    // Then down again a wheel's notch at a time (three lines) over the first
    // answers, built by now: the same texts painted again at each step.
    std::vector<double> wheelSteps;
    for (int notch = 0; notch < kWheelNotches && bar->value() < bar->maximum(); ++notch)
        wheelSteps.push_back(scrollBy(QApplication::wheelScrollLines() * bar->singleStep()));
    if (!everyStepPainted)
        state.SkipWithError("a step of the scroll painted nothing of the conversation");
    const int builtAfterScroll = page->conversationList()->builtCount();
    bar->setValue(bar->maximum());
    deliverFrames();
    delete page;
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const double anchorMs = bench::median(few);
    const double manyMs = bench::median(many);
    state.counters["first_screen_5_ms"] = anchorMs;
    state.counters["first_screen_100_ms"] = manyMs; // target: at most 300
    state.counters["100_to_5"] = manyMs / anchorMs; // target: at most 2
    state.counters["entries_100"] = 3 * kManyRecords + 2;
    state.counters["built_first_screen_100"] = builtMany;
    state.counters["built_after_scroll_100"] = builtAfterScroll;
    state.counters["scroll_page_step_ms"] = bench::median(steps);
    state.counters["scroll_page_step_p99_ms"] = bench::percentile(steps, 0.99);
    state.counters["scroll_wheel_step_ms"] = bench::median(wheelSteps);
    state.counters["scroll_wheel_step_p99_ms"] = bench::percentile(wheelSteps, 0.99);
}
BENCHMARK(BM_RunPageFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char** argv)
{
    // The market's console lines would drown the table.
    return bench::runQuietWidgetBenchmarks(argc, argv);
}
