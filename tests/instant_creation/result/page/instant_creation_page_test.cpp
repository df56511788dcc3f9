// The instant-creation page over the loopback server on a fake clock: which
// side panel shows and what it offers, the Pixabay searches, the quoted
// images, the AI probability, the error view and the ways back to the input,
// the article panel, and a run from the input to the finished article.
#include "instant_creation_page_env.h"

#include "instant_creation/charts/views/chart_panel.h"
#include "instant_creation/media/views/creation_content_panel.h"
#include "instant_creation/media/views/image_picker_card.h"
#include "instant_creation/media/views/image_viewer_dialog.h"
#include "instant_creation/media/views/video_picker_card.h"
#include "instant_creation/media/views/video_viewer_dialog.h"
#include "instant_creation/output/views/editable_long_text_output.h"
#include "instant_creation/output/views/streaming_output_views.h"
#include "instant_creation/result/views/all_resources_panel.h"
#include "instant_creation/result/views/cost_action_card.h"
#include "instant_creation/result/views/creation_history_list.h"
#include "instant_creation/result/views/creation_history_slot.h"
#include "kit/buttons/general_button.h"
#include "kit/forms/publish_image_picker.h"

#include "support/images.h"

#include <QScrollArea>
#include <QScrollBar>

namespace mofan {
namespace {

using test::StoredCreation;

const std::string kPixabayImagesPath = "/api/v1/rag/get-pixabay";
const std::string kPixabayVideosPath = "/api/v1/rag/get-pixabay-video";
const std::string kAddAttachmentPath = "/api/v1/rag/add-creation-attachment";
const std::string kDeleteAttachmentPath = "/api/v1/rag/delete-creation-attachment";

Json pixabayHit(int n)
{
    return Json{{"largeImageURL", "https://pixabay.example/l" + std::to_string(n) + ".jpg"},
                {"pageURL", "https://pixabay.example/p" + std::to_string(n)}};
}

Json pixabayVideoHit(int n)
{
    const std::string s = std::to_string(n);
    return Json{{"videos",
                 Json{{"large", Json{{"url", "https://pixabay.example/l" + s + ".mp4"}}},
                      {"medium", Json{{"url", "https://pixabay.example/m" + s + ".mp4"},
                                      {"thumbnail", "https://pixabay.example/m" + s + ".jpg"},
                                      {"width", 1280},
                                      {"height", 720}}}}},
                {"pageURL", "https://pixabay.example/v" + s}};
}

class InstantCreationPageTest : public test::InstantCreationPageEnv {
protected:
    CreationSidePanel* side() const { return creationPage_->sidePanel(); }

    void tapCard(const QString& name)
    {
        ASSERT_NE(side(), nullptr);
        CostActionCard* card = side()->card(name);
        ASSERT_NE(card, nullptr) << name.toStdString();
        test::runTask(CostActionCard::runTap(card));
        settlePage();
    }

    std::int64_t pixabayCount() const { return creationPage_->state()->record()->pixabaySearchCount.valueOr(0); }
    std::int64_t videoCount() const { return creationPage_->state()->record()->pixabaySearchVideoCount.valueOr(0); }
};

// ---- the side panel ----

TEST_F(InstantCreationPageTest, TheSidePanelFollowsTheCreationsModeAndWhatItHasDone)
{
    struct Case {
        const char* name;
        StoredCreation made;
        CreationSidePanelKind kind;
        QStringList items;
    };
    const std::vector<Case> cases = {
        {"pro, nothing done", {.mode = "pro"}, CreationSidePanelKind::pro,
         {"webImages", "searchImages", "searchVideos", "createCharts", "createScoreCharts", "aiDetector"}},
        {"normal, nothing done", {.mode = "normal"}, CreationSidePanelKind::normal,
         {"createCharts", "createScoreCharts", "aiDetector"}},
        {"pro, searched, charted, scored and checked",
         {.mode = "pro",
          .counts = Json{{"pixabay_search_count", 1},
                         {"pixabay_search_video_count", 2},
                         {"charts_create_count", 1},
                         {"score_charts_create_count", 1},
                         {"ai_score", 40}}},
         CreationSidePanelKind::pro,
         {"webImages", "pixabayImages", "pixabayVideos", "charts", "scoreCharts", "aiProbability"}},
        // Without the numbers the cards show: 0 searches, not scored.
        {"normal, scored 0", {.mode = "normal", .counts = Json{{"ai_score", 0}}}, CreationSidePanelKind::normal,
         {"createCharts", "createScoreCharts", "aiProbability"}},
    };
    openCreationPage();
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredCreation made = c.made;
        made.id = std::to_string(600 + n++);
        openStored(made);
        ASSERT_NE(side(), nullptr);
        EXPECT_EQ(side()->kind(), c.kind);
        EXPECT_EQ(side()->shownItems(), c.items);
    }
    // The stored counts are taken as they are, plus the showing of stored
    // charts (none here).
    EXPECT_EQ(pageState().record()->chartsCreateCount.valueOr(0), 0);
}

TEST_F(InstantCreationPageTest, NoSidePanelWithoutACreationWithTheRightPanelClosedOrInsideTheRunner)
{
    openCreationPage();
    EXPECT_EQ(side(), nullptr); // the input side shows
    openStored({.mode = "pro"});
    ASSERT_NE(side(), nullptr);
    ASSERT_NE(creationPage_->historySlot(), nullptr);
    EXPECT_NE(creationPage_->historyDivider(), nullptr);

    appearance_->setRagRightPanelExpanded(false);
    settlePage();
    EXPECT_EQ(side(), nullptr);
    appearance_->setRagLeftPanelExpanded(false);
    settlePage();
    EXPECT_EQ(creationPage_->historySlot(), nullptr);
    EXPECT_EQ(creationPage_->historyDivider(), nullptr);
    appearance_->setRagRightPanelExpanded(true);
    appearance_->setRagLeftPanelExpanded(true);
    settlePage();
    EXPECT_NE(side(), nullptr);

    // Inside the task runner: neither the history nor the side panel.
    openCreationPage({.hideSidePanel = true});
    openStored({.id = "777", .mode = "pro"});
    EXPECT_EQ(side(), nullptr);
    EXPECT_EQ(creationPage_->historySlot(), nullptr);
    EXPECT_EQ(creationPage_->findChild<CreationHistorySlot*>(), nullptr);
    EXPECT_NE(creationPage_->resultSide(), nullptr);
}

TEST_F(InstantCreationPageTest, AProRunStreamingShowsOnlyTheWebImagesFillingAsTheyCome)
{
    openCreationPage();
    const Json sources = Json::array({test::pageSource(1, "https://a.example/1", {"https://a.example/p.png"})});
    streamRun({test::pageContextsBlock(sources), test::pageTextBlock("开头"), test::pageTextBlock("继续")},
              std::chrono::milliseconds(200));
    auto run = pageState().startCreation(runRequest(QStringLiteral("新题"), QStringLiteral("pro")));
    ASSERT_TRUE(test::pumpUntil([&] {
        settlePage();
        return pageState().textChunks().size() == 1;
    }));
    ASSERT_NE(side(), nullptr);
    EXPECT_TRUE(pageState().proPending());
    EXPECT_EQ(side()->kind(), CreationSidePanelKind::pro);
    EXPECT_EQ(side()->shownItems(), QStringList{"webImages"});
    EXPECT_EQ(side()->webImageCard()->items().size(), 1);
    EXPECT_EQ(creationPage_->contentPanel()->face(), CreationContentPanel::Face::streaming);
    EXPECT_NE(creationPage_->sourcesStrip(), nullptr);
    EXPECT_EQ(creationPage_->titleLine()->title(), QStringLiteral("新题"));
    EXPECT_EQ(creationPage_->parameterChips(), nullptr); // not before the creation is complete
    test::runTask(std::move(run));
    settlePage();
    // A normal run has no side panel until its record comes.
    streamRun({test::pageTextBlock("开头")}, std::chrono::milliseconds(1));
    test::runTask(pageState().startCreation(runRequest(QStringLiteral("另一题"))));
    settlePage();
    EXPECT_EQ(side(), nullptr);
}

// ---- Pixabay ----

TEST_F(InstantCreationPageTest, PixabayImagesRefusedEmptyUnreadableAndFound)
{
    openCreationPage();
    // Nothing open: nothing is asked.
    test::runTask(pageState().fetchPixabayImages());
    EXPECT_EQ(toasts_->errors.value(0), QStringLiteral("没有指定数据"));
    EXPECT_EQ(requestsTo(kPixabayImagesPath), 0);

    openStored({.mode = "pro"});
    server_.replyJson("POST", kPixabayImagesPath, ok(Json("")));
    tapCard(QStringLiteral("searchImages"));
    EXPECT_EQ(toasts_->errors.last(), QStringLiteral("无法获取 Pixabay 数据"));
    EXPECT_EQ(pixabayCount(), 0);
    EXPECT_TRUE(side()->shownItems().contains(QStringLiteral("searchImages")));
    EXPECT_EQ(server_.requestsTo(kPixabayImagesPath).back().json(), (Json{{"id", "501"}}));

    server_.replyJson("POST", kPixabayImagesPath, refused("无权限"));
    tapCard(QStringLiteral("searchImages"));
    EXPECT_EQ(pixabayCount(), 0);

    // "[]": an empty list read, the search made once.
    server_.replyJson("POST", kPixabayImagesPath, ok(Json("[]")));
    tapCard(QStringLiteral("searchImages"));
    EXPECT_EQ(pixabayCount(), 1);
    EXPECT_TRUE(pageState().pixabayImages().isEmpty());
    EXPECT_FALSE(side()->shownItems().contains(QStringLiteral("searchImages")));
    ASSERT_NE(side()->item(QStringLiteral("pixabayImages")), nullptr);
    EXPECT_EQ(side()->pixabayImageCard()->face(), MediaPickerCard::Face::notice);

    // Found, then a reply with a hit missing a field: the count rises, the
    // list stays.
    openStored({.id = "502", .mode = "pro"});
    server_.replyJson("POST", kPixabayImagesPath, ok(Json(Json::array({pixabayHit(1), pixabayHit(2)}).dump())));
    tapCard(QStringLiteral("searchImages"));
    EXPECT_EQ(pixabayCount(), 1);
    ASSERT_EQ(pageState().pixabayImages().size(), 2);
    EXPECT_EQ(side()->pixabayImageCard()->items().size(), 2);
    server_.replyJson("POST", kPixabayImagesPath, ok(Json(Json::array({Json{{"pageURL", "x"}}}).dump())));
    test::runTask(pageState().fetchPixabayImages());
    settlePage();
    EXPECT_EQ(pixabayCount(), 2);
    EXPECT_EQ(pageState().pixabayImages().size(), 2);
}

TEST_F(InstantCreationPageTest, PixabayVideosAlikeAndASearchedCreationShowsItsResult)
{
    openCreationPage();
    openStored({.mode = "pro"});
    server_.replyJson("POST", kPixabayVideosPath, ok(Json("")));
    tapCard(QStringLiteral("searchVideos"));
    EXPECT_EQ(toasts_->errors.last(), QStringLiteral("无法获取 Pixabay 数据"));
    EXPECT_EQ(videoCount(), 0);

    // A hit whose medium width is no integer does not read.
    Json bad = pixabayVideoHit(1);
    bad["videos"]["medium"]["width"] = "wide";
    server_.replyJson("POST", kPixabayVideosPath, ok(Json(Json::array({bad}).dump())));
    tapCard(QStringLiteral("searchVideos"));
    EXPECT_EQ(videoCount(), 1);
    EXPECT_TRUE(pageState().pixabayVideos().isEmpty());
    ASSERT_NE(side()->item(QStringLiteral("pixabayVideos")), nullptr);
    EXPECT_EQ(side()->pixabayVideoCard()->face(), MediaPickerCard::Face::notice);

    openStored({.id = "503", .mode = "pro"});
    server_.replyJson("POST", kPixabayVideosPath, ok(Json(Json::array({pixabayVideoHit(1)}).dump())));
    tapCard(QStringLiteral("searchVideos"));
    EXPECT_EQ(videoCount(), 1);
    ASSERT_EQ(side()->pixabayVideoCard()->items().size(), 1);
    EXPECT_EQ(side()->pixabayVideoCard()->items().first().mediumUrl, QStringLiteral("https://pixabay.example/m1.mp4"));

    // Stored with its hits and count: the result card, not the action.
    openStored({.id = "504",
                .mode = "pro",
                .counts = Json{{"pixabay_search_count", 1}},
                .extra = Json{{"pixabay_images", Json::array({pixabayHit(3)}).dump()}}});
    EXPECT_TRUE(side()->shownItems().contains(QStringLiteral("pixabayImages")));
    EXPECT_FALSE(side()->shownItems().contains(QStringLiteral("searchImages")));
    EXPECT_EQ(side()->pixabayImageCard()->items().size(), 1);
}

// ---- quoted images ----

TEST_F(InstantCreationPageTest, QuotedImagesShowOnlyWithAttachmentsAndAreAddedAndDeleted)
{
    openCreationPage();
    openStored({.mode = "pro", .attachments = Json::array()});
    EXPECT_EQ(creationPage_->attachmentsSection(), nullptr);

    // Quoted images are web addresses (Pixabay, the sources' pages): the
    // thumbnails ask for them as they are, not as storage keys to be signed.
    const std::string base = server_.baseUrl().toStdString();
    for (const char* name : {"/att/1.png", "/att/2.png"})
        server_.reply("GET", name, test::Reply::text(test::pngOf(Qt::red).toStdString(), 200, "image/png"));
    const Json attachments = Json::array(
        {test::attachmentJson("a1", base + "/att/1.png"), test::attachmentJson("a2", base + "/att/2.png")});
    openStored({.id = "505", .mode = "pro", .attachments = attachments});
    ASSERT_TRUE(test::pumpUntil([&] { return requestsTo("/att/1.png") == 1 && requestsTo("/att/2.png") == 1; }));
    CreationAttachmentsSection* section = creationPage_->attachmentsSection();
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->helpIcon()->toolTip(), kQuotedImagesTip);
    EXPECT_EQ(section->strip()->controller()->images().size(), 2);
    EXPECT_EQ(section->strip()->controller()->images().first().id, QStringLiteral("a1"));

    // An image without an address is not sent.
    test::runTask(creationPage_->quoteImage({QString(), QStringLiteral("https://site.example")}));
    EXPECT_EQ(requestsTo(kAddAttachmentPath), 0);

    const int detailsBefore = requestsTo(test::kPageDetailPath);
    server_.replyJson("POST", kAddAttachmentPath, ok(nullptr));
    test::runTask(creationPage_->quoteImage({QStringLiteral("https://pixabay.example/l1.jpg"), QStringLiteral("x")}));
    ASSERT_EQ(requestsTo(kAddAttachmentPath), 1);
    EXPECT_EQ(server_.requestsTo(kAddAttachmentPath).front().body,
              R"({"rag_creation_id":"505","resource_type":"image","resource_url":"https://pixabay.example/l1.jpg"})");
    EXPECT_EQ(toasts_->successes.last(), QStringLiteral("添加成功"));
    ASSERT_TRUE(test::pumpUntil([&] { return requestsTo(test::kPageDetailPath) > detailsBefore; }));
    EXPECT_EQ(server_.requestsTo(test::kPageDetailPath).back().json(), (Json{{"id", "505"}}));

    server_.replyJson("POST", kAddAttachmentPath, refused("满了"));
    test::runTask(creationPage_->quoteImage({QStringLiteral("https://pixabay.example/l2.jpg"), QStringLiteral("x")}));
    EXPECT_EQ(toasts_->errors.last(), QStringLiteral("添加失败"));

    settlePage();
    const int detailsBeforeDelete = requestsTo(test::kPageDetailPath);
    server_.replyJson("POST", kDeleteAttachmentPath, ok(nullptr));
    test::runTask(pageState().deleteCreationAttachment(QStringLiteral("a2")));
    EXPECT_EQ(server_.requestsTo(kDeleteAttachmentPath).front().body, R"({"rag_creation_id":"505","id":"a2"})");
    ASSERT_TRUE(test::pumpUntil([&] { return requestsTo(test::kPageDetailPath) > detailsBeforeDelete; }));
}

TEST_F(InstantCreationPageTest, AQuotedImageScrollsTheResultToItsEnd)
{
    openCreationPage(InstantCreationPageInputs{}, QSize(1440, 500));
    openStored({.mode = "pro"});
    QScrollBar* bar = creationPage_->resultScroll()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    server_.replyJson("POST", kAddAttachmentPath, ok(nullptr));
    test::runTask(creationPage_->quoteImage({QStringLiteral("https://pixabay.example/l1.jpg"), QStringLiteral("x")}));
    for (int i = 0; i < 20; ++i) {
        clock_->advance(16);
        test::processPendingEvents();
    }
    EXPECT_EQ(bar->value(), bar->maximum());
}

// The live view types each piece out on the app clock, well after it came:
// the column follows what is shown, not only the pieces' arrival.
TEST_F(InstantCreationPageTest, TheResultFollowsTheStreamUntilTheUserScrollsUp)
{
    openCreationPage(InstantCreationPageInputs{}, QSize(1440, 500));
    // The test lets the pieces out itself, so each step sees the stream open.
    const std::shared_ptr<test::ChunkStream> stream = server_.openStream("POST", test::kPageCreationPath);
    int pushed = 0;
    const auto push = [&](int count) {
        for (int i = 0; i < count; ++i, ++pushed)
            stream->push(test::pageTextBlock("第" + std::to_string(pushed) +
                                             "段：一段足够长的文字，让结果一栏需要滚动才能看到它的结尾。\n\n") +
                         "\n\n");
    };
    auto run = pageState().startCreation(runRequest(QStringLiteral("长文")));
    QScrollBar* bar = creationPage_->resultScroll()->verticalScrollBar();
    // Every pushed piece typed out (each piece pauses the view on the app
    // clock), then the scroll's animation played out.
    const auto settle = [&] {
        const QString last = QStringLiteral("第%1段").arg(pushed - 1);
        EXPECT_TRUE(test::pumpUntil([&] {
            clock_->advance(50);
            settlePage();
            const auto* view = creationPage_->findChild<LongTextStreamView*>();
            return pageState().textChunks().size() == qsizetype(pushed) && view && view->queuedPieces() == 0 &&
                   view->shownAnswer().contains(last);
        }, 20000));
        for (int i = 0; i < 40; ++i) {
            clock_->advance(16);
            test::processPendingEvents();
        }
    };

    push(40);
    settle();
    ASSERT_GT(bar->maximum(), 200);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the column follows the pieces";

    // Scrolled up by the user: more pieces come, the column stays.
    bar->setValue(0);
    const int before = bar->maximum();
    push(10);
    settle();
    EXPECT_GT(bar->maximum(), before);
    EXPECT_EQ(bar->value(), 0);

    // Back at the end, it follows again.
    bar->setValue(bar->maximum());
    const int atEnd = bar->maximum();
    push(10);
    settle();
    EXPECT_GT(bar->maximum(), atEnd);
    EXPECT_EQ(bar->value(), bar->maximum());

    stream->close();
    test::runTask(std::move(run));
}

// ---- the AI probability ----

TEST_F(InstantCreationPageTest, TheAiScoreShowsAsItsProbabilityAndADetectorScoreIsKept)
{
    openCreationPage();
    openStored({.mode = "normal", .counts = Json{{"ai_score", -1}}});
    EXPECT_NE(side()->card(QStringLiteral("aiDetector")), nullptr);
    EXPECT_EQ(side()->card(QStringLiteral("aiDetector"))->title(), QStringLiteral("GPTZero 检测"));

    openStored({.id = "506", .mode = "normal", .counts = Json{{"ai_score", 73}}});
    ASSERT_NE(side()->card(QStringLiteral("aiProbability")), nullptr);
    EXPECT_EQ(side()->card(QStringLiteral("aiProbability"))->title(), QStringLiteral("AI 可能性 73%"));
    EXPECT_EQ(side()->card(QStringLiteral("aiDetector")), nullptr);

    // The detector's score: the record takes it and is loaded again.
    openStored({.id = "507", .mode = "normal", .counts = Json{{"ai_score", -1}}});
    const int detailsBefore = requestsTo(test::kPageDetailPath);
    server_.replyJson("POST", test::kPageDetailPath,
                      ok(test::storedCreationJson({.id = "507", .mode = "normal", .counts = Json{{"ai_score", 66}}})));
    pageState().recordAiScore(66);
    EXPECT_EQ(pageState().record()->aiScore.valueOr(0), 66);
    ASSERT_TRUE(test::pumpUntil([&] { return requestsTo(test::kPageDetailPath) > detailsBefore; }));
    settlePage();
    ASSERT_NE(side()->card(QStringLiteral("aiProbability")), nullptr);
    EXPECT_EQ(side()->card(QStringLiteral("aiProbability"))->title(), QStringLiteral("AI 可能性 66%"));
}

// ---- the error view and the ways back ----

TEST_F(InstantCreationPageTest, AnErrorShowsTheErrorViewAndReturnsToTheInputAsItWasLeft)
{
    openCreationPage();
    creationPage_->inputPage()->topicTextController()->setText(QStringLiteral("我的题目"));
    streamRun({"Err:服务繁忙，请稍后再试"});
    test::runTask(pageState().startCreation(runRequest(QStringLiteral("我的题目"))));
    settlePage();
    CreationErrorView* error = creationPage_->errorView();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->errorText(), QStringLiteral("服务繁忙，请稍后再试"));
    EXPECT_EQ(error->backButton()->labelText()->text(), QStringLiteral("返回创作"));
    EXPECT_FALSE(creationPage_->inputPage()->isVisible());
    EXPECT_EQ(creationPage_->resultSide(), nullptr);

    QTest::mouseClick(error->backButton(), Qt::LeftButton, {}, error->backButton()->rect().center());
    settlePage();
    EXPECT_EQ(creationPage_->errorView(), nullptr);
    EXPECT_TRUE(creationPage_->inputPage()->isVisible());
    EXPECT_EQ(creationPage_->inputPage()->topicTextController()->text(), QStringLiteral("我的题目"));
}

TEST_F(InstantCreationPageTest, StartingOverKeepsTheTopicAndCtrlKLeavesForAnEmptyInput)
{
    openCreationPage();
    creationPage_->inputPage()->topicTextController()->setText(QStringLiteral("别的"));
    openStored({.mode = "pro", .theme = "旧题"});
    ASSERT_NE(creationPage_->titleLine(), nullptr);
    EXPECT_EQ(creationPage_->titleLine()->title(), QStringLiteral("旧题"));
    creationPage_->startOverWithTopic();
    settlePage();
    EXPECT_TRUE(creationPage_->inputPage()->isVisible());
    EXPECT_EQ(creationPage_->inputPage()->topicTextController()->text(), QStringLiteral("旧题"));
    settlePage();
    EXPECT_FALSE(creationPage_->agentBloc()->state().openRagCreation.hasValue()) << "the history holds it no longer";
    EXPECT_EQ(creationPage_->inputPage()->topicTextController()->text(), QStringLiteral("旧题"));
    // The same creation opens again.
    openStored({.mode = "pro", .theme = "旧题"});
    EXPECT_FALSE(creationPage_->inputPage()->isVisible());

    openStored({.id = "508", .mode = "pro"});
    EXPECT_FALSE(creationPage_->inputPage()->isVisible());
    creationPage_->setFocus();
    pressCtrlK();
    ASSERT_TRUE(test::pumpUntil([&] {
        settlePage();
        return creationPage_->inputPage()->isVisible();
    }));
    EXPECT_FALSE(creationPage_->agentBloc()->state().openRagCreation.hasValue());
    EXPECT_EQ(creationPage_->inputPage()->topicTextController()->text(), QString());
}

TEST_F(InstantCreationPageTest, TheSourcesStripOpensTheDrawerOfAllSources)
{
    openCreationPage();
    openStored({.mode = "pro"});
    ASSERT_NE(creationPage_->sourcesStrip(), nullptr);
    EXPECT_EQ(creationPage_->sourcesStrip()->cards().size(), 2);
    creationPage_->openSourcesDrawer();
    test::processPendingEvents();
    ASSERT_TRUE(creationPage_->sourcesDrawer()->isOpen());
    EXPECT_EQ(creationPage_->sourcesDrawer()->panel()->rows().size(), 2);
    EXPECT_EQ(creationPage_->sourcesDrawer()->geometry(), creationPage_->rect());
    QTest::mouseClick(creationPage_->sourcesDrawer(), Qt::LeftButton, {}, QPoint(10, 10));
    test::processPendingEvents();
    EXPECT_FALSE(creationPage_->sourcesDrawer()->isOpen());
}

// ---- the article panel ----

TEST_F(InstantCreationPageTest, TheArticlePanelKeepsItsFinishedViewWhileTheCreationAndRecordStay)
{
    openCreationPage();
    openStored({.mode = "pro"});
    CreationContentPanel* panel = creationPage_->contentPanel();
    EXPECT_EQ(panel->face(), CreationContentPanel::Face::finished);
    EXPECT_EQ(panel->cacheKey(), QStringLiteral("501-cr-1"));
    EditableLongTextOutput* kept = panel->keptView();
    ASSERT_NE(kept, nullptr);
    // Drawing the page again (the side panel's state changes) keeps it.
    creationPage_->refresh();
    appearance_->setRagRightPanelExpanded(false);
    settlePage();
    EXPECT_EQ(panel->keptView(), kept);
    ASSERT_NE(creationPage_->parameterChips(), nullptr);
    EXPECT_EQ(creationPage_->parameterChips()->chipTexts(), (QStringList{"DeepSeek-V3", "活泼"}));

    openStored({.id = "509", .mode = "pro"});
    EXPECT_EQ(panel->cacheKey(), QStringLiteral("509-cr-1"));
    EXPECT_NE(panel->keptView(), nullptr);
}

// ---- a run from the input ----

TEST_F(InstantCreationPageTest, AHandedTopicRunsFromTheInputToTheFinishedArticle)
{
    openCreationPage({.initialTopic = QStringLiteral("热点标题")});
    EXPECT_EQ(creationPage_->inputPage()->topicTextController()->text(), QStringLiteral("热点标题"));
    ASSERT_TRUE(test::pumpUntil([&] {
        settlePage();
        return creationPage_->inputPage()->choices()->state().selectedVirtualHuman.hasValue();
    }));

    const Json sources = Json::array({test::pageSource(1, "https://a.example/1"), test::pageSource(2, "https://b.example/2")});
    const Json stored = test::storedCreationJson({.id = "601", .mode = "normal", .theme = "热点标题"});
    streamRun({test::pageContextsBlock(sources), test::pageTextBlock("第一段。\n\n"), test::pageTextBlock("第二段。"),
               test::pageFinishedBlock(), "CallRecord: " + stored["call_record"].dump(), "RagCreation:" + stored.dump()});
    server_.replyJson("POST", test::kPageDetailPath, ok(stored));
    creationPage_->inputPage()->submitCreation(QStringLiteral("热点标题"));
    ASSERT_TRUE(test::pumpUntil([&] {
        settlePage();
        return pageState().isComplete();
    }));
    settlePage();
    const Json sent = server_.requestsTo(test::kPageCreationPath).front().json();
    EXPECT_NE(sent.dump().find("热点标题"), std::string::npos);
    EXPECT_EQ(creationPage_->titleLine()->title(), QStringLiteral("热点标题"));
    ASSERT_NE(creationPage_->sourcesStrip(), nullptr);
    EXPECT_EQ(creationPage_->sourcesStrip()->cards().size(), 2);
    EXPECT_EQ(creationPage_->contentPanel()->face(), CreationContentPanel::Face::finished);
    ASSERT_NE(side(), nullptr);
    EXPECT_TRUE(side()->shownItems().contains(QStringLiteral("createCharts")));
    EXPECT_FALSE(creationPage_->agentBloc()->state().ragCreations.isEmpty());
}

} // namespace
} // namespace mofan
