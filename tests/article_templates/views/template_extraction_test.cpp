// The AI extraction of a template structure against the loopback server with
// the app clock faked: the checks before sending, what is sent, the button
// while it runs, the overlay and its 120 s count-down, failure, success,
// a late success after the time-out, and the reloads once the extraction
// dialog has closed.
#include "article_templates/views/template_editor_view_env.h"

#include "article_templates/services/template_extraction_service.h"
#include "article_templates/views/template_extraction_dialog.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/generation_progress_overlay.h"
#include "kit/inputs/text_controller.h"
#include "kit/text/general_text.h"

using namespace mofan;
using namespace mofan::test;

namespace {

const std::string kGenerateTemplatePath = TemplateExtractionService::kGeneratePath;

// Each test opens the editor, presses its extract button through openExtraction(), types a text
// and, in most cases, presses generate. The server's answer is set up before the press:
// replyJson() for one that comes at once, holdReply() for one that stays open until give() ends
// it, which leaves time to look at the running state. Closing the extraction dialog ends the life
// of the dialog behind extraction_, so later checks ask dialog<>() again instead of using the
// stored pointer.
class TemplateExtractionTest : public TemplateEditorViewEnv {
protected:
    void openExtraction()
    {
        open();
        click(editor_->extractButton());
        extraction_ = dialog<TemplateExtractionDialog>();
        ASSERT_NE(extraction_, nullptr);
    }
    void generate() { click(extraction_->generateButton()); }
    // Counts a hidden overlay as gone, so a null result means that none can be seen, not that none
    // exists.
    GenerationProgressOverlay* overlay() const
    {
        for (auto* o : window_->findChildren<GenerationProgressOverlay*>())
            if (o->isVisible())
                return o;
        return nullptr;
    }
    // To be called before generate(), so that the stream is there to answer the request. Until
    // give() closes it, the extraction counts as running.
    std::shared_ptr<ChunkStream> holdReply()
    {
        return server_.openStream("POST", kGenerateTemplatePath, "application/json");
    }
    // The whole body goes out as one chunk; closing the stream then marks its end, so the client
    // can parse it.
    static void give(const std::shared_ptr<ChunkStream>& reply, const Json& body)
    {
        reply->push(body.dump());
        reply->close();
    }
    // The user-template reloads sent: page 1 asked afresh.
    std::size_t userReloads() const { return server_.requestsTo(kUserTemplatesPath).size(); }
    QString buttonText() const { return extraction_->generateButton()->params().text; }

    TemplateExtractionDialog* extraction_ = nullptr;
};

} // namespace

TEST_F(TemplateExtractionTest, TextOfOnlySpacesWarnsAndSendsNothing)
{
    openExtraction();
    EXPECT_EQ(extraction_->findChild<GeneralText*>("dialogTitle")->text(), "AI 提取模版结构");
    EXPECT_EQ(buttonText(), "消耗 10 点积分生成");
    // Covers both ways to be blank: no characters at all, and only spaces, a line break and a tab.
    for (const QString& text : {QString(), QStringLiteral("   \n\t ")}) {
        type(extraction_->input(), text);
        generate();
        EXPECT_TRUE(toasts().contains("请先输入文本内容"));
        EXPECT_EQ(overlay(), nullptr);
        EXPECT_FALSE(editor_->isExtracting());
    }
    // A request leaves through the event loop, so the queued work gets its turn before the absence
    // of one is checked.
    processPendingEvents();
    EXPECT_TRUE(server_.requestsTo(kGenerateTemplatePath).empty());
}

TEST_F(TemplateExtractionTest, TheTextGoesAsTypedWithTheDomainWhileTheButtonWaitsUnderTheOverlay)
{
    openExtraction();
    const auto reply = holdReply();
    // The spaces at both ends and the line break are there to show that the blank check does not
    // trim what is sent.
    type(extraction_->input(), "  第一段\n第二段 ");
    generate();
    EXPECT_TRUE(editor_->isExtracting());
    EXPECT_EQ(buttonText(), "生成中...请不要关闭当前页面");
    EXPECT_FALSE(extraction_->generateButton()->isEnabled());
    EXPECT_TRUE(extraction_->cancelButton()->isEnabled());
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->message(), "生成中...");
    // The overlay found by searching the window is the one the editor holds, not a second one.
    EXPECT_EQ(overlay(), editor_->progressOverlay());

    ASSERT_TRUE(pumpUntil([&] { return !server_.requestsTo(kGenerateTemplatePath).empty(); }));
    const RecordedRequest sent = server_.requestsTo(kGenerateTemplatePath).front();
    EXPECT_EQ(sent.method, "POST");
    // Comparing the whole object also fails on a field too many, not just on a wrong value.
    EXPECT_EQ(sent.json(), (Json{{"content", "  第一段\n第二段 "}, {"domain_id", "d1"}}));
    EXPECT_EQ(sent.header("Authorization"), kToken);

    // A second press while it runs does nothing.
    editor_->extractTemplateStructure();
    // The method was called directly because the disabled button would not pass a click on. What
    // it might have queued runs here, before the requests are counted.
    processPendingEvents();
    EXPECT_EQ(server_.requestsTo(kGenerateTemplatePath).size(), 1u);
    give(reply, ok(templateJson("x1", "提取的模版")));
    ASSERT_TRUE(pumpUntil([&] { return dialog<TemplateEditorDialog>() == nullptr; }));
}

TEST_F(TemplateExtractionTest, AFailureKeepsBothDialogsAndTheTextAndChargesNothing)
{
    openExtraction();
    type(extraction_->input(), "一段文字");
    struct Case {
        Json reply;
        const char* why;
    };
    // The second case is a reply marked as successful whose data is a string instead of a
    // template, which has to end like a refusal. Both rounds use the same dialog, so the second
    // also shows that a new attempt works after a failure.
    for (const Case& c : {Case{refused("内容过短"), "refused"}, Case{ok("不是模版"), "unreadable"}}) {
        server_.replyJson("POST", kGenerateTemplatePath, c.reply);
        generate();
        ASSERT_TRUE(pumpUntil([&] { return !editor_->isExtracting(); })) << c.why;
        processPendingEvents();
        EXPECT_TRUE(toasts().contains("AI 提取失败，本次操作不消耗积分")) << c.why;
        EXPECT_EQ(overlay(), nullptr) << c.why;
        EXPECT_EQ(dialog<TemplateExtractionDialog>(), extraction_) << c.why;
        EXPECT_NE(dialog<TemplateEditorDialog>(), nullptr) << c.why;
        EXPECT_EQ(extraction_->input()->text(), "一段文字") << c.why;
        EXPECT_EQ(buttonText(), "消耗 10 点积分生成") << c.why;
        EXPECT_TRUE(extraction_->generateButton()->isEnabled()) << c.why;
        EXPECT_FALSE(toasts().contains("AI 创建模版成功")) << c.why;
    }
    // The reloads hang on the dialog closing, not on the request ending, so two failed attempts
    // leave the count at 0.
    EXPECT_EQ(points_->refreshes, 0) << "nothing reloads while the dialog stays open";
}

TEST_F(TemplateExtractionTest, SuccessClosesBothDialogsAndTheClosedDialogReloadsPointsAndTemplates)
{
    openExtraction();
    type(extraction_->input(), "一段文字");
    server_.replyJson("POST", kGenerateTemplatePath, ok(templateJson("x1", "提取的模版")));
    // Has to be in place before the press, because closing the dialog asks for this list without
    // further action from the test.
    server_.replyJson("GET", kUserTemplatesPath, ok(templatePage(templateList("u", 1, 1), 1)));
    generate();
    ASSERT_TRUE(pumpUntil([&] { return dialog<TemplateEditorDialog>() == nullptr; }));
    processPendingEvents();
    EXPECT_EQ(dialog<TemplateExtractionDialog>(), nullptr);
    EXPECT_TRUE(toasts().contains("AI 创建模版成功"));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(saved_.isEmpty()) << "the server stored it; the editor saves nothing";
    EXPECT_EQ(points_->refreshes, 1);
    ASSERT_TRUE(pumpUntil([&] { return userReloads() == 1; }));
    const RecordedRequest reload = server_.requestsTo(kUserTemplatesPath).front();
    EXPECT_EQ(reload.param("domain_id"), "d1");
    EXPECT_EQ(reload.param("sub_domain_id"), "s1");
    // The track is left out altogether, not sent as an empty value.
    EXPECT_FALSE(reload.hasParam("track_id"));
    EXPECT_EQ(reload.param("page"), "1");
    ASSERT_TRUE(pumpUntil([&] { return templates_->state().userTemplates.size() == 1; }));
}

TEST_F(TemplateExtractionTest, ClosingTheExtractionDialogReloadsAndReopeningShowsTheEarlierText)
{
    openExtraction();
    type(extraction_->input(), "保留的文字");
    // No extraction has run here: closing the dialog by itself is enough to refresh the points and
    // reload the templates.
    click(extraction_->cancelButton());
    EXPECT_EQ(dialog<TemplateExtractionDialog>(), nullptr);
    EXPECT_NE(dialog<TemplateEditorDialog>(), nullptr);
    EXPECT_EQ(points_->refreshes, 1);
    ASSERT_TRUE(pumpUntil([&] { return userReloads() == 1; }));
    EXPECT_EQ(server_.requestsTo(kUserTemplatesPath).front().param("page"), "1");

    // The first dialog has closed, so the pointer must be fetched again. The text survives because
    // something that outlives the dialog keeps it.
    click(editor_->extractButton());
    extraction_ = dialog<TemplateExtractionDialog>();
    ASSERT_NE(extraction_, nullptr);
    EXPECT_EQ(extraction_->input()->text(), "保留的文字");
}

TEST_F(TemplateExtractionTest, At121SecondsItTimesOutAndALateSuccessStillClosesTheDialogs)
{
    openExtraction();
    const auto reply = holdReply();
    type(extraction_->input(), "一段文字");
    generate();
    ASSERT_NE(overlay(), nullptr);
    // Going one second at a time lets the count-down tick at each step. After 120 steps it reads
    // 00:00 with the overlay still up; the time-out comes with the next tick, at 121 s.
    for (int second = 1; second <= 120; ++second)
        advance(1000);
    EXPECT_FALSE(toasts().contains("AI生成任务超时，请稍后重试"));
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->countdownText(), "00:00");
    advance(1000);
    EXPECT_TRUE(toasts().contains("AI生成任务超时，请稍后重试"));
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(editor_->progressOverlay(), nullptr);
    EXPECT_FALSE(editor_->isExtracting());
    EXPECT_EQ(buttonText(), "消耗 10 点积分生成");
    EXPECT_TRUE(extraction_->generateButton()->isEnabled());
    EXPECT_NE(dialog<TemplateEditorDialog>(), nullptr);

    // The time-out gives back the button but does not drop the request, so this reply still counts
    // as a success.
    give(reply, ok(templateJson("x1")));
    ASSERT_TRUE(pumpUntil([&] { return dialog<TemplateEditorDialog>() == nullptr; }));
    processPendingEvents();
    EXPECT_EQ(dialog<TemplateExtractionDialog>(), nullptr);
    EXPECT_TRUE(toasts().contains("AI 创建模版成功"));
}

TEST_F(TemplateExtractionTest, ClosingTheEditorTakesItsOverlayAway)
{
    openExtraction();
    const auto reply = holdReply();
    type(extraction_->input(), "一段文字");
    generate();
    ASSERT_NE(overlay(), nullptr);
    // Turns null when the editor is destroyed, which the plain pointer editor_ cannot show.
    QPointer<TemplateEditorDialog> editor(editor_);
    closeModalDialog(editor_);
    processPendingEvents();
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(dialog<TemplateExtractionDialog>(), nullptr) << "its extraction dialog goes with it";
    EXPECT_EQ(points_->refreshes, 1) << "which counts as closing it";
    give(reply, ok(templateJson("x1")));
    ASSERT_TRUE(pumpUntil([&] { return reply->started(); }));
    // A few more rounds after the reply has started give a late success the chance to show its
    // toast, so that its absence means something.
    for (int i = 0; i < 5; ++i)
        processPendingEvents();
    EXPECT_FALSE(toasts().contains("AI 创建模版成功")) << "the editor has gone";
}
