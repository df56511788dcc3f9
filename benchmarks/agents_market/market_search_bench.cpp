// A search keystroke on the market home: the market of 500 cards (10
// categories of 50) against one of 50 (the anchor, timed in the same run,
// turn about). One keystroke is "d" typed into the search field or the
// Backspace that deletes it again, by turns; each is timed from the key
// event to the window painted with the grid updated (the search run by the
// market holder, the new tiles listed and the ones in view built). The
// targets: within twice the anchor, and at most 50 ms. Tiles are built only
// as they show: the figures beside count the tiles built and the cards
// listed.
//
// The market comes from a small HTTP server in this process, once, before
// anything is timed.
#include "agents_market/state/ai_market_bloc.h"
#include "agents_market/views/agent_card_grid.h"
#include "agents_market/views/agent_market_body.h"
#include "agents_market/views/market_search_bar.h"

#include "core/clock/fake_clock.h"
#include "kit/inputs/app_text_field.h"
#include "kit/theme/themed_frame.h"
#include "records/json.h"
#include "support/bench_timing.h"
#include "support/loopback_reply_server.h"
#include "support/signed_in_api.h"
#include "support/widget_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

using namespace mofan;

namespace {

constexpr int kAnchorCards = 50;
constexpr int kManyCards = 500;
constexpr int kCardsPerCategory = 50;

// Titles like the market's: a platform or field and a task, in Chinese.
std::string marketTitle(int n)
{
    static const std::vector<std::string> heads = {"小红书", "公众号", "抖音", "知乎", "长文",
                                                   "短视频", "电商",   "银行", "教育", "旅游"};
    static const std::vector<std::string> tails = {"文案生成", "标题优化", "脚本撰写", "爆款分析", "评论回复",
                                                   "周报助手", "营销策划", "内容改写", "选题推荐", "数据解读"};
    return heads[std::size_t(n) % heads.size()] + tails[std::size_t(n / 10) % tails.size()] + std::to_string(n % 7);
}

Json marketJson(int cards)
{
    Json categories = Json::array();
    for (int c = 0; c * kCardsPerCategory < cards; ++c) {
        Json list = Json::array();
        for (int i = 0; i < kCardsPerCategory; ++i) {
            const int n = c * kCardsPerCategory + i;
            const std::string categoryId = "cat-" + std::to_string(c);
            list.push_back(Json{{"id", "card-" + std::to_string(n)},
                                {"icon", ""},
                                {"title", marketTitle(n)},
                                {"description", "输入主题和要求，生成一篇结构完整、可以直接发布的内容。"},
                                {"generate_count", 1000 + n},
                                {"estimate_power", 2.0},
                                {"category_id", categoryId},
                                {"render_mode", "completion"},
                                {"pay_mode", "fixed"},
                                {"pay_power", 2},
                                {"like_count", n % 90},
                                {"support_stop", true},
                                {"created_at", "2024-05-01T08:00:00Z"},
                                {"updated_at", "2024-05-02T08:00:00Z"},
                                {"ai_configs", Json::array()},
                                {"category", Json{{"id", categoryId}, {"name", "分类"}, {"icon", ""},
                                                  {"description", "说明"}}}});
        }
        categories.push_back(Json{{"id", "cat-" + std::to_string(c)},
                                  {"name", "分类" + std::to_string(c)},
                                  {"icon", ""},
                                  {"description", "这一类的智能体"},
                                  {"ai_cards", std::move(list)}});
    }
    return Json{{"code", 0}, {"data", std::move(categories)}, {"msg", ""}};
}

// The market the next categories request is answered with.
int& servedCards()
{
    static int cards = kAnchorCards;
    return cards;
}

QByteArray marketReply(const QByteArray&)
{
    static const QByteArray few = QByteArray::fromStdString(marketJson(kAnchorCards).dump());
    static const QByteArray many = QByteArray::fromStdString(marketJson(kManyCards).dump());
    return bench::LoopbackReplyServer::jsonReply(servedCards() == kManyCards ? many : few);
}

// A market home loaded with its cards, in a window of its own.
struct MarketHome {
    explicit MarketHome(int cards)
    {
        servedCards() = cards;
        bloc = std::make_shared<AIMarketBloc>();
        bloc->add(AIMarketEventFetchCategories{});
        bench::runEventsUntil([this] { return !bloc->state().originCategories.isEmpty(); });
        window.resize(1100, 860);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        body = new AgentMarketBody(bloc, [](const AICard&) {});
        column->addWidget(body);
        window.show();
        QApplication::processEvents();
        editor = qobject_cast<QLineEdit*>(body->searchBar()->field()->editorWidget());
    }

    // "d" (which changes most tiles in view: few of the first titles hold
    // it in their pinyin) or the Backspace that deletes it.
    double keystroke(int n)
    {
        QElapsedTimer timer;
        timer.start();
        if (n % 2 == 0)
            bench::sendKey(editor, Qt::Key_D, QStringLiteral("d"));
        else
            bench::sendKey(editor, Qt::Key_Backspace, QString());
        window.repaint();
        const double ms = bench::elapsedMs(timer);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ms;
    }

    std::shared_ptr<AIMarketBloc> bloc;
    ThemedFrame window;
    AgentMarketBody* body = nullptr;
    QLineEdit* editor = nullptr;
};

struct MarketSearchEnvironment {
    MarketSearchEnvironment() : clock(std::make_shared<FakeClock>())
    {
        Clock::setInstance(clock);
        bench::useSignedInApi(folder.path(), server.baseUrl());
    }

    QTemporaryDir folder;
    bench::LoopbackReplyServer server{marketReply};
    std::shared_ptr<FakeClock> clock;
};

void BM_SearchKeystroke(benchmark::State& state)
{
    static MarketSearchEnvironment environment;
    MarketHome anchor(kAnchorCards);
    MarketHome large(kManyCards);
    // The home's motion is over, and a round of each is typed untimed: the
    // search reads every title's pinyin once, fonts and styles load once.
    environment.clock->advance(5000);
    for (int n = 0; n < 4; ++n) {
        anchor.keystroke(n);
        large.keystroke(n);
    }

    std::vector<double> few, many;
    int builtMany = 0;
    int listedAfterD = 0;
    int n = 0;
    for (auto _ : state) {
        const double anchorMs = anchor.keystroke(n);
        const double largeMs = large.keystroke(n);
        few.push_back(anchorMs);
        many.push_back(largeMs);
        builtMany = std::max(builtMany, large.body->grid()->builtCount());
        if (n % 2 == 0)
            listedAfterD = int(large.body->grid()->cards().size());
        state.SetIterationTime((anchorMs + largeMs) / 1000);
        ++n;
    }
    if (large.body->grid()->cards().size() != kManyCards && n % 2 == 0)
        state.SkipWithError("the grid did not list every card after the Backspace");

    const double anchorMs = bench::median(few);
    const double manyMs = bench::median(many);
    state.counters["keystroke_50_ms"] = anchorMs;
    state.counters["keystroke_500_ms"] = manyMs; // target: at most 50
    state.counters["500_to_50"] = manyMs / anchorMs; // target: at most 2
    state.counters["keystroke_500_p99_ms"] = bench::percentile(many, 0.99);
    state.counters["listed_500_after_d"] = listedAfterD;
    state.counters["built_500_at_most"] = builtMany;
}
BENCHMARK(BM_SearchKeystroke)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace

int main(int argc, char** argv)
{
    // The market's console lines would drown the table.
    return bench::runQuietWidgetBenchmarks(argc, argv);
}
