// The AI assistant block while its run is under way: title, reasoning apart
// from the answer as it streams, the stop, scrolling, and the resumed poll of
// a block left processing.
#include "ai_editing/assistant/ai_processing_view.h"

#include "ai_editing/assistant/ai_operation_type.h"
#include "ai_editing/assistant/ai_task_poller.h"
#include "ai_editing/assistant/ai_view_parts.h"
#include "ai_editing/assistant/ai_views_fixture.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "records/json.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

using namespace mofan;

namespace {

const std::string kAiViewRecordPath = AiTaskPoller::kTaskRecordPath.toStdString();

// Fixture holding one processing view at a time. show() opens a fresh document and builds a view
// on it, while make() builds a view on the document already open. Stops are only counted: the view
// gets a callback that raises cancels, so these tests check when it asks for a stop, not what a
// stop does.
class AiProcessingViewTest : public test::AiBlockViewTest {
protected:
    AiProcessingView* show(const std::string& attributes, const std::string& scenario = "selectedText")
    {
        open(attributes, scenario);
        return make();
    }
    AiProcessingView* make()
    {
        // Removes the view of the previous case first, so that loops can call show() repeatedly.
        // Deleting a null pointer is harmless, but a test that deletes the view itself must reset
        // the pointer, or this would delete it twice.
        delete view;
        // The host becomes the parent and owns the view, so the tests need not delete it at their
        // end.
        view = new AiProcessingView(block(), {editor, service, [this] { ++cancels; }}, host.get());
        // A fixed size, which suits tests of text and keys. The tests about the view's own height
        // put it in a layout instead of calling this.
        view->resize(600, 400);
        test::showActive(host.get());
        settle();
        return view;
    }

    AiProcessingView* view = nullptr;
    int cancels = 0;
};

// What opens the reasoning in a streamed text; it lasts until </details>. It has no quotes or
// backslashes, so it can be pasted into the JSON strings below as it is.
const std::string kProcessingThinkingOpen = R"(<details><summary>Thinking...</summary>)";

} // namespace

TEST_F(AiProcessingViewTest, TheTitleNamesTheOperationAndThePrompt)
{
    struct Case {
        std::string attributes;
        QString title;
    };
    // The title starts with the operation's label if the type is known, otherwise with the block's
    // own title, and with "AI助手" if that is empty too. A prompt is added after " - ", and an empty
    // prompt adds no dash.
    const std::vector<Case> cases = {
        {R"("title":"AI改文","operationType":"contentPolish","inputText":"更正式")", "内容润色 - 更正式"},
        {R"("title":"AI改文","operationType":"nothing","inputText":"")", "AI改文"},
        {R"("title":"","inputText":"写诗")", "AI助手 - 写诗"},
        {"", "AI助手"},
    };
    for (const Case& c : cases) {
        // The prefix ends in a comma, so the case without attributes gets a dummy entry to keep
        // the JSON valid.
        show(R"("isProcessing":true,)" + (c.attributes.empty() ? std::string(R"("x":1)") : c.attributes));
        EXPECT_EQ(view->title(), c.title);
        // Cut with an ellipsis when narrow, so the whole title is the tooltip.
        bool tooltipped = false;
        // The label and its tooltip must both hold the whole title. Looking through all the text
        // widgets keeps the test independent of where the header places it.
        for (const GeneralText* text : view->findChildren<GeneralText*>())
            tooltipped = tooltipped || (text->text() == c.title && text->toolTip() == c.title);
        EXPECT_TRUE(tooltipped) << c.title.toStdString();
    }
}

TEST_F(AiProcessingViewTest, StreamingReasoningIsShownApartFromTheAnswerBeforeIt)
{
    show(R"("isProcessing":true,"resultText":"开头。)" + kProcessingThinkingOpen + R"(先想")");
    EXPECT_EQ(view->reasoningText(), "先想");
    EXPECT_EQ(view->answerText(), "开头。");

    // More of the reasoning, its end, then the answer: each piece adds on.
    update(Json{{aiNode::kResultText, "开头。" + kProcessingThinkingOpen + "先想一想"}});
    EXPECT_EQ(view->reasoningText(), "先想一想");
    // The text on either side of the reasoning forms one answer. The four line breaks after the
    // closing tag shrink to a single blank line between "开头。" and "正文".
    update(Json{{aiNode::kResultText, "开头。" + kProcessingThinkingOpen + "先想一想</details>\n\n\n\n正文"}});
    EXPECT_EQ(view->reasoningText(), "先想一想");
    EXPECT_EQ(view->answerText(), "开头。\n\n正文");

    // A text that is not a continuation (undone, restarted) is taken in anew.
    update(Json{{aiNode::kResultText, "  另一个答案  "}});
    EXPECT_EQ(view->answerText(), "另一个答案");
    EXPECT_FALSE(view->isReasoningShown());
}

TEST_F(AiProcessingViewTest, AStoredReasoningWins)
{
    // The stored reasoning replaces the streamed one on display, but the streamed part is still
    // cut out of the answer, which leaves just "答".
    show(R"("isProcessing":true,"thinkingText":"存下的推理","resultText":"答)" + kProcessingThinkingOpen + R"(流里的")");
    EXPECT_EQ(view->reasoningText(), "存下的推理");
    EXPECT_EQ(view->answerText(), "答");
}

TEST_F(AiProcessingViewTest, TheStopButtonAndEscapeStopOnlyARunWithATask)
{
    show(R"("isProcessing":true,"taskId":"t1","resultText":"a")");
    ASSERT_TRUE(view->isFooterShown());
    EXPECT_EQ(view->stopButton()->tooltip()->message(), "停止生成 (ESC)");
    // The button and the Escape key lead to the same callback, so each raises the count by one.
    QTest::mouseClick(view->stopButton()->button(), Qt::LeftButton);
    EXPECT_EQ(cancels, 1);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(cancels, 2);

    // The block is processing but has no task id, so neither way of stopping may reach the
    // callback.
    show(R"("isProcessing":true,"resultText":"a")");
    QTest::mouseClick(view->stopButton()->button(), Qt::LeftButton);
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(cancels, 2) << "no task id: nothing to stop";

    show(R"("isProcessing":false,"isCompleted":true,"taskId":"t1","resultText":"a")");
    EXPECT_FALSE(view->isFooterShown());
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(cancels, 2) << "Escape after the run does nothing";
}

TEST_F(AiProcessingViewTest, TheHeaderAndFooterTextsSitOnTheMiddleOfTheirIcons)
{
    show(R"("isProcessing":true,"taskId":"t1","operationType":"contentPolish","inputText":"更正式","resultText":"a")");
    // Finds a text the user would actually see. Another widget may hold the same text while
    // hidden, and its position would mean nothing, so visibility within the view is required.
    const auto shownText = [&](const QString& text) -> GeneralText* {
        for (GeneralText* candidate : view->findChildren<GeneralText*>())
            if (candidate->text() == text && candidate->isVisibleTo(view))
                return candidate;
        return nullptr;
    };
    test::expectCentredOn(shownText("内容润色 - 更正式"), view->findChild<AiOperationBadge*>());
    test::expectCentredOn(shownText(AiProcessingView::kWritingText), view->findChild<LoadingSpinner*>());
    test::expectCentredOn(shownText("ESC"), view->stopButton());
}

TEST_F(AiProcessingViewTest, EachChangeGlidesToTheEnd)
{
    show(R"("isProcessing":true,"resultText":"")");
    QString text;
    // Eighty lines are far more than a view 400 pixels high can show, so there is something to
    // scroll.
    for (int i = 0; i < 80; ++i)
        text += QStringLiteral("第%1行\n").arg(i);
    update(Json{{aiNode::kResultText, text.toStdString()}});
    settle();
    QScrollBar* bar = view->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Part of the way through the glide the bar must lie strictly between its ends. A jump
    // straight to the end would fail the second check.
    clock->advance(100);
    EXPECT_GT(bar->value(), 0);
    EXPECT_LT(bar->value(), bar->maximum());
    // A full scroll duration on top of the 100 ms already passed is enough to bring the glide to
    // its end.
    clock->advance(AiProcessingView::kScrollMs);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(AiProcessingViewTest, TheTextAreaIsAsTallAsItsTextSoTheReasoningStaysInViewAtTheEnd)
{
    open(R"("isProcessing":true,"resultText":")" + kProcessingThinkingOpen
         + R"(先看原文的语气：口语化，句子短。\n需要换成书面表达，保留原意。</details>\n\n尊敬的各位读者：\n\n)"
           R"(本次更新带来了三项改进，分别涉及发布流程、数据统计与编辑体验。")");
    // Hosted as a block is: as tall as it asks to be.
    auto* column = new QVBoxLayout(host.get());
    view = new AiProcessingView(block(), {editor, service, [] {}}, host.get());
    column->addWidget(view);
    column->addStretch(1);
    test::showActive(host.get());
    settle();
    clock->advance(AiProcessingView::kScrollMs);
    QApplication::processEvents();

    QScrollArea* area = view->scrollArea();
    QWidget* content = area->widget();
    // Wrapped text has no height of its own, only one for a given width, so the need is measured
    // at the viewport's width. The check below allows for the frame at top and bottom as well.
    const int needed = content->heightForWidth(area->viewport()->width());
    EXPECT_LE(area->height(), needed + 2 * area->frameWidth());
    EXPECT_LE(content->height(), area->viewport()->height()) << "nothing to scroll: no blank below the answer";
    auto* reasoning = content->findChild<AiReasoningSection*>();
    ASSERT_NE(reasoning, nullptr);
    ASSERT_TRUE(view->isReasoningShown());
    // Maps the section into the viewport's coordinates. If the area had scrolled past it, its top
    // would be negative and contains() would fail.
    const QRect shown(reasoning->mapTo(area->viewport(), QPoint(0, 0)), reasoning->size());
    EXPECT_TRUE(area->viewport()->rect().contains(shown)) << "the reasoning stays in view after scrolling to the end";

    // Longer than the view allows, the area scrolls and the view keeps its limit.
    QString more;
    for (int i = 0; i < 80; ++i)
        more += QStringLiteral("第%1行\n").arg(i);
    // The new text starts with the old one, so the view takes it as a continuation of the same
    // answer, as in a real stream.
    update(Json{{aiNode::kResultText, block().attribute(aiNode::kResultText).get<std::string>() + more.toStdString()}});
    settle();
    clock->advance(AiProcessingView::kScrollMs);
    QApplication::processEvents();
    EXPECT_LE(view->height(), AiProcessingView::kMaxHeight);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(area->verticalScrollBar()->value(), area->verticalScrollBar()->maximum());
    // The content must still be exactly as tall as its text needs now that it scrolls. Any surplus
    // would show as empty space at the end, which is where the view scrolls to.
    EXPECT_EQ(content->height(), content->heightForWidth(area->viewport()->width())) << "no blank below the answer";
}

TEST_F(AiProcessingViewTest, OnceTheAreaScrollsAStreamedPieceLaysOutOnlyTheLastParagraphAgain)
{
    open(R"("isProcessing":true,"resultText":"")");
    auto* column = new QVBoxLayout(host.get());
    view = new AiProcessingView(block(), {editor, service, [] {}}, host.get());
    column->addWidget(view);
    column->addStretch(1);
    test::showActive(host.get());
    settle();

    std::string text;
    // Sixty short paragraphs make the area scroll and make a full layout easy to tell from a
    // partial one.
    for (int i = 0; i < 60; ++i)
        text += "第" + std::to_string(i) + "段：回答一段一段地写出来。\n\n";
    update(Json{{aiNode::kResultText, text}});
    settle();
    clock->advance(AiProcessingView::kScrollMs);
    QApplication::processEvents();
    QScrollArea* area = view->scrollArea();
    ASSERT_TRUE(area->verticalScrollBar()->isVisible());
    auto* answer = area->widget()->findChild<AiStreamedText*>();
    ASSERT_NE(answer, nullptr);

    for (int piece = 0; piece < 3; ++piece) {
        // The counter keeps running, so the work for one piece is the difference. Laying out the
        // whole answer again would add about 60, well above the 8 allowed, which leaves room for a
        // few repeats of the last paragraph.
        const qsizetype before = answer->paragraphsLaidOut();
        // The text so far ends in a blank line, so the first piece starts a new paragraph, and the
        // next two lengthen it.
        text += "又写了一句。";
        update(Json{{aiNode::kResultText, text}});
        settle();
        clock->advance(AiProcessingView::kScrollMs);
        QApplication::processEvents();
        EXPECT_LE(answer->paragraphsLaidOut() - before, 8) << "piece " << piece << ": not the whole answer again";
    }
    EXPECT_EQ(area->widget()->height(), area->widget()->heightForWidth(area->viewport()->width()))
        << "no blank below the answer";
}

TEST_F(AiProcessingViewTest, ABlockLeftProcessingIsResumedAndWrittenWithoutAnnouncing)
{
    std::mutex replyMutex;
    std::string status = "running";
    server_.handle("POST", kAiViewRecordPath, [&](const test::RecordedRequest&) {
        // The handler may run on the server's own thread while the test changes the status, so
        // both sides take the lock.
        std::lock_guard lock(replyMutex);
        // The raw response is a JSON list inside a string. Its two text chunks give the answer
        // "AB", and the message between them adds nothing, as in a live stream.
        Json record{{"id", "c1"}, {"user_id", "u1"}, {"card_id", ""}, {"status", status}, {"theme", ""}, {"like", 0},
                    {"valid_generate_chars", 12}, {"final_deduction_power", 2.5}, {"raw_request", ""},
                    {"raw_response", R"([{"event":"text_chunk","data":{"text":"A"}},{"event":"message"},{"event":"text_chunk","data":{"text":"B"}}])"},
                    {"created_at", "2025-01-01T00:00:00Z"}};
        return test::Reply::json(ok(record));
    });
    int announced = 0;
    Subscription changes = service->changes().listen([&](const Node&) { ++announced; });
    show(R"("isProcessing":true,"taskId":"t1","resultText":"")");
    // The request count rises when the server is asked, before the view has handled the reply.
    // Waiting for isAsking() to turn false as well keeps the clock from being advanced too early.
    const auto answered = [&](std::size_t n) {
        return test::pumpUntil(
            [&] { return server_.requestCount(kAiViewRecordPath) >= n && !view->poller()->isAsking(); });
    };
    ASSERT_TRUE(answered(1)) << "asked at once";
    EXPECT_EQ(server_.requestsTo(kAiViewRecordPath).front().body, R"({"task_id":"t1"})");
    {
        std::lock_guard lock(replyMutex);
        status = "succeeded";
    }
    // The first reply said "running", so the poll goes on. One interval on the fake clock brings
    // the second question, now answered with "succeeded".
    clock->advance(AiTaskPoller::kPollIntervalMs);
    ASSERT_TRUE(answered(2));
    settle();
    EXPECT_EQ(view->answerText(), "AB");
    EXPECT_FALSE(view->isFooterShown());
    EXPECT_EQ(announced, 0) << "no points refresh for a resumed run";
    // Time for further polls passes without a third request: the success ended the polling.
    clock->advance(20000);
    EXPECT_EQ(server_.requestCount(kAiViewRecordPath), 2u);
}

TEST_F(AiProcessingViewTest, TheViewGoingStopsThePollAndAnEmptyTaskIdStartsNone)
{
    // A reply without a record does not end a run, so a second request would follow if the view
    // stayed alive.
    server_.replyJson("POST", kAiViewRecordPath, ok(nullptr));
    show(R"("isProcessing":true,"taskId":"t1")");
    ASSERT_TRUE(test::pumpUntil([&] { return server_.requestCount(kAiViewRecordPath) == 1; }));
    delete view;
    // Needed because show() below deletes whatever this still points to.
    view = nullptr;
    clock->advance(20000);
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kAiViewRecordPath), 1u);

    test::ConsoleCapture console;
    show(R"("isProcessing":true,"taskId":"")");
    // An empty task id is reported in the log and starts no poll. The count of 1 at the end is
    // still the request from the first half of the test.
    EXPECT_TRUE(console.texts().contains(AiTaskPoller::kEmptyTaskId));
    EXPECT_FALSE(view->poller()->isPolling());
    clock->advance(20000);
    EXPECT_EQ(server_.requestCount(kAiViewRecordPath), 1u);
}

TEST_F(AiProcessingViewTest, ARunThisSessionReadsIsNotPolledWithAnOldTaskId)
{
    // A retried block still carries the task id of its last run.
    open(R"("isProcessing":false,"isCompleted":true,"taskId":"old","resultText":"旧")");
    // The reply is left open, so the run is still being read when the view is built.
    auto stream = server_.openStream("POST", AiNodeService::kWorkflowPath.toStdString());
    test::runTask(service->runAiNode(editor, block()));
    ASSERT_TRUE(service->hasSubscription(block().id()));
    // Uses make() and not show(), which would open a new document and lose the block whose run is
    // under way.
    make();
    clock->advance(20000);
    test::processPendingEvents();
    // The live run already writes the block. Polling with "old" as well would ask about the
    // previous run and could bring its text back.
    EXPECT_EQ(server_.requestCount(kAiViewRecordPath), 0u);
    EXPECT_FALSE(view->poller()->isPolling());
    stream->close();
}

TEST_F(AiProcessingViewTest, EveryOperationsBadgeShowsItsIconInWhiteOnItsColour)
{
    // The icon is the only white on the badge (drawn over black here): a badge
    // without it is a plain coloured square. Thin strokes blend with the fill
    // at their edges, so whitish counts.
    for (const AIOperationType type : enumValues<AIOperationType>()) {
        // Covers all values of the enum, so an operation added later is checked here too and is
        // named if it fails.
        SCOPED_TRACE(enumName(type).toStdString());
        const Json attributes{{"operationType", enumName(type).toStdString()}};
        AiOperationBadge badge(attributes, Qt::blue);
        QPalette black = badge.palette();
        black.setColor(QPalette::Window, Qt::black);
        badge.setPalette(black);
        badge.setAutoFillBackground(true);
        // Lets the widget be shown and painted without a window appearing on the screen.
        badge.setAttribute(Qt::WA_DontShowOnScreen);
        badge.show();
        const QImage image = badge.grab().toImage();
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel(image.pixel(x, y));
                // Taking the lowest of the three channels means that only pixels bright in all of
                // them count. A strong yellow such as (255, 200, 60) has a lowest channel of 60
                // and is left out, while a blended (200, 190, 220) counts.
                white += std::min({pixel.red(), pixel.green(), pixel.blue()}) > 180 ? 1 : 0;
            }
        EXPECT_EQ(badge.fill(), aiOperationIconColor(type, AppTheme::defaultLight()));
        EXPECT_GT(white, 6);
    }
}

TEST_F(AiProcessingViewTest, TheStreamedTextRepaintsInItsNewColourAndWithItsNewText)
{
    // Paragraphs are kept as pictures between repaints: a new colour, a new
    // piece or a shortened text must not show what was drawn before.
    AiStreamedText text;
    text.resize(200, 60);
    text.setAttribute(Qt::WA_DontShowOnScreen);
    text.show();
    // Counts pixels whose channels each lie less than 40 from the colour. For pure red, (230, 20,
    // 20) counts and (200, 0, 0) does not, so the faint edges of the strokes are mostly left out.
    const auto pixelsNear = [&](QColor colour) {
        const QImage image = text.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel(image.pixel(x, y));
                count += std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40
                        && std::abs(pixel.blue() - colour.blue()) < 40
                    ? 1
                    : 0;
            }
        return count;
    };
    text.append(u"回答");
    text.setTextColor(Qt::red);
    // Serves as the measure for the first two characters, and being above 10 proves that text is
    // drawn at all. Otherwise the checks for zero below would pass on an empty picture.
    const int red = pixelsNear(Qt::red);
    EXPECT_GT(red, 10);
    text.setTextColor(Qt::blue);
    // Not one red pixel may remain, which would be the sign of a kept picture being reused after
    // the change of colour.
    EXPECT_EQ(pixelsNear(Qt::red), 0);
    EXPECT_GT(pixelsNear(Qt::blue), 10);
    text.append(u"更长的回答");
    // With the longer text there must be more blue than the red counted for the first two
    // characters alone, so the added piece was really drawn.
    EXPECT_GT(pixelsNear(Qt::blue), pixelsNear(Qt::red) + red);
    text.truncate(0);
    // After cutting the text to nothing, the earlier picture must be gone as well.
    EXPECT_EQ(pixelsNear(Qt::blue), 0);
}
