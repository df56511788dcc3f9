// The AI image block inside the editor: drawn by its builder through the AI
// entries, the view its node's status chooses, the switch at every edit, the
// spinner box without a service and the caret a tap puts at the block.
#include "ai_editing/image/ai_image_block_view.h"

#include "ai_editing/image/ai_image_generating_view.h"
#include "ai_editing/image/ai_image_input_view.h"
#include "ai_editing/image/ai_image_result_card.h"
#include "ai_editing/image/ai_image_views_fixture.h"

#include <QTest>

using namespace mofan;

namespace {

using Content = AiImageGeneratorBlockView::Content;

// The inherited fixture brings the server, the service and the editor. open() sets the block's
// attributes and showInEditor() then builds its view, so the tests call them in that order before
// they look at view().
class AiImageBlockViewTest : public test::AiImageViewTest {};

// Turns the content into a word so that a failed comparison prints "input" or "result" and not a
// bare enum number. The switch has no default, which lets a compiler warn when a new content has
// no name here.
const char* aiImageContentName(Content content)
{
    switch (content) {
    case Content::loading: return "loading";
    case Content::input: return "input";
    case Content::generating: return "generating";
    case Content::result: return "result";
    }
    return "?";
}

} // namespace

TEST_F(AiImageBlockViewTest, TheNodesStatusChoosesTheView)
{
    struct Case {
        const char* name;
        Json attributes;
        Content content;
        QString error; // the input view's error box; "" when hidden
    };
    // The status decides alone except for "completed", where the address must be present: an empty
    // string still counts and gives the result card, a missing key falls back to the input view.
    // An old message on an idle node stays hidden, because the error box belongs to the status
    // "error".
    const Case cases[] = {
        {"generating with a task", Json{{"status", "generating"}, {"id", "r1"}}, Content::generating, ""},
        {"generating without a task", Json{{"status", "generating"}}, Content::generating, ""},
        {"completed with a picture", Json{{"status", "completed"}, {"resultImageUrl", "http://127.0.0.1:1/p.png"}},
         Content::result, ""},
        {"completed with an empty address", Json{{"status", "completed"}, {"resultImageUrl", ""}}, Content::result,
         ""},
        {"completed without a picture", Json{{"status", "completed"}}, Content::input, ""},
        {"failed", Json{{"status", "error"}, {"errorMessage", "违规内容"}}, Content::input, "违规内容"},
        {"failed without a message", Json{{"status", "error"}}, Content::input, ""},
        {"idle", Json{{"status", "idle"}, {"errorMessage", "旧的错误"}}, Content::input, ""},
        {"no status", Json{{"prompt", "猫"}}, Content::input, ""},
        {"unknown status", Json{{"status", "paused"}}, Content::input, ""},
    };
    for (const Case& c : cases) {
        // The row's name goes into each failure message, since all rows share the checks below.
        SCOPED_TRACE(c.name);
        open(c.attributes);
        showInEditor();
        ASSERT_NE(view(), nullptr);
        EXPECT_STREQ(aiImageContentName(view()->content()), aiImageContentName(c.content));
        switch (c.content) {
        case Content::generating:
            EXPECT_NE(view()->generatingView(), nullptr);
            break;
        case Content::result:
            EXPECT_NE(view()->resultCard(), nullptr);
            break;
        case Content::input:
            // Fatal, as the next line reads the view. It ends the whole test, so the rows after it
            // do not run.
            ASSERT_NE(view()->inputView(), nullptr);
            EXPECT_EQ(view()->inputView()->shownError(), c.error);
            break;
        // No row expects this content; the case keeps the switch complete.
        case Content::loading:
            break;
        }
    }
}

TEST_F(AiImageBlockViewTest, WithoutAServiceTheBlockIsASpinnerBox100High)
{
    // The factory yields a null service, and the registry is replaced before the block is shown.
    // An idle node with a prompt otherwise opens its input view, so the loading box below comes
    // from the lack of a service alone.
    registry = std::make_shared<AiImageServiceRegistry>([] { return std::shared_ptr<AiImageGenerationService>(); });
    open(Json{{"status", "idle"}, {"prompt", "猫"}});
    showInEditor();
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->content(), Content::loading);
    EXPECT_EQ(view()->heightForWidth(600), AiImageGeneratorBlockView::kLoadingHeight);
    EXPECT_NE(view()->findChild<QWidget*>("aiLoadingBox"), nullptr);
    EXPECT_EQ(view()->inputView(), nullptr);
}

TEST_F(AiImageBlockViewTest, TheBuilderGivesRoomAboveAndBelowAndNamesTheComponentAfterTheNode)
{
    open(Json{{"status", "idle"}, {"prompt", "猫"}});
    showInEditor();
    ASSERT_NE(component(), nullptr);
    // The component carries the node's id as its object name, which ties a widget to its node.
    EXPECT_EQ(component()->objectName(), block()->id());
    EXPECT_EQ(view()->y(), AiBlockComponent::kVerticalSpace);
    // The space counts twice, once above the view, where it is also the view's y, and once below.
    EXPECT_EQ(component()->height(), view()->height() + 2 * AiBlockComponent::kVerticalSpace);
    EXPECT_GE(view()->height(), AiImageInputView::kMinHeight);
    EXPECT_EQ(view()->service(), service);

    // A failure makes the view taller (the error box); the editor follows.
    const int before = component()->height();
    // The message is written to the node and not to the view, so the box appearing shows that the
    // view follows the node's attributes.
    service->setImageNodeError(*block(), QStringLiteral("生成图片时出错: 超时"), *editor);
    // The new height reaches the component through layout events, which must run before the
    // heights are compared.
    settle();
    settle();
    EXPECT_EQ(view()->inputView()->shownError(), "生成图片时出错: 超时");
    // Compared with the height from before, so the test does not depend on how tall the error box
    // is.
    EXPECT_GT(component()->height(), before);
    EXPECT_EQ(component()->height(), view()->height() + 2 * AiBlockComponent::kVerticalSpace);
}

TEST_F(AiImageBlockViewTest, EveryEditSwitchesTheViewAtOnce)
{
    open(Json{{"status", "generating"}, {"id", "r1"}, {"prompt", "猫"}});
    showInEditor();
    ASSERT_EQ(view()->content(), Content::generating);

    // The address points to the loopback server, so the result card has no outside host to ask for
    // its picture.
    service->updateImageNodeAttributes(
        *block(), Json{{"status", "completed"}, {"resultImageUrl", server_.baseUrl().toStdString() + "/p.png"}},
        *editor);
    // There is no settle() between the edit and this check: the view has to switch while the edit
    // is applied, not on a later event.
    EXPECT_EQ(view()->content(), Content::result);
    // Undone, the block is generating again.
    editor->undo();
    // One undo brings back the status and the missing address together, because the update was a
    // single transaction.
    EXPECT_EQ(view()->content(), Content::generating);

    service->setImageNodeError(*block(), QStringLiteral("任务执行出错"), *editor);
    ASSERT_EQ(view()->content(), Content::input);
    EXPECT_EQ(view()->inputView()->shownError(), "任务执行出错");
}

TEST_F(AiImageBlockViewTest, GeneratingTurnsTheBlockToItsGeneratingView)
{
    // Both replies are set before the click, since the click leads to the create request and the
    // generating view then polls without further action.
    server_.replyJson("POST", test::kAiImageViewsCreatePath,
                      ok(Json{{"id", "r7"}, {"image_id", "i"}, {"prompt", "猫"}, {"status", "pending"}}));
    // "processing" decides nothing, so the block stays in its generating view while the polling is
    // checked.
    server_.replyJson("POST", test::kAiImageViewsPollPath,
                      ok(Json{{"status_list", Json::array({Json{{"status", "processing"}}})}}));
    open(Json{{"status", "idle"}, {"prompt", "猫"}, {"engineType", "huoshan"}});
    showInEditor();
    ASSERT_EQ(view()->content(), Content::input);
    QTest::mouseClick(view()->inputView()->generateButton(), Qt::LeftButton);
    // Checked before the test waits for the server, so the view has already turned when the create
    // request's answer is still to be awaited.
    EXPECT_EQ(view()->content(), Content::generating);
    ASSERT_TRUE(server_.waitForRequestsTo(test::kAiImageViewsCreatePath, 1));
    // The id comes from the create reply. A poll needs it, so the checks on polling come after
    // this wait.
    ASSERT_TRUE(test::pumpUntil([&] { return attributeText("id") == "r7"; }));
    EXPECT_EQ(attributeText("status"), "generating");
    settle();
    ASSERT_TRUE(server_.waitForRequestsTo(test::kAiImageViewsPollPath, 1));
    ASSERT_NE(view()->generatingView(), nullptr);
    EXPECT_TRUE(view()->generatingView()->isPolling());
    EXPECT_EQ(view()->generatingView()->shownPrompt(), "猫");
}

TEST_F(AiImageBlockViewTest, ATapBesideTheControlsPutsTheCaretAtTheBlock)
{
    open(Json{{"status", "idle"}, {"prompt", "猫"}});
    showInEditor();
    // The caret starts in the paragraph before the block, so its later place can only come from
    // the tap.
    editor->updateSelectionWithReason(test::caretAt({0}, 1));
    // The card's corner: no control lies there.
    QTest::mouseClick(view()->inputView(), Qt::LeftButton, {}, QPoint(4, 4));
    settle();
    ASSERT_TRUE(editor->selection().has_value());
    // The block is at path {1}, and the caret stands at its start.
    EXPECT_EQ(*editor->selection(), test::caretAt({1}, 0));
}
