// The AI image block before a generation: what the input view shows, the
// edits its choices make, the prompt as it is typed, what still reacts while
// a generation starts, and the generate button with an empty prompt.
#include "ai_editing/image/ai_image_input_view.h"

#include "ai_editing/image/ai_image_node.h"
#include "ai_editing/image/ai_image_views_fixture.h"
#include "kit/buttons/general_button.h"
#include "kit/forms/toggle_switch.h"
#include "kit/inputs/app_text_field.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "kit/theme/palettes/ai_block_palette.h"
#include "support/console_capture.h"
#include "support/images.h"
#include "support/typed_keys.h"

#include <QPlainTextEdit>
#include <QTest>


using namespace mofan;

namespace {

// Extends the shared view fixture with lookups into the input view. input() asks for the current
// view on each call and gives null when there is none, which is why the tests assert on it first.
// The other helpers take the view as an argument, so they also work on one that a test has built
// itself.
class AiImageInputViewTest : public test::AiImageViewTest {
protected:
    AiImageInputView* input() const { return view() ? view()->inputView() : nullptr; }
    // The cast gives null for any editor widget that is not a QPlainTextEdit. Callers use the
    // result unchecked, so the prompt field must keep that widget type.
    QPlainTextEdit* field(AiImageInputView* shown) const
    {
        return qobject_cast<QPlainTextEdit*>(shown->promptField()->editorWidget());
    }
    // Gives null for an id that no card carries, and callers dereference the result directly. The
    // ids passed in must therefore come from the sizes of the engine shown.
    AiImageSizeCard* card(AiImageInputView* shown, const QString& id) const
    {
        for (AiImageSizeCard* card : shown->sizeCards())
            if (card->option().id == id)
                return card;
        return nullptr;
    }
    // Keeps the order of the cards, so comparing the list checks their arrangement as well as
    // their texts.
    QStringList sizeTexts(AiImageInputView* shown) const
    {
        QStringList texts;
        for (const AiImageSizeCard* card : shown->sizeCards())
            texts << card->sizeText();
        return texts;
    }
};

// What a new block is made with.
const Json kAiImageNewBlock{{"title", "AI生图"},         {"prompt", "一只猫"}, {"engineType", "stepfun"},
                            {"resolution", "square_512"}, {"useSuperResolution", false}, {"status", "idle"}};

} // namespace

TEST_F(AiImageInputViewTest, ANewBlockShowsThePromptTheEngineItsSizesAndTheCost)
{
    open(kAiImageNewBlock);
    showInEditor();
    AiImageInputView* shown = input();
    ASSERT_NE(shown, nullptr);
    EXPECT_GE(shown->height(), AiImageInputView::kMinHeight);
    EXPECT_EQ(shown->header()->title(), "生成AI图片");
    ASSERT_NE(shown->header()->closeButton(), nullptr);
    EXPECT_EQ(shown->header()->closeButton()->tooltip()->message(), "关闭");
    EXPECT_EQ(shown->promptText(), "一只猫");
    EXPECT_EQ(field(shown)->toPlainText(), "一只猫");
    auto* star = shown->findChild<GeneralText*>("aiImagePromptStar");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->text(), " *");
    EXPECT_EQ(star->textColor(), AiBlockPalette::of(shown).error);

    // One engine, chosen: white on its gradient.
    ASSERT_EQ(shown->engineChips().size(), 1u);
    AiImageEngineChip* chip = shown->engineChips().front();
    // The node stores stepfun, yet the only chip stands for huoshan and is shown as chosen. That
    // is the view's reading alone: the last checks of this test find stepfun still in the node.
    EXPECT_EQ(chip->engine(), AIImageEngineType::huoshan);
    EXPECT_TRUE(chip->isChosen());
    const QImage chipImage = chip->grab().toImage();
    // Samples a point near the left edge at half height, where the gradient still has its starting
    // colour. The white of the label is looked for anywhere in the picture.
    EXPECT_TRUE(test::sameColor(chipImage.pixelColor(6, chipImage.height() / 2), QColor(0xFF, 0x95, 0x00), 16));
    EXPECT_TRUE(test::imageHasColor(chipImage, Qt::white, 4));

    // Its seven sizes, 110 wide; the stored square_512 opens as its 1:1 size,
    // and super resolution stays off as the node says.
    QStringList ids;
    for (const AiImageSizeCard* card : shown->sizeCards()) {
        ids << card->option().id;
        EXPECT_EQ(card->width(), AiImageSizeCard::kWidth);
        // Comparing two booleans checks both directions: volc_1_1 has the mark, and no other card
        // may have it. The next line does the same for the choice.
        EXPECT_EQ(card->option().recommended, card->option().id == "volc_1_1");
        EXPECT_EQ(card->isChosen(), card->option().id == "volc_1_1");
    }
    EXPECT_EQ(ids, QStringList({"volc_1_1", "volc_4_3", "volc_3_4", "volc_3_2", "volc_2_3", "volc_16_9", "volc_9_16"}));
    // The longer side is 512 and the shorter follows from the ratio, rounded down: 3:2 gives 512 ×
    // 2 / 3 = 341.33, shown as 341, and 16:9 gives 512 × 9 / 16 = 288.
    EXPECT_EQ(sizeTexts(shown),
              QStringList({"512×512", "512×384", "384×512", "512×341", "341×512", "512×288", "288×512"}));
    EXPECT_EQ(card(shown, "volc_1_1")->label(), "标准");
    EXPECT_EQ(card(shown, "volc_1_1")->ratioText(), "比例 1:1");
    EXPECT_EQ(card(shown, "volc_3_2")->ratioText(), "比例 3:2");
    // isVisibleTo asks whether the row would show if the view did, so the answer does not depend
    // on the state of the window around it.
    ASSERT_TRUE(shown->superResolutionRow()->isVisibleTo(shown));
    EXPECT_FALSE(shown->superResolutionRow()->isOn());
    EXPECT_EQ(AiImageSuperResolutionRow::kTitle, "超分辨率");
    EXPECT_EQ(AiImageSuperResolutionRow::kHint, "生成图片的宽高均乘以2");

    EXPECT_EQ(shown->shownError(), "");
    EXPECT_EQ(shown->costText(), "消耗 25 积分");
    EXPECT_EQ(shown->costTooltip(), "图片成功生成后消耗 25 积分，积分不足时无法生成图片\n（生成的图片会同步到我的云空间）");
    EXPECT_EQ(shown->cancelButton()->params().text, "取消");
    EXPECT_EQ(shown->generateButton()->text(), "生成图片");
    EXPECT_TRUE(shown->generateButton()->isEnabled());
    // Opening wrote nothing.
    EXPECT_EQ(transactions, 0);
    EXPECT_EQ(attributeText("engineType"), "stepfun");
}

TEST_F(AiImageInputViewTest, WithSuperResolutionTheSizesReadDoubled)
{
    // With only a prompt stored, the view takes super resolution as on. readImageRequestFromNode
    // reads the same missing attribute as false, so the two defaults have to be kept apart.
    open(Json{{"prompt", "猫"}});
    showInEditor();
    AiImageInputView* shown = input();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->superResolutionRow()->isOn());
    // Both sides are twice the plain size, so 341 becomes 682. Rounding 1024 × 2 / 3 to the
    // nearest number would give 683 instead.
    EXPECT_EQ(sizeTexts(shown), QStringList({"1024×1024", "1024×768", "768×1024", "1024×682", "682×1024",
                                             "1024×576", "576×1024"}));
}

TEST_F(AiImageInputViewTest, EachChoiceIsOneUndoableEditOfTheNode)
{
    open(kAiImageNewBlock);
    showInEditor();
    AiImageInputView* shown = input();
    ASSERT_NE(shown, nullptr);
    // Has to exist before the first click, since the messages checked below are logged while the
    // clicks are handled.
    test::ConsoleCapture console;

    QTest::mouseClick(card(shown, "volc_16_9"), Qt::LeftButton);
    EXPECT_EQ(transactions, 1);
    EXPECT_EQ(attributeText("resolution"), "volc_16_9");
    EXPECT_TRUE(console.texts().contains("更新节点属性: resolution = volc_16_9"));
    EXPECT_TRUE(card(shown, "volc_16_9")->isChosen());
    EXPECT_FALSE(card(shown, "volc_1_1")->isChosen());

    // A tap on the row flips super resolution; the sizes follow.
    QTest::mouseClick(shown->superResolutionRow(), Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(transactions, 2);
    EXPECT_EQ(block()->attribute("useSuperResolution"), true);
    EXPECT_TRUE(console.texts().contains("更新节点属性: useSuperResolution = true"));
    // The chosen size id stays volc_16_9; only the text changes, from 512×288 to twice that.
    EXPECT_EQ(card(shown, "volc_16_9")->sizeText(), "1024×576");
    // The switch sets it.
    QTest::mouseClick(shown->superResolutionRow()->toggle(), Qt::LeftButton);
    // Exactly one more transaction. If a click on the switch also counted as a tap on the row
    // around it, the value would flip twice and end up true again.
    EXPECT_EQ(transactions, 3);
    EXPECT_EQ(block()->attribute("useSuperResolution"), false);
    EXPECT_FALSE(shown->superResolutionRow()->isOn());
    EXPECT_TRUE(console.texts().contains("更新节点属性: useSuperResolution = false"));

    // Picking the engine again: its default size, super resolution left off
    // because it was turned off.
    QTest::mouseClick(shown->engineChips().front(), Qt::LeftButton);
    EXPECT_EQ(transactions, 4);
    EXPECT_EQ(attributeText("engineType"), "huoshan");
    EXPECT_EQ(attributeText("resolution"), "volc_1_1");
    EXPECT_EQ(block()->attribute("useSuperResolution"), false);

    // Each one undoes on its own.
    ASSERT_TRUE(editor->undo());
    EXPECT_EQ(attributeText("engineType"), "stepfun");
    EXPECT_EQ(attributeText("resolution"), "volc_16_9");
    ASSERT_TRUE(editor->undo());
    EXPECT_EQ(block()->attribute("useSuperResolution"), true);
}

TEST_F(AiImageInputViewTest, TypedPromptGoesIntoTheNodeOutsideTheUndoHistory)
{
    open(kAiImageNewBlock);
    showInEditor();
    AiImageInputView* shown = input();
    ASSERT_NE(shown, nullptr);
    QPlainTextEdit* edit = field(shown);
    edit->setFocus();
    // Puts the cursor behind the stored 一只猫, so that the typed characters are appended and the
    // expected text does not depend on where the cursor was.
    edit->moveCursor(QTextCursor::End);
    test::typeKeysInto(edit, QStringLiteral("在草地上"));
    EXPECT_EQ(attributeText("prompt"), "一只猫在草地上");
    // Saved with the document (each keystroke is an edit) but not undoable,
    // and the keys never reach the editor's own text.
    EXPECT_EQ(transactions, 4);
    EXPECT_FALSE(editor->canUndo());
    // The paragraphs at paths 0 and 2 lie on either side of the block. Unchanged texts show that
    // no key was also handled as document input.
    EXPECT_EQ(editor->getNodeAtPath({0})->delta()->toPlainText(), "a");
    EXPECT_EQ(editor->getNodeAtPath({2})->delta()->toPlainText(), "b");
}

TEST_F(AiImageInputViewTest, FocusClearsTheDocumentSelectionAndEscapeLeavesTheField)
{
    open(kAiImageNewBlock);
    showInEditor();
    AiImageInputView* shown = input();
    ASSERT_NE(shown, nullptr);
    // Selects the single character of the first paragraph, so there is a real selection for the
    // field's focus to clear.
    editor->updateSelectionWithReason(Selection::single({0}, 0, 1));
    field(shown)->setFocus();
    settle();
    EXPECT_FALSE(editor->selection().has_value());
    EXPECT_TRUE(field(shown)->hasFocus());
    QTest::keyClick(field(shown), Qt::Key_Escape);
    EXPECT_FALSE(field(shown)->hasFocus());
    // Escape only gives up the focus; the prompt keeps its text.
    EXPECT_EQ(field(shown)->toPlainText(), "一只猫");
}

TEST_F(AiImageInputViewTest, APromptOfSpacesShowsTheErrorBoxAndSendsNothing)
{
    open(kAiImageNewBlock);
    showInEditor();
    AiImageInputView* shown = input();
    ASSERT_NE(shown, nullptr);
    field(shown)->setPlainText(QStringLiteral("   "));
    QTest::mouseClick(shown->generateButton(), Qt::LeftButton);
    settle();
    // The failed attempt must leave the same view object in place, since its error box is read
    // next through the old pointer.
    ASSERT_EQ(input(), shown);
    EXPECT_EQ(shown->shownError(), "请输入有效提示词");
    // The failure is also written to the node, although the request count below shows that the
    // server was never asked.
    EXPECT_EQ(attributeText("status"), "error");
    EXPECT_FALSE(shown->isGenerating());
    EXPECT_EQ(server_.requestCount(test::kAiImageViewsCreatePath), 0u);
}

TEST_F(AiImageInputViewTest, WhileAGenerationStartsOnlySizesSuperResolutionAndCloseReact)
{
    // The handler holds its reply until gate->open(), which keeps the generation in flight during
    // the checks. The capture copies the fixture's member into the lambda, so the handler does not
    // reach through the fixture for it.
    server_.handle("POST", test::kAiImageViewsCreatePath, [gate = gate](const test::RecordedRequest&) {
        gate->wait();
        return test::Reply::json(ok(Json{{"id", "r1"}, {"image_id", "i"}, {"prompt", "p"}, {"status", "pending"}}));
    });
    open(kAiImageNewBlock);
    // The view alone: the block does not turn into its generating view.
    auto* shown = new AiImageInputView(*block(), {.editor = editor, .service = service}, host.get());
    shown->resize(700, shown->heightForWidth(700));
    test::showActive(host.get());
    QTest::mouseClick(shown->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(shown->isGenerating());
    // Waits until the request has arrived, so everything below happens while the server is holding
    // it.
    ASSERT_TRUE(server_.waitForRequestsTo(test::kAiImageViewsCreatePath, 1));
    EXPECT_EQ(attributeText("status"), "generating");
    // Taken after the start has made its own edits, so that only what the following clicks write
    // is counted.
    const int before = transactions;

    EXPECT_FALSE(shown->promptField()->isEnabled());
    EXPECT_FALSE(shown->cancelButton()->isEnabled());
    EXPECT_FALSE(shown->generateButton()->isEnabled());
    EXPECT_TRUE(shown->generateButton()->isDimmed());
    QTest::mouseClick(shown->engineChips().front(), Qt::LeftButton);
    QTest::mouseClick(shown->generateButton(), Qt::LeftButton);
    QTest::mouseClick(shown->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(transactions, before);
    // The block was opened with stepfun and the three clicks wrote nothing, so it was starting the
    // generation that stored the engine shown.
    EXPECT_EQ(attributeText("engineType"), "huoshan");

    QTest::mouseClick(card(shown, "volc_4_3"), Qt::LeftButton);
    EXPECT_EQ(attributeText("resolution"), "volc_4_3");
    QTest::mouseClick(shown->superResolutionRow(), Qt::LeftButton, {}, QPoint(30, 20));
    EXPECT_EQ(block()->attribute("useSuperResolution"), true);
    // One transaction each for the size and for super resolution; the start of a generation does
    // not lock them.
    EXPECT_EQ(transactions, before + 2);

    QTest::mouseClick(shown->header()->closeButton()->button(), Qt::LeftButton);
    // Closing removes the block even with a request under way. From here on block() is null and
    // only the view may be used.
    EXPECT_EQ(block(), nullptr);
    EXPECT_EQ(test::blocksOf(*editor),
              test::paragraphBlockJson(test::insertJson("a")) + "," + test::paragraphBlockJson(test::insertJson("b")));

    // The task's answer finds no block; the view is usable again.
    gate->open();
    // Runs the event loop until the released reply has been handled; without the gate opened
    // first, this would wait in vain.
    ASSERT_TRUE(test::pumpUntil([&] { return !shown->isGenerating(); }));
    EXPECT_TRUE(shown->promptField()->isEnabled());
}
