// The creation page's state showing stored creations, making charts and
// scores, and completing automatic runs for the task runner, against the
// loopback server on a fake clock.
#include "instant_creation/engine/state/creation_page_state_env.h"

#include "support/reply_gate.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace mofan {
namespace {

using test::CreationPageEnv;
using test::kPageCreationPath;
using test::kPagePointsPath;
using test::pageFinishedBlock;
using test::pageTextBlock;
using test::runTask;

// Both paths answer with a list of charts as JSON text, but each has its own counter in the record
// and its own list on the page, so the tests below run the same steps over both.
constexpr const char* kSavedChartsPath = "/api/v1/rag/create-charts";
constexpr const char* kSavedScoreChartsPath = "/api/v1/rag/create-score-charts";

// The datasets stay empty because the tests look at how many charts are shown and at their type,
// not at what a chart draws.
Json savedChart(const std::string& title)
{
    return Json{{"chart_type", "bar"}, {"title", title}, {"datasets", Json::array()}};
}

// The thumbnail sits in the medium size alone, and its "m.jpg" is what the first test expects as
// thumbnailUrl. Moving it to another size would change what that test checks.
Json savedVideo()
{
    return Json{{"videos",
                 Json{{"large", Json{{"url", "https://pixabay.example/l.mp4"}}},
                      {"medium", Json{{"url", "https://pixabay.example/m.mp4"},
                                      {"thumbnail", "https://pixabay.example/m.jpg"},
                                      {"width", 1280},
                                      {"height", 720}}}}},
                {"pageURL", "https://pixabay.example/v"}};
}

// The lists are dumped to text inside the record, so the page has to parse each of them a second
// time after reading the record itself. The two counters start at different numbers, 2 for charts
// and 1 for score charts, so a mix-up between them would show.
Json savedCreation(const std::string& id, const Json& rawEvents)
{
    // One source with one picture gives one search context and one reference image. The image
    // pairs the picture's address with the address of the source it came from.
    const Json sources = Json::array({test::pageSource(1, "https://a.example/1", {"https://a.example/p.png"})});
    const Json images = Json::array({Json{{"largeImageURL", "https://pixabay.example/l.jpg"},
                                          {"pageURL", "https://pixabay.example/p"}}});
    return Json{{"id", id},
                {"original_theme", "旧题"},
                {"optimize_contexts", sources.dump()},
                {"pixabay_images", images.dump()},
                {"pixabay_videos", Json::array({savedVideo()}).dump()},
                {"charts", Json::array({savedChart("销量")}).dump()},
                {"charts_create_count", 2},
                {"score_charts", ""},
                {"score_charts_create_count", 1},
                {"call_record", test::pageCallRecordJson(rawEvents)}};
}

// A ping stands between the two text pieces, so a load has to pass over events that carry no text.
// The pieces then join to "第一第二".
Json savedEvents()
{
    return Json::array({test::pageTextChunkEventJson("第一"),
                        Json{{"event", "ping"}, {"timestamp", 1700000000}},
                        test::pageTextChunkEventJson("第二")});
}

class CreationPageSavedTest : public CreationPageEnv {
protected:
    // Opens the creation through the history holder, as the history panel does.
    void openCreation(const Json& creation)
    {
        // The reply has to be in place before the event is added, because opening leads to the
        // request it answers. An ASSERT in this helper returns from the helper and not from the
        // test, so a test goes on after a failed opening with the failure already recorded.
        const QString id = QString::fromStdString(creation["id"].get<std::string>());
        server_.replyJson("POST", test::kPageDetailPath, ok(creation));
        agentBloc_->add(AIAgentEventOpenRagCreation{id});
        // Waiting for isComplete() is not enough: when a creation is already shown, the page is
        // complete from the start. The id tells the new record from the one shown before.
        ASSERT_TRUE(test::pumpUntil([&] { return page_->isComplete() && page_->record() && page_->record()->id == id; }));
    }

    QString chunkTexts() const
    {
        QString text;
        for (const TextChunkEvent& chunk : page_->textChunks())
            text += chunk.data.text;
        return text;
    }

    // Waits briefly for requests that should not come.
    std::size_t settledCount(const std::string& path)
    {
        // The condition is never true, so the event loop keeps turning until the limit of 150 runs
        // out. A request still on its way is then part of the count, which makes "no further
        // request" a meaningful check.
        test::pumpUntil([] { return false; }, 150);
        return server_.requestCount(path);
    }
};

TEST_F(CreationPageSavedTest, AStoredCreationShowsItsPartsAndChartsCountOneHigher)
{
    openCreation(savedCreation("501", savedEvents()));
    EXPECT_EQ(page_->side(), CreationPageSide::creation);
    EXPECT_EQ(page_->theme(), "旧题");
    ASSERT_EQ(page_->searchContexts().size(), 1);
    EXPECT_EQ(page_->referenceImages(), (QList<ImageReference>{{"https://a.example/p.png", "https://a.example/1"}}));
    EXPECT_EQ(page_->pixabayImages(),
              (QList<ImageReference>{{"https://pixabay.example/l.jpg", "https://pixabay.example/p"}}));
    ASSERT_EQ(page_->pixabayVideos().size(), 1);
    EXPECT_EQ(page_->pixabayVideos().front().thumbnailUrl, "https://pixabay.example/m.jpg");
    ASSERT_EQ(page_->charts().size(), 1);
    EXPECT_EQ(page_->charts().front()->chartType, "bar");
    EXPECT_TRUE(page_->scoreCharts().isEmpty());
    ASSERT_TRUE(page_->record());
    // The stored record says 2, and showing its charts on load adds one, which gives 3.
    EXPECT_EQ(page_->record()->chartsCreateCount, Nullable<std::int64_t>(3));
    // Empty score charts are not loaded and not counted.
    EXPECT_EQ(page_->record()->scoreChartsCreateCount, Nullable<std::int64_t>(1));
    EXPECT_EQ(chunkTexts(), "第一第二");
    ASSERT_TRUE(page_->callRecord());
    EXPECT_EQ(page_->callRecord()->id, "cr-1");
    EXPECT_TRUE(toasts_->errors.isEmpty());
}

TEST_F(CreationPageSavedTest, OtherChangesOfTheHistoryDoNotLoadTheShownCreationAgain)
{
    openCreation(savedCreation("550", savedEvents()));
    // Counting starts after the creation has loaded, so the notifications of the load itself are
    // not in the number.
    int changes = 0;
    Subscription counting = page_->listen([&changes] { ++changes; });
    const qsizetype before = agentBloc_->state().ragCreations.size();
    agentBloc_->add(AIAgentEventInsertRagCreationAtStart{ragCreationFromJson(Json{{"id", "551"}})});
    // The history has grown once this returns, so the event has been handled and a count of 0
    // below means the page stayed quiet, not that nothing had happened yet.
    ASSERT_TRUE(test::pumpUntil([&] { return agentBloc_->state().ragCreations.size() == before + 1; }));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(page_->record()->chartsCreateCount, Nullable<std::int64_t>(3));

    // The same creation changed on the server is loaded again.
    Json changed = savedCreation("550", savedEvents());
    // This is the one field that differs from the record shown, and the wait below takes it as the
    // sign that the new record has reached the page.
    changed["ai_score"] = 12;
    server_.replyJson("POST", test::kPageDetailPath, ok(changed));
    agentBloc_->add(AIAgentEventFetchAndUpdateOpenRagCreation{"550"});
    ASSERT_TRUE(test::pumpUntil([&] { return page_->record()->aiScore == Nullable<std::int64_t>(12); }));
    // The reload begins from the server's 2 again and adds one, so the count is 3 and not 4.
    // Adding to the count already shown would make it grow with each reload.
    EXPECT_EQ(page_->record()->chartsCreateCount, Nullable<std::int64_t>(3));
}

TEST_F(CreationPageSavedTest, AnUnreadableTextShowsItsNoticeWhileSourcesAndMediaStillShow)
{
    // The text of a case is what remains readable of the article: the pieces before the first one
    // that fails, or nothing when the list as a whole cannot be read.
    struct Case {
        const char* name;
        Json callRecord;
        QString text;
    };
    // The second piece has a number where a text belongs. Reading stops there, so "读到" stays and
    // the sound piece after it is not shown.
    Json badEvents = Json::array({test::pageTextChunkEventJson("读到"),
                                  Json{{"event", "text_chunk"}, {"data", Json{{"text", 5}}}},
                                  test::pageTextChunkEventJson("读不到")});
    // This text is valid JSON but an object instead of a list, while the next one does not parse
    // at all. Both must end in the same notice.
    Json rawNoList = test::pageCallRecordJson();
    rawNoList["raw_response"] = "{}";
    Json rawNoJson = test::pageCallRecordJson();
    rawNoJson["raw_response"] = "not json";
    const std::vector<Case> cases = {{"raw_response not JSON", rawNoJson, ""},
                                     {"raw_response no list", rawNoList, ""},
                                     {"a piece that does not read", test::pageCallRecordJson(badEvents), "读到"},
                                     {"no call record", nullptr, ""}};
    // The cases use the ids 601 to 604. A fresh id for each is needed because openCreation waits
    // for the record's id, and a repeated one would be met at once by the creation of the case
    // before.
    int id = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toasts_->errors.clear();
        Json creation = savedCreation(std::to_string(++id), Json::array());
        creation["call_record"] = c.callRecord;
        test::ConsoleCapture console;
        openCreation(creation);
        // The whole list is compared, so a second notice for the same record fails the test as
        // well as a missing one.
        EXPECT_EQ(toasts_->errors, QStringList{"无法解析数据，创作数据不完整"});
        EXPECT_EQ(chunkTexts(), c.text);
        EXPECT_EQ(page_->searchContexts().size(), 1);
        EXPECT_EQ(page_->pixabayImages().size(), 1);
        EXPECT_EQ(page_->pixabayVideos().size(), 1);
        EXPECT_EQ(page_->charts().size(), 1);
        EXPECT_EQ(page_->side(), CreationPageSide::creation);
    }
}

TEST_F(CreationPageSavedTest, PartsThatDoNotReadAreLeftOutAndMissingTextsCountAsEmpty)
{
    Json creation = savedCreation("700", savedEvents());
    // These are three ways of not reading: an entry without its largeImageURL, a text that is no
    // JSON, and a source without its index. The keys erased after them cover a record that lacks
    // the text altogether.
    creation["pixabay_images"] = "[{\"pageURL\": \"only\"}]";
    creation["charts"] = "not json";
    creation["optimize_contexts"] = "[{\"name\": \"no index\"}]";
    creation.erase("original_theme");
    creation.erase("pixabay_videos");
    test::ConsoleCapture console;
    openCreation(creation);
    EXPECT_EQ(page_->theme(), "");
    EXPECT_TRUE(page_->searchContexts().isEmpty());
    EXPECT_TRUE(page_->pixabayImages().isEmpty());
    EXPECT_TRUE(page_->pixabayVideos().isEmpty());
    EXPECT_TRUE(page_->charts().isEmpty());
    // Charts that do not read still count as shown.
    EXPECT_EQ(page_->record()->chartsCreateCount, Nullable<std::int64_t>(3));
    // The call record is intact here, so the article shows in full and no notice appears. Broken
    // sources, pictures or charts do not raise the notice about incomplete data.
    EXPECT_EQ(chunkTexts(), "第一第二");
    EXPECT_TRUE(toasts_->errors.isEmpty());
}

TEST_F(CreationPageSavedTest, ClearingTheOpenCreationReturnsToTheInputSideWithAnEmptyTopic)
{
    auto page = makePage(CreationPageInputs{QStringLiteral("带来的题目"), {}, {}});
    // openCreation waits on page_, so the page under test has to take that place. The page made by
    // the fixture stays in pages_, and the destructor closes both.
    page_ = page;
    openCreation(savedCreation("801", savedEvents()));
    agentBloc_->add(AIAgentEventClearOpenRagCreation{});
    ASSERT_TRUE(test::pumpUntil([&] { return page->side() == CreationPageSide::input; }));
    // The topic the page was made with does not come back. After a creation was open, both the
    // theme and the text offered to the input are empty.
    EXPECT_EQ(page->theme(), "");
    EXPECT_EQ(page->prefillTopic(), "");
    EXPECT_FALSE(page->record());
    EXPECT_TRUE(page->textChunks().isEmpty());

    // While a run streams and before its record came, clearing changes nothing.
    openCreation(savedCreation("802", savedEvents()));
    // Creation 802 was opened so that the holder has something to clear. The page now leaves it
    // for a run while the holder still has it open; otherwise the event below would change nothing
    // and the test would prove nothing.
    page->clearCreationView();
    page->beginCreationView(QStringLiteral("进行中"));
    page->handleCreationLine(QString::fromStdString(test::pageTextBlock("片段")));
    agentBloc_->add(AIAgentEventClearOpenRagCreation{});
    // The wait looks at the holder and not at the page, because the page is expected to stay as it
    // is and so gives no sign that the event was handled.
    ASSERT_TRUE(test::pumpUntil([&] { return !agentBloc_->state().openRagCreation; }));
    EXPECT_EQ(page->side(), CreationPageSide::running);
    EXPECT_EQ(page->theme(), "进行中");
    EXPECT_EQ(page->textChunks().size(), 1);
}

TEST_F(CreationPageSavedTest, ChartAndScoreRequests)
{
    struct Kind {
        const char* path;
        bool score;
    };
    // Both kinds go through the same steps, and the lambdas pick the request, the counter and the
    // list of the current kind. They read page_ at each call, so they see the record as it is
    // then.
    for (const Kind kind : {Kind{kSavedChartsPath, false}, Kind{kSavedScoreChartsPath, true}}) {
        SCOPED_TRACE(kind.path);
        const auto request = [&] { runTask(kind.score ? page_->createScoreCharts() : page_->createCharts()); };
        const auto count = [&] {
            return kind.score ? page_->record()->scoreChartsCreateCount : page_->record()->chartsCreateCount;
        };
        const auto items = [&] { return kind.score ? page_->scoreCharts() : page_->charts(); };

        // No open creation.
        agentBloc_->add(AIAgentEventClearOpenRagCreation{});
        // In the second pass creation 901 is still open from the first, so the test waits until it
        // is closed. Otherwise the request below could go out for 901 instead of being turned
        // away.
        test::pumpUntil([&] { return !agentBloc_->state().openRagCreation; });
        toasts_->errors.clear();
        request();
        EXPECT_EQ(toasts_->errors, QStringList{"没有指定数据"});
        EXPECT_EQ(server_.requestCount(kind.path), 0u);

        Json creation = savedCreation(kind.score ? "902" : "901", savedEvents());
        creation["charts"] = "";
        openCreation(creation);
        // The count is kept as it stands after loading and the checks below are relative to it,
        // since the two kinds do not start from the same number.
        const Nullable<std::int64_t> start = count();
        // The first pass ends with refreshes of the points. Letting them settle before taking this
        // number keeps them from being taken for requests of the second pass.
        const std::size_t points = settledCount(test::kPagePointsPath);

        // Success with empty data: the server's message or "创建失败", nothing counted.
        toasts_->errors.clear();
        server_.replyJson("POST", kind.path, ok(""));
        request();
        EXPECT_EQ(server_.requestsTo(kind.path).back().json(), (Json{{"id", kind.score ? "902" : "901"}}));
        server_.replyJson("POST", kind.path, Json{{"code", 0}, {"data", nullptr}, {"msg", "没有可画的数据"}});
        request();
        server_.replyJson("POST", kind.path, refused("积分不足"));
        request();
        // There is one toast for each of the three answers, in the order they were asked for: the
        // fallback text, the server's own message, and the text of the refusal.
        EXPECT_EQ(toasts_->errors, (QStringList{"创建失败", "没有可画的数据", "积分不足"}));
        EXPECT_EQ(count(), start);
        // That nothing was asked can be shown only by waiting a while, hence settledCount here.
        // Where a refresh is expected, the checks below wait for it to arrive.
        EXPECT_EQ(settledCount(test::kPagePointsPath), points);

        // Data that does not read: counted, "图表渲染失败", points refreshed.
        toasts_->errors.clear();
        server_.replyJson("POST", kind.path, ok("not json"));
        request();
        EXPECT_EQ(toasts_->errors, QStringList{"图表渲染失败"});
        // The answer was a success for the server, so it counts although there is nothing to show.
        EXPECT_EQ(count(), Nullable<std::int64_t>(start.valueOr(0) + 1));
        EXPECT_TRUE(items().isEmpty());
        EXPECT_TRUE(server_.waitForRequestsTo(test::kPagePointsPath, points + 1));

        // Charts: shown, counted, points refreshed.
        toasts_->errors.clear();
        server_.replyJson("POST", kind.path, ok(Json::array({savedChart("甲"), savedChart("乙")}).dump()));
        request();
        EXPECT_TRUE(toasts_->errors.isEmpty());
        EXPECT_EQ(items().size(), 2);
        // The count goes up once for each answer with data, not once for each chart. From a start
        // of 1 it reads 2 after the unreadable answer and 3 here, although two charts arrived
        // together.
        EXPECT_EQ(count(), Nullable<std::int64_t>(start.valueOr(0) + 2));
        EXPECT_TRUE(server_.waitForRequestsTo(test::kPagePointsPath, points + 2));
    }

    // Without a signed-in user nothing is sent or shown.
    signIn(Json{{"uuid", "u1"}});
    toasts_->errors.clear();
    // Creation 902 is still open, so the lack of a signed-in user is what holds the request back.
    // The first pass already sent chart requests, which is why the check compares with this number
    // and not with zero.
    const std::size_t sent = server_.requestCount(kSavedChartsPath);
    test::ConsoleCapture console;
    runTask(page_->createCharts());
    EXPECT_EQ(server_.requestCount(kSavedChartsPath), sent);
    EXPECT_TRUE(toasts_->errors.isEmpty());
}

// Each of the four requests is asked for one creation and answered once another is open. The late
// answer must neither appear among the second creation's results nor raise its counter.
TEST_F(CreationPageSavedTest, AResultSideAnswerThatComesAfterAnotherCreationOpenedShowsNothing)
{
    struct Kind {
        const char* name;
        std::string path;
        Json data; // what the server answers
        std::function<QCoro::Task<>(CreationPageState&)> ask;
        std::function<qsizetype(const CreationPageState&)> shown;
        std::function<std::int64_t(const TDWIMAiRagCreation&)> count;
    };
    // The outer Json turns the dumped list into a JSON string, because the server hands these
    // lists over as text inside "data".
    const Json hits = Json(Json::array({Json{{"largeImageURL", "https://pixabay.example/h.jpg"},
                                             {"pageURL", "https://pixabay.example/h"}}})
                               .dump());
    const std::vector<Kind> kinds = {
        {"charts", kSavedChartsPath, Json(Json::array({savedChart("甲")}).dump()),
         [](CreationPageState& p) { return p.createCharts(); },
         [](const CreationPageState& p) { return p.charts().size(); },
         [](const TDWIMAiRagCreation& r) { return r.chartsCreateCount.valueOr(std::int64_t{0}); }},
        {"score charts", kSavedScoreChartsPath, Json(Json::array({savedChart("乙")}).dump()),
         [](CreationPageState& p) { return p.createScoreCharts(); },
         [](const CreationPageState& p) { return p.scoreCharts().size(); },
         [](const TDWIMAiRagCreation& r) { return r.scoreChartsCreateCount.valueOr(std::int64_t{0}); }},
        {"pixabay images", CreationPageState::kPixabayImagesPath.toStdString(), hits,
         [](CreationPageState& p) { return p.fetchPixabayImages(); },
         [](const CreationPageState& p) { return p.pixabayImages().size(); },
         [](const TDWIMAiRagCreation& r) { return r.pixabaySearchCount.valueOr(std::int64_t{0}); }},
        {"pixabay videos", CreationPageState::kPixabayVideosPath.toStdString(),
         Json(Json::array({savedVideo()}).dump()), [](CreationPageState& p) { return p.fetchPixabayVideos(); },
         [](const CreationPageState& p) { return p.pixabayVideos().size(); },
         [](const TDWIMAiRagCreation& r) { return r.pixabaySearchVideoCount.valueOr(std::int64_t{0}); }},
    };
    // Creations with nothing of their own on the result side.
    const auto bare = [](const std::string& id) {
        Json creation = savedCreation(id, savedEvents());
        for (const char* key : {"charts", "score_charts", "pixabay_images", "pixabay_videos"})
            creation[key] = "";
        return creation;
    };
    // Each kind takes two new ids, from 700 and 701 for the charts up to 706 and 707 for the
    // videos. openCreation recognises a finished load by its id, so none may repeat.
    int next = 700;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const std::string first = std::to_string(next++);
        const std::string second = std::to_string(next++);
        openCreation(bare(first));

        // The handler blocks on this gate, which holds the answer back while the second creation
        // loads. It shares ownership because the handler stays registered with the server after
        // this pass has ended.
        auto gate = std::make_shared<test::ReplyGate>();
        server_.handle("POST", kind.path, [gate, data = kind.data](const test::RecordedRequest&) {
            gate->wait();
            return test::Reply::json(Json{{"code", 0}, {"data", data}, {"msg", ""}});
        });
        const std::size_t asked = server_.requestCount(kind.path);
        bool answered = false;
        // Page, request and flag are passed as parameters and not captured. Parameters are copied
        // into the coroutine frame, while captures would live in this temporary lambda, which is
        // gone once the statement ends and the coroutine is still waiting.
        auto waiting = [](std::shared_ptr<CreationPageState> page, std::function<QCoro::Task<>(CreationPageState&)> ask,
                          bool* done) -> QCoro::Task<> {
            co_await ask(*page);
            *done = true;
        }(page_, kind.ask, &answered);
        // The second creation may open only after the server has the request. Otherwise the
        // request might not belong to the first creation, and the case would not be the one under
        // test.
        ASSERT_TRUE(server_.waitForRequestsTo(kind.path, asked + 1));

        // The user opens another creation while the first one's answer is on its way.
        openCreation(bare(second));
        // The count is taken from the second record once it has loaded, so whatever loading does
        // to it is not blamed on the late answer.
        const std::int64_t counted = kind.count(*page_->record());
        gate->open();
        // The flag is set after the request's coroutine has returned, so the page has already
        // dealt with the late answer when the checks below run.
        ASSERT_TRUE(test::pumpUntil([&] { return answered; }));
        EXPECT_EQ(page_->record()->id, QString::fromStdString(second));
        EXPECT_EQ(kind.shown(*page_), 0);
        EXPECT_EQ(kind.count(*page_->record()), counted);
    }
}

class CreationPageAutomaticTest : public CreationPageEnv {
protected:
    // The optional "created" tells a run that handed nothing on from one that handed on an empty
    // result. The number of calls shows whether a result was handed on twice.
    struct Outcome {
        std::optional<Json> created;
        std::optional<QStringList> imageKeys;
        QStringList errors;
        int createdCalls = 0;
    };

    std::shared_ptr<CreationPageState> automaticPage()
    {
        CreationPageInputs inputs;
        inputs.initialTopic = QStringLiteral("计划的题目");
        // The callbacks copy what they get into the fixture, so a test can look at the result
        // after the run has ended.
        inputs.onCreated = [this](const Json& result, const std::optional<QStringList>& keys) {
            outcome_.created = result;
            outcome_.imageKeys = keys;
            ++outcome_.createdCalls;
        };
        inputs.onError = [this](const QString& text) { outcome_.errors << text; };
        return makePage(inputs);
    }

    // Starts the run; the test moves the clock and waits for its end.
    QCoro::Task<> startRun(std::shared_ptr<CreationPageState> page, CreationRequest r)
    {
        // The flag is set after the run has returned, so a test that sees it true can read the
        // outcome. Nothing sets it back, so a test can rely on it for one run only.
        co_await page->startCreation(std::move(r));
        ended_ = true;
    }

    Outcome outcome_;
    bool ended_ = false;
};

TEST_F(CreationPageAutomaticTest, WithoutACallRecordTheRunFailsWithItsErrorText)
{
    auto page = automaticPage();
    // The text arrives, but the stream ends without a call record, so the run counts as
    // interrupted and the text is not handed on as a result.
    streamReply({pageTextBlock("正文")});
    run(page, request("主题"));
    EXPECT_EQ(outcome_.errors, QStringList{CreationPageState::kInterruptedText});
    EXPECT_EQ(outcome_.createdCalls, 0);

    // The same page runs again, so the outcome of the first run is dropped first. Otherwise its
    // error would stand in front of the one expected below.
    outcome_ = {};
    // When the reply itself named an error, that text is handed on in place of the general one
    // about an interruption.
    streamReply({"Err:服务繁忙", pageTextBlock("正文")});
    run(page, request("主题"));
    EXPECT_EQ(outcome_.errors, QStringList{"服务繁忙"});
    EXPECT_EQ(outcome_.createdCalls, 0);
}

TEST_F(CreationPageAutomaticTest, ARecordLaterThanFiveSecondsCompletesFromTheStreamedText)
{
    auto page = automaticPage();
    // The stream has its call record but no RagCreation block, so the run ends its reading and
    // then waits for a creation to open.
    streamReply({pageTextBlock("第一段"), pageTextBlock("第二段"), test::pageCallRecordBlock()});
    test::ConsoleCapture console;
    QCoro::Task<> running = startRun(page, request("主题"));
    // The clock may move only once the page has set its timer. Moving it earlier would not count
    // towards the five seconds, and the run would go on waiting.
    ASSERT_TRUE(test::pumpUntil([&] { return clock_->msUntilNextTimer() == std::optional<qint64>(5000); }));
    clock_->advance(5000);
    ASSERT_TRUE(test::pumpUntil([&] { return ended_; }));
    ASSERT_TRUE(outcome_.created);
    EXPECT_EQ(*outcome_.created, (Json{{"status", "success"}, {"content", "第一段第二段"}}));
    EXPECT_FALSE(outcome_.imageKeys);
    EXPECT_TRUE(outcome_.errors.isEmpty());
    EXPECT_TRUE(printed(console, QStringLiteral("等待 openRagCreation 超时: ")));
    EXPECT_FALSE(page->proPending());

    // The record arriving at 6 s changes nothing of what was handed on.
    clock_->advance(1000);
    const Json late = savedCreation("1001", savedEvents());
    server_.replyJson("POST", test::kPageDetailPath, ok(late));
    agentBloc_->add(AIAgentEventOpenRagCreation{"1001"});
    ASSERT_TRUE(test::pumpUntil([&] { return page->isComplete(); }));
    // The page still loads the late record and shows it as complete, but the result was handed on
    // at the timeout and is not handed on a second time.
    EXPECT_EQ(outcome_.createdCalls, 1);
}

TEST_F(CreationPageAutomaticTest, PicturesStillProcessingArePolledAndFailedOnesLeaveTheText)
{
    // The article has two picture marks. The first picture will succeed and the second fail, so
    // one text shows both what a mark is replaced with and how one is removed.
    const std::string article = "开头\n[type:image,id:a1,prompt:猫]\n中间\n[type:image,id:b2,prompt:狗]\n结尾";
    const Json events = Json::array({test::pageTextChunkEventJson(article)});
    const Json creation{{"id", "1200"},
                        {"original_theme", "主题"},
                        {"output_text", article},
                        {"enable_image_generation", true},
                        {"call_record", test::pageCallRecordJson(events)},
                        {"generation_images",
                         Json::array({Json{{"id", "g1"}, {"image_id", "a1"}, {"prompt", "猫"}, {"status", "processing"}},
                                      Json{{"id", "g2"}, {"image_id", "b2"}, {"prompt", "狗"}, {"status", "pending"}}})}};
    server_.replyJson("POST", test::kPageDetailPath, ok(creation));
    // One answer settles both pictures, a1 as a success and b2 as a failure, so a single step of
    // three seconds is enough to end the polling.
    server_.replyJson("POST", test::kPageImageStatusPath,
                      ok(Json{{"status_list",
                               Json::array({Json{{"image_id", "a1"}, {"status", "success"}, {"image_url", "u1/a1.png"}},
                                            Json{{"image_id", "b2"}, {"status", "failed"}, {"error_message", "违规"}}})}}));
    auto page = automaticPage();
    streamReply({pageTextBlock(article), test::pageCallRecordBlock(), "RagCreation:" + creation.dump()});
    test::ConsoleCapture console;
    QCoro::Task<> running = startRun(page, request("主题"));
    ASSERT_TRUE(test::pumpUntil([&] { return clock_->msUntilNextTimer() == std::optional<qint64>(3000); }));
    clock_->advance(3000);
    ASSERT_TRUE(test::pumpUntil([&] { return ended_; }));

    ASSERT_TRUE(outcome_.created) << outcome_.errors.join(", ").toStdString();
    // Both "processing" and "pending" count as unfinished: the request asks for a1 and b2
    // together, in the order of the article.
    EXPECT_EQ(server_.requestsTo(test::kPageImageStatusPath).front().json(),
              (Json{{"image_ids", {"a1", "b2"}}, {"rag_creation_id", "1200"}}));
    EXPECT_EQ((*outcome_.created)["status"], "success");
    const std::string content = (*outcome_.created)["content"].get<std::string>();
    // The mark of a1 becomes a line break and a Markdown picture, its address made of the user's
    // aliyun_domain, a slash and "u1/a1.png". The mark of b2 becomes nothing, so only the line
    // breaks around it are left between "中间" and "结尾".
    EXPECT_EQ(content, "开头\n\n![](https://cdn.example/u1/a1.png)\n中间\n\n结尾");
    // The keys are the paths as the server gave them, without the domain, and the failed picture
    // adds none.
    EXPECT_EQ(outcome_.imageKeys, std::optional<QStringList>(QStringList{"u1/a1.png"}));
    EXPECT_TRUE(printed(console, QStringLiteral("检测到有图片正在生成，开始轮询 imageInfoMap: ")));
    EXPECT_TRUE(printed(console, QStringLiteral("检测到有图片正在生成，轮询完成 imageInfos: ")));
}

TEST_F(CreationPageAutomaticTest, AnEmptyArticleIsAFailureNotASuccess)
{
    auto page = automaticPage();
    // The call record arrives, so this run is not an interrupted one. What it lacks is a piece of
    // text, and that alone must keep it from being handed on as a success.
    streamReply({"Err:没有内容", test::pageCallRecordBlock()});
    QCoro::Task<> running = startRun(page, request("主题"));
    ASSERT_TRUE(test::pumpUntil([&] { return clock_->msUntilNextTimer().has_value(); }));
    clock_->advance(5000);
    ASSERT_TRUE(test::pumpUntil([&] { return ended_; }));
    EXPECT_EQ(outcome_.createdCalls, 0);
    EXPECT_EQ(outcome_.errors, QStringList{"没有内容"});
}

} // namespace
} // namespace mofan
