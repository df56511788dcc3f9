// The AI image block while its picture is made: the poll of a reopened
// block at once and every 3 s, no poll without a task, the prompt shown, the
// end of polling with the points reload, and polls that never overlap or
// write after the block has left generating.
#include "ai_editing/image/ai_image_generating_view.h"

#include "ai_editing/image/ai_image_views_fixture.h"
#include "core/account/points_bloc.h"
#include "core/user/user_info.h"
#include "kit/text/general_text.h"
#include "shell/main_frame/main_frame.h"
#include "support/console_capture.h"


using namespace mofan;

namespace {

using Content = AiImageGeneratorBlockView::Content;

// Takes the place of the points balance in the main frame and counts the refresh events it
// receives, so a test can see a reload without looking at a balance.
class AiImageCountingPointsBloc : public PointsBloc {
public:
    AiImageCountingPointsBloc()
    {
        on<UserEventRefresh>([this](const UserEventRefresh&) { ++refreshes; });
    }
    int refreshes = 0;
};

// Gives the main frame a signed-in user with one workspace. Nothing is awaited, so the profile is
// ready without a request to the server.
QCoro::Task<Result<Ref<UserInfo>>> aiImageFrameProfile()
{
    const Json json{{"uuid", "u1"},
                    {"username", "作者"},
                    {"user_workspaces", Json::array({Json{{"id", "1"}, {"name", "默认"}, {"uuid", "w-1"}}})}};
    co_return Result<Ref<UserInfo>>::right(makeRef<UserInfo>(UserInfo::fromJson(json)));
}

// Builds a poll answer with a single task in its list. Without an address image_url is null and
// not "", as for a task that has no picture yet.
Json aiImagePollReply(const std::string& status, const std::string& url = "")
{
    Json item{{"status", status}, {"image_url", url.empty() ? Json() : Json(url)}, {"error_msg", nullptr}};
    return Json{{"code", 0}, {"data", Json{{"status_list", Json::array({item})}}}, {"msg", ""}};
}

// Time moves only when a test advances the fake clock, while the requests to the loopback server
// are real. The helpers join the two: pass() moves the clock and then waits for the answers.
class AiImageGeneratingViewTest : public test::AiImageViewTest {
protected:
    std::size_t polls() const { return server_.requestCount(test::kAiImageViewsPollPath); }
    // Time passes; the polls it starts have their answers.
    void pass(qint64 ms)
    {
        // The clock moves first, which may start a poll, and its answer is awaited after that. If
        // a poll were still open at the next tick, that tick would be skipped and the counts below
        // would be off by one. The wait also ends when the generating view is gone, as happens
        // after a success.
        clock->advance(ms);
        test::pumpUntil([&] { return !generating() || !generating()->isAsking(); });
        settle();
    }
    // Looked up on each call, since the view is replaced when the status changes and a kept
    // pointer would go stale. Null while the block shows another view.
    AiImageGeneratingView* generating() const { return view() ? view()->generatingView() : nullptr; }
};

} // namespace

TEST_F(AiImageGeneratingViewTest, AReopenedGeneratingBlockPollsAtOnceThenEvery3Seconds)
{
    // The reply is set before the block is shown, because showing it already starts the first
    // poll.
    server_.replyJson("POST", test::kAiImageViewsPollPath, aiImagePollReply("processing"));
    open(Json{{"status", "generating"}, {"id", "r1"}, {"prompt", "猫"}});
    showInEditor();
    ASSERT_NE(generating(), nullptr);
    ASSERT_TRUE(server_.waitForRequestsTo(test::kAiImageViewsPollPath, 1));
    // No time passes here; the call lets the answer to the first poll be read.
    pass(0);
    EXPECT_EQ(polls(), 1u);
    EXPECT_EQ(server_.requestsTo(test::kAiImageViewsPollPath).front().body, R"({"id":"r1"})");
    // One millisecond short of the interval gives no poll; the single millisecond after it makes
    // 3000 and gives the second.
    pass(2999);
    EXPECT_EQ(polls(), 1u);
    pass(1);
    ASSERT_TRUE(server_.waitForRequestsTo(test::kAiImageViewsPollPath, 2));
    pass(3000);
    ASSERT_TRUE(server_.waitForRequestsTo(test::kAiImageViewsPollPath, 3));
    // Still running: nothing was written.
    EXPECT_EQ(transactions, 0);
    EXPECT_TRUE(generating()->isPolling());
}

TEST_F(AiImageGeneratingViewTest, WithoutATaskItShowsTheViewAndNeverPolls)
{
    server_.replyJson("POST", test::kAiImageViewsPollPath, aiImagePollReply("processing"));
    // The node has no id, so there is no task to ask about, though its status is "generating".
    open(Json{{"status", "generating"}, {"prompt", "猫"}});
    showInEditor();
    ASSERT_NE(generating(), nullptr);
    pass(0);
    // Ten seconds would hold ticks at 3, 6 and 9 s, so a running timer would show up in the count.
    pass(10000);
    EXPECT_EQ(polls(), 0u);
    EXPECT_FALSE(generating()->isPolling());
}

TEST_F(AiImageGeneratingViewTest, ItShowsThePromptOnlyWhenThereIsOne)
{
    struct Case {
        const char* name;
        Json attributes;
        QString prompt;
    };
    // An empty prompt and a missing one look the same from outside: shownPrompt() is empty for
    // both.
    const Case cases[] = {
        {"a prompt", Json{{"status", "generating"}, {"prompt", "一只猫"}}, "一只猫"},
        {"an empty prompt", Json{{"status", "generating"}, {"prompt", ""}}, ""},
        {"no prompt", Json{{"status", "generating"}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.attributes);
        showInEditor();
        ASSERT_NE(generating(), nullptr);
        EXPECT_EQ(generating()->shownPrompt(), c.prompt);
        EXPECT_EQ(generating()->progressText(), "AI正在生成图片...");
        EXPECT_EQ(generating()->header()->title(), "AI生图");
        // The header has no close button while the picture is being made.
        EXPECT_EQ(generating()->header()->closeButton(), nullptr);
        EXPECT_GE(generating()->height(), AiImageGeneratingView::kMinHeight);
    }

    // A long prompt takes six lines at most, cut with an ellipsis.
    QString longPrompt;
    // Forty times 16 characters make 640, enough to run past the six lines.
    for (int i = 0; i < 40; ++i)
        longPrompt += QStringLiteral("阳光下的草地上有一只可爱的猫咪。");
    open(Json{{"status", "generating"}, {"prompt", longPrompt.toStdString()}});
    showInEditor();
    auto* prompt = generating()->findChild<GeneralText*>("aiImageGeneratingPrompt");
    ASSERT_NE(prompt, nullptr);
    // The lines are broken for the label's real width, so the block has to be laid out first.
    const QStringList lines = prompt->visibleLines(prompt->width());
    EXPECT_EQ(lines.size(), AiImageGeneratingView::kPromptMaxLines);
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("…")));
}

TEST_F(AiImageGeneratingViewTest, ACompletedTaskStopsThePollAndReloadsThePoints)
{
    // The block in a main frame whose points balance counts its reloads.
    auto points = std::make_shared<AiImageCountingPointsBloc>();
    server_.replyJson("POST", test::kAiImageViewsPollPath, aiImagePollReply("processing"));
    open(Json{{"status", "generating"}, {"id", "r1"}, {"prompt", "猫"}});
    // The page is put together by hand instead of through showInEditor(), because the editor has
    // to sit inside a main frame that provides the points balance.
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    const AiEditorEntries entries(assistants, registry);
    BlockComponentBuilders builders = standardBlockComponentBuilders();
    // The AI builders join the standard ones under their node type; an entry of the same type
    // would be replaced.
    for (auto& [type, builder] : entries.blockBuilders(*editor))
        builders[type] = builder;
    widget = new EditorWidget(*editor, std::move(builders), page);
    pageLayout->addWidget(widget);
    MainFrameOptions options;
    options.loadProfile = [] { return aiImageFrameProfile(); };
    options.extensions.holders.push_back([points](MainFrame& frame, const Ref<UserInfo>&) {
        // Held as the base type, because the balance is provided under PointsBloc and not under
        // the counting class.
        std::shared_ptr<PointsBloc> held = points;
        frame.holders().provide<PointsBloc>([held] { return held; });
    });
    auto* layout = new QVBoxLayout(host.get());
    layout->addWidget(new MainFrame(page, std::move(options)));
    host->resize(1200, 900);
    test::showActive(host.get());
    settle();
    ASSERT_TRUE(server_.waitForRequestsTo(test::kAiImageViewsPollPath, 1));
    pass(0);
    // The frame may have refreshed the points while it loaded, so the count is compared with this
    // value and not with zero.
    const int before = points->refreshes;

    test::ConsoleCapture console;
    const std::string picture = server_.baseUrl().toStdString() + "/gen/cat.png";
    // Replaces the "processing" reply, so the next tick finds the task finished.
    server_.replyJson("POST", test::kAiImageViewsPollPath, aiImagePollReply("success", picture));
    pass(3000);
    ASSERT_TRUE(test::pumpUntil([&] { return attributeText("status") == "completed"; }));
    settle();
    EXPECT_EQ(attributeText("resultImageUrl").toStdString(), picture);
    EXPECT_EQ(view()->content(), Content::result);
    EXPECT_GT(points->refreshes, before);
    EXPECT_TRUE(console.texts().contains("✅ 已刷新用户积分"));

    const std::size_t asked = polls();
    // Three more intervals without a poll show that the timer has stopped and was not merely late.
    pass(9000);
    EXPECT_EQ(polls(), asked);
    // The host belongs to the fixture and would outlive this test's locals. It is taken down here,
    // while the entries its page was built from still exist.
    host.reset();
}

TEST_F(AiImageGeneratingViewTest, ATickWhileThePollStillWaitsIsSkipped)
{
    // The handler waits at the gate, so the first poll stays unanswered for as long as the test
    // wants. The pointer is copied into the lambda, as a member cannot be captured by its own name
    // alone.
    server_.handle("POST", test::kAiImageViewsPollPath, [gate = gate](const test::RecordedRequest&) {
        gate->wait();
        return test::Reply::json(aiImagePollReply("processing"));
    });
    open(Json{{"status", "generating"}, {"id", "r1"}, {"prompt", "猫"}});
    showInEditor();
    ASSERT_TRUE(server_.waitForRequestsTo(test::kAiImageViewsPollPath, 1));
    ASSERT_TRUE(generating()->isAsking());
    // Two intervals pass while the first poll is open, and neither may send another request.
    clock->advance(3000);
    clock->advance(3000);
    settle();
    // Here the wait is meant to run out: it gives a wrong second request some time to arrive.
    EXPECT_FALSE(server_.waitForRequestsTo(test::kAiImageViewsPollPath, 2, 300));
    EXPECT_EQ(polls(), 1u);

    gate->open();
    ASSERT_TRUE(test::pumpUntil([&] { return !generating()->isAsking(); }));
    // The skipped ticks have not ended the polling; the first interval after the answer asks
    // again.
    pass(3000);
    EXPECT_TRUE(server_.waitForRequestsTo(test::kAiImageViewsPollPath, 2));
}

TEST_F(AiImageGeneratingViewTest, AnAnswerAfterTheBlockLeftGeneratingChangesNothing)
{
    const std::string picture = server_.baseUrl().toStdString() + "/gen/cat.png";
    // The held answer is a success with a picture, which would complete the block if it were still
    // applied.
    server_.handle("POST", test::kAiImageViewsPollPath, [gate = gate, picture](const test::RecordedRequest&) {
        gate->wait();
        return test::Reply::json(aiImagePollReply("success", picture));
    });
    open(Json{{"status", "generating"}, {"id", "r1"}, {"prompt", "猫"}});
    showInEditor();
    ASSERT_TRUE(server_.waitForRequestsTo(test::kAiImageViewsPollPath, 1));

    // Meanwhile the task failed (another look at it said so).
    service->setImageNodeError(*block(), QStringLiteral("任务执行出错"), *editor);
    settle();
    ASSERT_EQ(view()->content(), Content::input);
    // Counted after the failure was written, so any further edit must come from the late answer.
    const int written = transactions;

    // The answer arrives and is read.
    gate->open();
    // The condition is never true, so events run for the full time. There is nothing to wait for,
    // as the expected outcome is that nothing happens.
    test::pumpUntil([] { return false; }, 500);
    settle();
    EXPECT_EQ(attributeText("status"), "error");
    EXPECT_EQ(attributeText("errorMessage"), "任务执行出错");
    // The key itself must be absent, which also rules out an empty address having been written.
    EXPECT_FALSE(block()->attributes().contains("resultImageUrl"));
    EXPECT_EQ(transactions, written);
    EXPECT_EQ(view()->content(), Content::input);
}
