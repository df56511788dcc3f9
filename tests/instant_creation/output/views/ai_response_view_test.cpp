// A stored run shown from its call record: what each kind of raw_response
// shows in each render mode, the workflow outputs with their copy and like
// buttons, the completion answer with its reasoning, the content kept for
// the same record and built anew for another, and the delete control.
#include "instant_creation/output/views/ai_response_view.h"

#include "instant_creation/output/output_views_env.h"
#include "instant_creation/output/views/long_text_output.h"
#include "instant_creation/output/views/output_pieces.h"
#include "instant_creation/output/views/result_action_bar.h"

#include "instant_creation/actions/services/output_action_api.h"

#include "kit/buttons/animated_like_button.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "support/kit_test_util.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Fixture that hands each test a view built from a call record whose raw response, mode and like
// state are freely chosen. A test may build several views in a row, each independent of the
// others.
class AIResponseViewTest : public OutputViewsEnv {
protected:
    // The raw text goes into the record untouched and the mode is a plain string, so a test can
    // pass cut-off JSON or a mode the view does not know. The delete callback captures the
    // fixture, so the view must not be used after the fixture is gone.
    AIResponseView* responseView(const std::string& raw, const char* mode, qint64 like = 0,
                                 const QString& id = QStringLiteral("rec-1"))
    {
        return shown(new AIResponseView({.record = callRecord(id, raw, like),
                                         .renderMode = QString::fromUtf8(mode),
                                         .onDelete = [this] { ++deletes_; },
                                         .services = services()}));
    }

    // Counts the calls of onDelete, so a test can tell one call from none or two.
    int deletes_ = 0;
};

} // namespace

TEST_F(AIResponseViewTest, DataProblemsShowAShortTextInPlaceOfTheContent)
{
    // Each row pairs a raw response with the one text that must replace the content. The rows
    // differ in how far reading gets: JSON that does not parse, JSON of the wrong kind, a valid
    // list without content, and valid content in an unknown mode.
    struct Case {
        const char* name;
        std::string raw;
        const char* mode;
        QString text;
    };
    // A well-formed list whose events carry nothing to show. It must read as empty, not as broken
    // data, in all three known modes.
    const std::string pings = R"([{"event":"ping"},{"event":"ping"}])";
    const Case cases[] = {
        {"an object", "{}", "completion", QStringLiteral("数据格式错误: 响应非列表")},
        {"cut off", "[", "workflow", QStringLiteral("数据解析错误")},
        {"only pings, workflow", pings, "workflow", QStringLiteral("无内容")},
        {"only pings, longtext", pings, "longtext", QStringLiteral("无内容")},
        {"only pings, completion", pings, "completion", QStringLiteral("无内容")},
        {"another mode", events({message("答")}), "foo", QStringLiteral("未知渲染类型")},
    };
    for (const Case& c : cases) {
        AIResponseView* view = responseView(c.raw, c.mode);
        ASSERT_NE(view->content(), nullptr) << c.name;
        // The name carries the record's id even when there is only a message to show.
        EXPECT_EQ(view->content()->objectName(), QStringLiteral("content_rec-1")) << c.name;
        EXPECT_EQ(view->contentText(), c.text) << c.name;
        // The comparison is with a list of exactly one text, so any other visible label inside the
        // content would fail it.
        EXPECT_EQ(shownTexts(view->content()), QStringList{c.text}) << c.name;
        // Deleted at once, so the next row starts without this view in the window.
        delete view;
    }
}

TEST_F(AIResponseViewTest, AnEmptyRawResponseShowsABoxOfNoSize)
{
    // An empty string is not treated like the cut-off "[": it gives no message at all. content()
    // is still not null, so code that follows the pointer needs no special case.
    for (const char* mode : {"workflow", "longtext", "completion"}) {
        AIResponseView* view = responseView("", mode);
        ASSERT_NE(view->content(), nullptr) << mode;
        EXPECT_EQ(view->content()->size(), QSize(0, 0)) << mode;
        EXPECT_EQ(view->contentText(), QString()) << mode;
        delete view;
    }
}

TEST_F(AIResponseViewTest, TheLaterWorkflowFinishedShowsItsTextsEachWithItsCopyButton)
{
    // Only the second event may count, so "早的" must not appear. Its outputs are walked in depth:
    // "a" gives x, the number under "b" is passed over, and the list under "c" gives y, passes
    // over true and goes into the object for z. That makes three texts and three copy buttons.
    AIResponseView* view = responseView(events({workflowFinished({{"a", "早的"}}),
                                                workflowFinished({{"a", "x"}, {"b", 3}, {"c", {"y", true, {{"d", "z"}}}}})}),
                                        "workflow");
    auto* outputs = qobject_cast<WorkflowOutputView*>(view->content()->child());
    ASSERT_NE(outputs, nullptr);
    EXPECT_EQ(outputs->outputTexts(), (QStringList{"x", "y", "z"})) << "keys, numbers and flags show nothing";
    ASSERT_EQ(outputs->copyButtons().size(), 3);

    // The clipboard is shared by the whole process, so it is set to a known other text first.
    // Without that, an x left by something else could pass for a copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::mouseClick(outputs->copyButtons().front()->button(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("x"));
    EXPECT_EQ(toastTexts(), QStringList{QStringLiteral("复制成功")});
}

TEST_F(AIResponseViewTest, AWorkflowRecordDislikedShowsItAndAPressSendsNone)
{
    // The dislike button is the same kind of button as the like button, so its isLiked() means
    // that it is lit, not that the record is liked.
    AIResponseView* view = responseView(events({workflowFinished({{"a", "x"}})}), "workflow", kCallRecordDisliked);
    auto* outputs = qobject_cast<WorkflowOutputView*>(view->content()->child());
    ASSERT_NE(outputs, nullptr);
    EXPECT_FALSE(outputs->likeButton()->isLiked());
    EXPECT_TRUE(outputs->dislikeButton()->isLiked());
    EXPECT_EQ(outputs->dislikeButton()->currentColor(), themeOf(outputs).colorScheme().primaryContainer);
    EXPECT_EQ(outputs->dislikeButton()->objectName(), QStringLiteral("unlike_button_rec-1"));

    server_.replyJson("POST", kCallRecordLikePath.toStdString(), ok(nullptr));
    QTest::mouseClick(outputs->dislikeButton(), Qt::LeftButton);
    // The answer arrives through the event loop. The body and the button's state are read only
    // once the button has stopped waiting.
    ASSERT_TRUE(pumpUntil([&] { return !outputs->dislikeButton()->isWaiting(); }));
    // Pressing the lit button takes the dislike back, which is sent as 0 and not as a like.
    EXPECT_EQ(server_.lastRequest().body, R"({"id":"rec-1","like":0})");
    EXPECT_FALSE(outputs->dislikeButton()->isLiked());
    EXPECT_EQ(outputs->likeState(), kCallRecordLikeNone);

    // From the neutral state a press on like sends 1. The refusal leaves the button unlit, and no
    // toast tells of it.
    server_.replyJson("POST", kCallRecordLikePath.toStdString(), refused("不行"));
    QTest::mouseClick(outputs->likeButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !outputs->likeButton()->isWaiting(); }));
    EXPECT_EQ(server_.lastRequest().body, R"({"id":"rec-1","like":1})");
    EXPECT_FALSE(outputs->likeButton()->isLiked());
    EXPECT_TRUE(toastTexts().isEmpty());
}

TEST_F(AIResponseViewTest, ACompletionJoinsItsAnswersAndFoldsItsReasoning)
{
    // The reasoning opens in the first message and closes in the second, so the messages have to
    // be joined before reasoning and answer are parted. The blank lines after the closing tag are
    // dropped: "第一" and "段" give "第一段".
    AIResponseView* view = responseView(
        events({message("<details><summary>Thinking...</summary>想一想"), message("</details>\n\n第一"), message("段")}),
        "completion");
    auto* completion = qobject_cast<CompletionRecordView*>(view->content()->child());
    ASSERT_NE(completion, nullptr);
    EXPECT_EQ(completion->answerText(), QStringLiteral("第一段"));
    EXPECT_EQ(completion->thinkingText(), Nullable<QString>(QStringLiteral("想一想")));
    ASSERT_NE(completion->thinkingPanel(), nullptr);
    EXPECT_TRUE(shownTexts(completion).contains(QStringLiteral("想一想")));
    // The action bar works on the answer alone, without the reasoning.
    EXPECT_EQ(completion->actionBar()->content(), QStringLiteral("第一段"));

    QTest::mouseClick(completion->thinkingPanel()->toggleButton()->button(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(completion->isThinkingExpanded());
    const QStringList folded = shownTexts(completion);
    EXPECT_TRUE(folded.contains(QStringLiteral("已折叠思考过程")));
    EXPECT_TRUE(folded.contains(QStringLiteral("推理思考:"))) << "the header stays";
    EXPECT_FALSE(folded.contains(QStringLiteral("想一想")));

    // "显示原文" shows the answer as it is.
    EXPECT_EQ(completion->answerView()->objectName(), QStringLiteral("markdownTextView"));
    QTest::mouseClick(completion->actionBar()->viewToggleButton()->button(), Qt::LeftButton);
    EXPECT_FALSE(completion->showsMarkdown());
    EXPECT_EQ(completion->answerView()->objectName(), QStringLiteral("plainTextView"));
}

TEST_F(AIResponseViewTest, TheSameRecordKeepsItsContentAndToggleAndAnotherIdStartsAfresh)
{
    const std::string raw = events({message("答")});
    AIResponseView* view = responseView(raw, "completion");
    KeepAliveView* first = view->content();
    auto* completion = qobject_cast<CompletionRecordView*>(first->child());
    // Moves the toggle off its default. A content built anew would show markdown again, so the
    // toggle tells a kept content from a rebuilt one.
    QTest::mouseClick(completion->actionBar()->viewToggleButton()->button(), Qt::LeftButton);
    ASSERT_FALSE(completion->showsMarkdown());

    // Id and raw response are the same and only the theme differs, which is no reason to rebuild.
    // The old pointers stay good here.
    TDWIMAiCardCallRecord same = callRecord(QStringLiteral("rec-1"), raw);
    same.theme = QStringLiteral("改了主题");
    view->setRecord(same);
    EXPECT_EQ(view->content(), first);
    EXPECT_FALSE(completion->showsMarkdown()) << "the toggle survives";

    // The id is the same but the raw response is not, so the content has to follow the new answer.
    // From here on the test asks the view for its content again and leaves the earlier pointers
    // alone.
    view->setRecord(callRecord(QStringLiteral("rec-1"), events({message("新答")})));
    ASSERT_NE(view->content(), nullptr);
    auto* rebuilt = qobject_cast<CompletionRecordView*>(view->content()->child());
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->answerText(), QStringLiteral("新答"));

    // The raw response equals the last one and only the id differs, so the id alone is enough to
    // start afresh, with the toggle back on markdown.
    view->setRecord(callRecord(QStringLiteral("rec-2"), events({message("新答")})));
    auto* other = qobject_cast<CompletionRecordView*>(view->content()->child());
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, rebuilt);
    EXPECT_TRUE(other->showsMarkdown());
    EXPECT_EQ(view->content()->objectName(), QStringLiteral("content_rec-2"));
}

TEST_F(AIResponseViewTest, ALongTextRecordShowsItsOutputOnceTheImageCacheIsThere)
{
    // The ping between the two chunks must neither end the text nor leave a trace in it.
    AIResponseView* view = responseView(events({textChunk("第一"), {{"event", "ping"}}, textChunk("段")}), "longtext");
    auto* output = qobject_cast<LongTextOutput*>(view->content()->child());
    ASSERT_NE(output, nullptr);
    // The output exists at once but becomes ready later, so its content is read only after this
    // wait.
    ASSERT_TRUE(pumpUntil([&] { return output->isReady(); }));
    EXPECT_EQ(output->content().text, QStringLiteral("第一段"));
    EXPECT_EQ(output->layout()->contentsMargins(), QMargins(16, 16, 16, 16));
    EXPECT_EQ(output->actionBar()->content(), QStringLiteral("第一段"));
}

TEST_F(AIResponseViewTest, TheDeleteControlFadesInUnderThePointerAndDeletes)
{
    AIResponseView* view = responseView(events({message("答")}), "completion");
    EXPECT_EQ(view->deleteOpacity(), 0.0);
    pointerEnters(view);
    EXPECT_TRUE(view->isHovered());
    // Half the fade must give a value strictly between the ends. The exact value is left open, so
    // the easing may change.
    clock().advance(AIResponseView::kDeleteFadeMs / 2);
    EXPECT_GT(view->deleteOpacity(), 0.0);
    EXPECT_LT(view->deleteOpacity(), 1.0);
    // One and a half fade times have now passed, so this also checks that the opacity stops at
    // 1.0.
    clock().advance(AIResponseView::kDeleteFadeMs);
    EXPECT_EQ(view->deleteOpacity(), 1.0);
    EXPECT_EQ(view->deleteButton()->tooltip()->message(), QStringLiteral("删除"));

    QTest::mouseClick(view->deleteButton()->button(), Qt::LeftButton);
    EXPECT_EQ(deletes_, 1);

    pointerLeaves(view);
    clock().advance(AIResponseView::kDeleteFadeMs);
    EXPECT_EQ(view->deleteOpacity(), 0.0);
}
