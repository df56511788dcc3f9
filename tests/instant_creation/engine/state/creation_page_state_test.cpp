// The creation page's state running a creation against the loopback server:
// the request body, what each block of the reply does, the end of a run, a
// run replaced by a newer one, and the detector's web view.
#include "instant_creation/engine/state/creation_page_state_env.h"

#include "instant_creation/engine/services/creation_request.h"

#include <QStringList>

namespace mofan {
namespace {

using test::CreationPageEnv;
using test::kPageCrawlPath;
using test::kPageCreationPath;
using test::kPageDetailPath;
using test::kPagePointsPath;
using test::pageFinishedBlock;
using test::pageTextBlock;
using test::runTask;

class CreationPageRunTest : public CreationPageEnv {};

TEST(CreationRequestBodyTest, KeysInTableOrderAbsentOnesNullThenTheOptions)
{
    CreationRequest full;
    full.topic = QStringLiteral("  主题  ");
    full.creationMode = QStringLiteral("normal");
    full.enableImageGeneration = true;
    full.roleId = QStringLiteral("vh-1");
    full.templateId = QStringLiteral("tpl-2");
    full.memories = QStringLiteral("甲\n乙");
    full.domainAndSubDomainAndTrack = QStringLiteral("科技-数码-手机");
    full.domainId = QStringLiteral("d1");
    full.subDomainId = QStringLiteral("s1");
    full.trackId = QStringLiteral("t1");
    // One option repeats a key the body already has, and the other two are new. This shows both
    // what happens to a known key and where unknown ones go.
    full.options = Json{{"temperature", 0.5}, {"creation_mode", "pro"}, {"image_count", 2}};

    const Json body = creationRequestBody(full);
    // The keys are gathered in the order the body holds them. The expected order is not
    // alphabetical, so the check also relies on Json keeping the order of insertion.
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"q", "creation_mode", "enable_image_generation", "role_id",
                                              "template_id", "memories", "domain_and_sub_domain_and_track",
                                              "domain_id", "sub_domain_id", "track_id", "temperature",
                                              "image_count"}));
    EXPECT_EQ(body["q"], "主题");
    // The option replaced the mode in its place although the mode was "normal".
    EXPECT_EQ(body["creation_mode"], "pro");
    EXPECT_EQ(body["enable_image_generation"], true);
    EXPECT_EQ(body["memories"], "甲\n乙");
    EXPECT_EQ(body["domain_and_sub_domain_and_track"], "科技-数码-手机");
    EXPECT_EQ(body["temperature"], 0.5);

    CreationRequest bare;
    bare.topic = QStringLiteral("题");
    // Texts that were not set are sent as null and not left out, while the mode and the picture
    // switch have values of their own even when the caller sets neither.
    EXPECT_EQ(creationRequestBody(bare),
              (Json{{"q", "题"}, {"creation_mode", "normal"}, {"enable_image_generation", false}, {"role_id", nullptr},
                    {"template_id", nullptr}, {"memories", nullptr}, {"domain_and_sub_domain_and_track", nullptr},
                    {"domain_id", nullptr}, {"sub_domain_id", nullptr}, {"track_id", nullptr}}));
}

TEST_F(CreationPageRunTest, ARunSendsTheTrimmedTopicAndShowsItAsTheTheme)
{
    streamReply({pageTextBlock("你好"), pageTextBlock("世界"), test::pageCallRecordBlock()});
    // The side is noted at each change, so the first entry shows that the page turns to the
    // running side at once and does not pass through another one first.
    QList<CreationPageSide> sides;
    Subscription watching = page_->listen([&] { sides.append(page_->side()); });
    CreationRequest r = request(QStringLiteral("  主题  "));
    // request() sets the mode "normal", so the "pro" found in the body below can only come from
    // this option.
    r.options = Json{{"creation_mode", "pro"}};
    run(page_, r);

    ASSERT_EQ(server_.requestCount(kPageCreationPath), 1u);
    const test::RecordedRequest sent = server_.requestsTo(kPageCreationPath).front();
    EXPECT_EQ(sent.json()["q"], "主题");
    EXPECT_EQ(sent.json()["creation_mode"], "pro");
    // The header holds the token as it is, with no scheme word in front.
    EXPECT_EQ(sent.header("Authorization"), "tok-1");
    EXPECT_EQ(sent.header("App-Platform"), "windows");
    EXPECT_EQ(page_->theme(), "主题");
    EXPECT_TRUE(page_->hasStarted());
    ASSERT_EQ(page_->textChunks().size(), 2);
    EXPECT_EQ(page_->textChunks().at(1).data.text, "世界");
    // The call record closed the reply properly, so the end of the stream is not an error. As no
    // creation was opened, the page stays on the running side.
    EXPECT_EQ(page_->side(), CreationPageSide::running);
    ASSERT_FALSE(sides.isEmpty());
    EXPECT_EQ(sides.front(), CreationPageSide::running);
}

TEST_F(CreationPageRunTest, AnErrorBlockShowsTheErrorSideAndTheStreamGoesOn)
{
    streamReply({"Err:x", pageTextBlock("后文")});
    run(page_, request("主题"));
    EXPECT_EQ(toasts_->errors, QStringList{"x"});
    EXPECT_EQ(page_->errorText(), "x");
    // The text after the error is still taken in, but it does not turn the page back from the
    // error side. It takes clearCreationError to leave it.
    EXPECT_EQ(page_->side(), CreationPageSide::error);
    ASSERT_EQ(page_->textChunks().size(), 1);
    EXPECT_EQ(page_->textChunks().front().data.text, "后文");

    page_->clearCreationError();
    EXPECT_EQ(page_->side(), CreationPageSide::input);
    EXPECT_TRUE(page_->errorText().isEmpty());
}

TEST_F(CreationPageRunTest, BlocksThatChangeNothing)
{
    const Json sources = Json::array({test::pageSource(1, "https://a.example/1", {"https://a.example/p.png"})});
    // The page is given a source, a picture and a text first, so a block that wrongly emptied or
    // replaced any of them would be noticed.
    page_->handleCreationLine(QString::fromStdString(test::pageContextsBlock(sources)));
    page_->handleCreationLine(QString::fromStdString(test::pageTextBlock("正文")));
    int changes = 0;
    Subscription counting = page_->listen([&changes] { ++changes; });
    const QList<SearchContext> contexts = page_->searchContexts();
    const QList<ImageReference> pictures = page_->referenceImages();
    const QList<TextChunkEvent> chunks = page_->textChunks();

    // These are blocks without usable content, with an unknown prefix or with no prefix at all.
    // The last one shows that prefixes are matched by case: "err:" is not taken for an error.
    for (const std::string& block : {std::string("Contexts:null"), std::string("Contexts:"), test::pagePingBlock(),
                                     std::string("Unknown:1"), std::string("  "), std::string("hello world"),
                                     std::string("err:lower case is no prefix")}) {
        SCOPED_TRACE(block);
        page_->handleCreationLine(QString::fromStdString(block));
    }
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(page_->searchContexts() == contexts);
    EXPECT_TRUE(page_->referenceImages() == pictures);
    EXPECT_TRUE(page_->textChunks() == chunks);
    EXPECT_TRUE(page_->errorText().isEmpty());
    EXPECT_FALSE(page_->callRecord());
    EXPECT_TRUE(toasts_->errors.isEmpty());
}

TEST_F(CreationPageRunTest, PicturesOfSourcesAndOfImageDataBlocks)
{
    const Json sources = Json::array({test::pageSource(1, "https://a.example/1", {"https://a.example/p1.png"}),
                                      test::pageSource(2, "https://b.example/2"),
                                      test::pageSource(3, "https://c.example/3", {"https://c.example/p3.png"})});
    page_->handleCreationLine(QString::fromStdString(test::pageContextsBlock(sources)));
    ASSERT_EQ(page_->searchContexts().size(), 3);
    // The second source has no pictures and leaves no gap, so three sources give two pictures in
    // the order of the sources.
    EXPECT_EQ(page_->referenceImages(),
              (QList<ImageReference>{{"https://a.example/p1.png", "https://a.example/1"},
                                     {"https://c.example/p3.png", "https://c.example/3"}}));

    const Json pair1 = Json::array({Json{{"url", "https://x.example/1.png"}, {"website", "https://x.example"}},
                                    Json{{"url", "https://x.example/2.png"}, {"website", "https://x.example"}}});
    const Json pair2 = Json::array({Json{{"url", "https://y.example/1.png"}, {"website", "https://y.example"}},
                                    Json{{"url", "https://y.example/2.png"}, {"website", "https://y.example"}}});
    page_->handleCreationLine(QString::fromStdString("ImageData:" + pair1.dump()));
    page_->handleCreationLine(QString::fromStdString("ImageData:" + pair2.dump()));
    // Blocks with ImageData add to the list: two pictures from the sources and two from each block
    // make six. Place 2 is therefore the first picture of the first block and place 5 the last of
    // the second.
    ASSERT_EQ(page_->referenceImages().size(), 6);
    EXPECT_EQ(page_->referenceImages().at(1).url, "https://c.example/p3.png");
    EXPECT_EQ(page_->referenceImages().at(2).url, "https://x.example/1.png");
    EXPECT_EQ(page_->referenceImages().at(5).url, "https://y.example/2.png");

    // New sources replace every picture, those of ImageData blocks too.
    const Json later = Json::array({test::pageSource(7, "https://z.example/7", {"https://z.example/z.png"})});
    page_->handleCreationLine(QString::fromStdString(test::pageContextsBlock(later)));
    EXPECT_EQ(page_->referenceImages(), (QList<ImageReference>{{"https://z.example/z.png", "https://z.example/7"}}));
    EXPECT_EQ(page_->searchContexts().size(), 1);
}

TEST_F(CreationPageRunTest, TheTextStreamCarriesThePiecesAndEndsAtWorkflowFinished)
{
    // One piece follows the finishing block on purpose. It has to reach the page's list but no
    // longer the stream.
    streamReply({pageTextBlock("一"), pageTextBlock("二"), pageFinishedBlock(), pageTextBlock("三")});
    QStringList heard;
    bool ended = false;
    // The subscription is declared outside the callback so that it lasts after the callback
    // returns.
    Subscription listening;
    // The stream is made when the run starts; listen as the first piece arrives.
    Subscription watching = page_->listen([&] {
        // The callback runs at every change, and without the check for an active subscription each
        // change would listen again and pieces would be heard more than once.
        if (!listening.active() && page_->hasStarted())
            listening = page_->textChunkStream()->listen(
                {.onEvent = [&heard](const TextChunkEvent& chunk) { heard << chunk.data.text; },
                 .onError = {},
                 .onDone = [&ended] { ended = true; }});
    });
    run(page_, request("主题"));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(page_->textChunkStream()->isClosed());
    EXPECT_EQ(heard, (QStringList{"一", "二"}));
    // The list keeps every piece; only the stream has ended.
    EXPECT_EQ(page_->textChunks().size(), 3);

    // The next run makes a fresh stream.
    const std::shared_ptr<LiveEventStream<TextChunkEvent>> previous = page_->textChunkStream();
    // This run has no finishing block, so its stream is still open when the run is over, which the
    // last check below confirms.
    streamReply({pageTextBlock("四")});
    run(page_, request("下一个"));
    EXPECT_NE(page_->textChunkStream(), previous);
    EXPECT_FALSE(page_->textChunkStream()->isClosed());
}

TEST_F(CreationPageRunTest, AnUndecodableBlockEndsTheRunThroughItsFailurePath)
{
    QStringList errors;
    CreationPageInputs inputs;
    inputs.onCreated = [](const Json&, const std::optional<QStringList>&) { FAIL() << "no article expected"; };
    inputs.onError = [&errors](const QString& text) { errors << text; };
    auto page = makePage(inputs);
    // Each block fails in its own way: broken JSON, a picture without its website, a call record
    // whose id is a number, a request id that is no JSON string, and a source without its index.
    for (const std::string& broken : {std::string("data: {not json"), std::string("ImageData:[{\"url\":\"u\"}]"),
                                      std::string("CallRecord: {\"id\": 1}"), std::string("RequestID:abc"),
                                      std::string("Contexts:[{\"name\":\"no index\"}]")}) {
        SCOPED_TRACE(broken);
        // The error block comes first, so the text handed on can be told from a parser's message:
        // it is "前面", the last error the reply itself gave. The piece after the broken block must
        // not arrive, which shows that reading has stopped.
        streamReply({"Err:前面", broken, pageTextBlock("不再处理")});
        errors.clear();
        test::ConsoleCapture console;
        run(page, request("主题"));
        EXPECT_EQ(errors, QStringList{"前面"});
        EXPECT_TRUE(page->textChunks().isEmpty());
        EXPECT_TRUE(printed(console, QStringLiteral("创作失败")));
        EXPECT_FALSE(page->proPending());
    }
}

TEST_F(CreationPageRunTest, ARagCreationBlockInsertsAndOpensTheCreationWhichThenLoadsComplete)
{
    const Json events = Json::array({test::pageTextChunkEventJson("存"), test::pageTextChunkEventJson("档")});
    // The stored pieces differ from the streamed "流", so the texts checked below show that the
    // stored record has replaced what came over the stream.
    const Json stored{{"id", "1042"}, {"original_theme", "主题"}, {"call_record", test::pageCallRecordJson(events)}};
    server_.replyJson("POST", kPageDetailPath, ok(stored));
    streamReply({pageTextBlock("流"), "RagCreation:" + stored.dump()});
    run(page_, request("主题"));
    // The run may be over before the detail request is answered, so the test waits for the loaded
    // record separately.
    ASSERT_TRUE(test::pumpUntil([&] { return page_->isComplete(); }));
    ASSERT_FALSE(agentBloc_->state().ragCreations.isEmpty());
    EXPECT_EQ(agentBloc_->state().ragCreations.front().id, "1042");
    EXPECT_EQ(server_.requestsTo(kPageDetailPath).front().json(), (Json{{"id", "1042"}}));
    EXPECT_EQ(page_->side(), CreationPageSide::creation);
    ASSERT_TRUE(page_->record());
    EXPECT_EQ(page_->record()->id, "1042");
    ASSERT_EQ(page_->textChunks().size(), 2);
    EXPECT_EQ(page_->textChunks().at(0).data.text + page_->textChunks().at(1).data.text, "存档");
    ASSERT_TRUE(page_->callRecord());
    EXPECT_EQ(page_->callRecord()->id, "cr-1");

    // A creation block that does not read is logged and dropped.
    test::ConsoleCapture console;
    page_->handleCreationLine(QStringLiteral("RagCreation:{\"id\": 7}"));
    // The block's id is a number where a text belongs, so the creation is not inserted and the
    // history keeps its one entry. Unlike the broken blocks of the test above, it raises no error.
    EXPECT_EQ(agentBloc_->state().ragCreations.size(), 1);
}

TEST_F(CreationPageRunTest, TheEndOfEveryRunRefreshesPointsAndClearsProPending)
{
    // A normal run, a run that fails, and a stream without blocks.
    streamReply({pageTextBlock("一"), test::pageCallRecordBlock()});
    run(page_, request("主题"));
    // The server counts requests over the whole test, so the numbers 1, 2 and 3 stand for one
    // refresh after each of the three runs.
    EXPECT_TRUE(server_.waitForRequestsTo(kPagePointsPath, 1));
    streamReply({"data: broken"});
    run(page_, request("主题"));
    EXPECT_TRUE(server_.waitForRequestsTo(kPagePointsPath, 2));
    server_.reply("POST", kPageCreationPath, test::Reply::json(refused("busy"), 500));
    run(page_, request("主题", "pro"));
    EXPECT_TRUE(server_.waitForRequestsTo(kPagePointsPath, 3));
    EXPECT_FALSE(page_->proPending());
    EXPECT_EQ(page_->side(), CreationPageSide::error) << "a stream without its closing blocks was interrupted";
}

TEST_F(CreationPageRunTest, AStreamCutOffMidArticleIsAnInterruptedRunThatKeepsWhatArrived)
{
    // The connection closes with half the declared body sent.
    server_.replyCutOff("POST", kPageCreationPath, pageTextBlock("半篇") + "\n\n", 1 << 20, "text/event-stream");
    test::ConsoleCapture console;
    run(page_, request("主题"));
    EXPECT_EQ(page_->side(), CreationPageSide::error);
    EXPECT_EQ(page_->errorText(), CreationPageState::kInterruptedText);
    ASSERT_EQ(page_->textChunks().size(), 1);
    EXPECT_EQ(page_->textChunks().front().data.text, "半篇");
    // Back to the input with the topic: a retry is one press.
    page_->clearCreationError();
    EXPECT_EQ(page_->side(), CreationPageSide::input);
}

TEST_F(CreationPageRunTest, AProRunKeepsProPendingUntilItsEnd)
{
    // The stream stays open until the test closes it, so the test can look at the page at moments
    // that a ready-made reply would run past.
    const auto stream = server_.openStream("POST", kPageCreationPath);
    const Json stored{{"id", "9"}, {"original_theme", "主题"}, {"call_record", test::pageCallRecordJson()}};
    server_.replyJson("POST", kPageDetailPath, ok(stored));
    bool done = false;
    auto running = [](std::shared_ptr<CreationPageState> page, CreationRequest r, bool* finished) -> QCoro::Task<> {
        co_await page->startCreation(std::move(r));
        *finished = true;
    };
    QCoro::Task<> task = running(page_, request("主题", "pro"), &done);
    // The flag is set before startCreation first gives back control, while no block has arrived
    // yet.
    EXPECT_TRUE(page_->proPending());
    stream->push("RagCreation:" + stored.dump() + "\n\n");
    ASSERT_TRUE(test::pumpUntil([&] { return page_->isComplete(); }));
    EXPECT_TRUE(page_->proPending()); // its record has arrived; the run goes on
    stream->close();
    ASSERT_TRUE(test::pumpUntil([&] { return done; }));
    EXPECT_FALSE(page_->proPending());
}

TEST_F(CreationPageRunTest, WithoutASignedInUserNothingIsSentOrShown)
{
    signIn(Json{{"uuid", "u1"}});
    // If the request were sent after all, this error would appear among the toasts and give it
    // away.
    streamReply({"Err:不该出现"});
    QStringList errors;
    CreationPageInputs inputs;
    inputs.onCreated = [](const Json&, const std::optional<QStringList>&) {};
    inputs.onError = [&errors](const QString& text) { errors << text; };
    auto page = makePage(inputs);
    run(page, request("主题"));
    // The two blocks are handed in directly, since no request is sent and no reply can bring them.
    // The source comes first because the request id that follows starts the sending of what was
    // crawled.
    page->handleCreationLine(QStringLiteral("Contexts:[{\"url\":\"https://a.example\",\"index\":1}]"));
    test::ConsoleCapture console;
    page->handleCreationLine(QStringLiteral("RequestID:\"2:req\""));
    // The failure is seen only in the log, so the test waits for that line before it checks that
    // neither the crawl path nor the page reader was asked.
    ASSERT_TRUE(test::pumpUntil([&] { return printed(console, QStringLiteral("发送爬虫结果失败")); }));
    EXPECT_EQ(server_.requestCount(kPageCreationPath), 0u);
    EXPECT_EQ(server_.requestCount(kPageCrawlPath), 0u);
    EXPECT_EQ(server_.requestCount("/reader/https://a.example"), 0u);
    EXPECT_TRUE(toasts_->errors.isEmpty());
    // onError is still called once, so an automatic caller learns that the run is over, although
    // the user sees no toast.
    EXPECT_EQ(errors, QStringList{""});
    EXPECT_FALSE(page->proPending());
}

TEST_F(CreationPageRunTest, ANewRunReplacesOneStillStreaming)
{
    const auto first = server_.openStream("POST", kPageCreationPath);
    bool firstDone = false;
    auto running = [](std::shared_ptr<CreationPageState> page, CreationRequest r, bool* finished) -> QCoro::Task<> {
        co_await page->startCreation(std::move(r));
        *finished = true;
    };
    QCoro::Task<> firstRun = running(page_, request("第一", "pro"), &firstDone);
    first->push(pageTextBlock("旧") + "\n\n");
    ASSERT_TRUE(test::pumpUntil([&] { return page_->textChunks().size() == 1; }));

    // The open stream has to be taken off the path first, so that the second request gets the new
    // reply.
    server_.forget("POST", kPageCreationPath);
    streamReply({pageTextBlock("新一"), pageTextBlock("新二")});
    bool secondDone = false;
    QCoro::Task<> secondRun = running(page_, request("第二", "pro"), &secondDone);
    // The first run has to end as well, although its stream is still open: being replaced is
    // enough to let its caller go on.
    ASSERT_TRUE(test::pumpUntil([&] { return firstDone && secondDone; }));
    // A late piece of the replaced run is sent and given time to arrive. It must not be added to
    // the texts of the second run, and the "旧" received earlier must be gone too.
    first->push(pageTextBlock("旧的后文") + "\n\n");
    first->close();
    test::processPendingEvents();

    EXPECT_EQ(page_->theme(), "第二");
    QStringList texts;
    for (const TextChunkEvent& chunk : page_->textChunks())
        texts << chunk.data.text;
    EXPECT_EQ(texts, (QStringList{"新一", "新二"}));
    EXPECT_FALSE(page_->proPending());
}

TEST_F(CreationPageRunTest, ThePageStartsOnTheInputSideWithItsTopicAndReleasesTheDetectorView)
{
    auto view = std::make_shared<test::PageDetectorWebView>();
    // The services are put together by hand because makePage sets no maker for the detector's
    // view. The page is therefore not in pages_, and the test closes it itself.
    CreationPageServices services;
    services.agentBloc = agentBloc_;
    services.clock = clock_;
    int made = 0;
    services.makeDetectorWebView = [&made, view] {
        ++made;
        return view;
    };
    CreationPageInputs inputs;
    inputs.initialTopic = QStringLiteral("带来的题目");
    auto page = std::make_shared<CreationPageState>(services, inputs);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(page->detectorWebView(), view);
    // The view is made together with the page but not yet initialised, which is why the test
    // initialises it below before it looks at the release.
    EXPECT_FALSE(view->isInitialized());
    EXPECT_EQ(page->prefillTopic(), "带来的题目");
    EXPECT_EQ(page->side(), CreationPageSide::input);
    EXPECT_FALSE(page->textChunkStream()->isClosed());
    EXPECT_FALSE(page->isAutomaticMode());

    runTask(view->initialize());
    // The test keeps its own hold on the stream, so it can still check that stream after the page
    // has closed.
    const std::shared_ptr<LiveEventStream<TextChunkEvent>> stream = page->textChunkStream();
    page->close();
    // The view is released some time after close() has returned, so the test waits for it instead
    // of checking at once.
    ASSERT_TRUE(test::pumpUntil([&] { return view->isDisposed(); }));
    EXPECT_EQ(view->releases, 1);
    EXPECT_TRUE(stream->isClosed());
    EXPECT_EQ(page->detectorWebView(), nullptr);

    // A view never initialised is not released by the page.
    auto idle = std::make_shared<test::PageDetectorWebView>();
    services.makeDetectorWebView = [idle] { return idle; };
    auto other = std::make_shared<CreationPageState>(services, inputs);
    other->close();
    // A wrong release would also come late, so pending events are handled before the view is
    // checked.
    test::processPendingEvents();
    EXPECT_FALSE(idle->isDisposed());
}

TEST_F(CreationPageRunTest, BlocksAfterThePageClosedShowNothing)
{
    int told = 0;
    const Subscription listening = page_->listen([&] { ++told; });
    page_->handleCreationLine(QString::fromStdString(test::pageTextBlock("前")));
    page_->close();
    // The count starts again after closing, so changes told before or during it do not matter and
    // only those caused by the later blocks are seen.
    told = 0;
    page_->handleCreationLine(QString::fromStdString(test::pageTextBlock("后")));
    // On an open page a data block that does not parse ends the run. Here it has to pass without
    // being read at all.
    page_->handleCreationLine(QStringLiteral("data: not read once closed"));
    page_->handleCreationLine(QStringLiteral("ImageData:[]"));
    EXPECT_EQ(page_->textChunks().size(), 1);
    // The run reads on: an error or the sources no longer end it.
    EXPECT_NO_THROW(page_->handleCreationLine(QStringLiteral("Err:晚了")));
    EXPECT_NO_THROW(page_->handleCreationLine(
        QString::fromStdString(test::pageContextsBlock(Json::array({test::pageSource(1, "https://a.example/1")})))));
    EXPECT_TRUE(toasts_->errors.isEmpty());
    EXPECT_EQ(told, 0);
}

} // namespace
} // namespace mofan
