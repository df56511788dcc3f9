// The AI assistant block after its run: cost, failure, reasoning, the answer
// area, which actions are offered and what they do.
#include "ai_editing/assistant/ai_result_view.h"

#include "ai_editing/assistant/ai_answer_text.h"
#include "ai_editing/assistant/ai_view_parts.h"
#include "ai_editing/assistant/ai_views_fixture.h"
#include "kit/buttons/general_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/icon_text_button.h"
#include "kit/text/general_text.h"
#include "kit/text/selectable_text.h"
#include "support/kit_test_util.h"

#include <QTest>

using namespace mofan;

namespace {

// Builds the view of an assistant block from JSON attributes and checks what it displays, which
// buttons it offers and what clicking them does. show() opens a block, replaces the previous view
// with a new one whose callbacks record into the fixture, and settles the layout before anything
// is looked up. In the menu tests menuEntries() has to come before choose(), because the first
// opens the panel in which the second clicks. The last test stands apart and calls
// buildAiAnswerText directly.
const std::string kResultThinking = R"(<details><summary>Thinking...</summary>想过了</details>)";

// The editor, block(), host, service, clock and settle() used below are inherited; this class adds
// the view and the records of its callbacks.
class AiResultViewTest : public test::AiBlockViewTest {
protected:
    // The attributes are JSON members without the surrounding braces. Each call destroys the
    // previous view, so widget pointers taken from it must not be used afterwards.
    AiResultView* show(const std::string& attributes, const std::string& scenario = "selectedText")
    {
        open(attributes, scenario);
        // Deleting null does nothing, so the first call needs no check. Later, deleting the old
        // view also removes it from its parent's children, so the host will not delete it a second
        // time.
        delete view;
        // The callbacks come in the order retry, copy, discard. They just record the call and
        // leave the block as it is.
        view = new AiResultView(block(),
                                {editor, service, [this] { ++retries; },
                                 [this](const QString& text) { copied << text; }, [this] { ++discards; }},
                                host.get());
        view->resize(600, 420);
        view->show(); // a later view in an already shown host
        test::showActive(host.get());
        settle();
        return view;
    }
    // Gives an empty string for a text that is missing, hidden or really empty, so a test can
    // expect "" without knowing which. isVisibleTo(view) looks at visibility relative to the view
    // and does not depend on the host window being shown.
    QString textOf(const char* name) const
    {
        auto* text = view->findChild<GeneralText*>(QString::fromUtf8(name));
        return text && text->isVisibleTo(view) ? text->text() : QString();
    }
    // Unlike textOf(), this also collects hidden texts, so a check that something is not contained
    // here means no such text exists in the view at all.
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const GeneralText* text : view->findChildren<GeneralText*>())
            texts << text->text();
        for (const QLabel* label : view->findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }
    // Clicks the button first and leaves the menu open for choose(). The entries are object names,
    // and the list is empty if no panel opened.
    QStringList menuEntries(const QString& button)
    {
        QTest::mouseClick(view->button(button), Qt::LeftButton);
        settle();
        QStringList entries;
        if (QWidget* panel = view->openApplyMenuPanel())
            for (const IconTextButton* entry : panel->findChildren<IconTextButton*>())
                entries << entry->objectName();
        return entries;
    }
    // Expects the panel to be open already. A failed ASSERT here returns from this helper but not
    // from the calling test, which therefore has to check the effect of the choice itself.
    void choose(const QString& entry)
    {
        QWidget* panel = view->openApplyMenuPanel();
        ASSERT_NE(panel, nullptr);
        auto* row = panel->findChild<IconTextButton*>(entry);
        ASSERT_NE(row, nullptr);
        clock->advance(400); // the panel has come in
        settle();
        // A row without a size has no centre to click, so a layout that has not settled is
        // reported here instead of as a lost click.
        ASSERT_FALSE(row->size().isEmpty()) << row->size().width() << "x" << row->size().height();
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
    }

    AiResultView* view = nullptr;
    int retries = 0;
    int discards = 0;
    QStringList copied;
};

// Has no trailing comma, so what is appended to it must start with one.
const std::string kAiResultDone = R"("isProcessing":false,"isCompleted":true,"hasError":false)";

} // namespace

TEST_F(AiResultViewTest, TheCostShowsCharactersAndRoundedPoints)
{
    struct Case {
        std::string attributes;
        QString chars;
        QString points;
    };
    // Points are rounded to a whole number: 2.5 gives 3 and 2.4 gives 2, and a missing deduction
    // counts as 0. The character count decides whether the cost appears: when it is 0 or absent,
    // the points are not shown either, even with a deduction of 2.5.
    const std::vector<Case> cases = {
        {R"("validGenerateChars":12,"finalDeductionPower":2.5)", "12字", "3积分"},
        {R"("validGenerateChars":12,"finalDeductionPower":2.4)", "12字", "2积分"},
        {R"("validGenerateChars":7)", "7字", "0积分"},
        {R"("validGenerateChars":0,"finalDeductionPower":2.5)", "", ""},
        {R"("finalDeductionPower":2.5)", "", ""},
    };
    for (const Case& c : cases) {
        show(kAiResultDone + R"(,"resultText":"答",)" + c.attributes);
        EXPECT_EQ(textOf("aiResultChars"), c.chars) << c.attributes;
        EXPECT_EQ(textOf("aiResultPoints"), c.points) << c.attributes;
        // The tooltip is looked up only where a count is expected, since the label need not exist
        // in the other cases and findChild would then return null.
        if (!c.chars.isEmpty()) {
            EXPECT_EQ(view->findChild<GeneralText*>("aiResultChars")->toolTip(), AiResultView::kCharRules);
        }
    }
}

TEST_F(AiResultViewTest, TheHeadersTextsSitOnTheMiddleOfTheirIcons)
{
    show(kAiResultDone + R"(,"operationType":"summarize","resultText":"答","validGenerateChars":12,"finalDeductionPower":2.5)");
    auto* header = view->findChild<QWidget*>("aiResultHeader");
    ASSERT_NE(header, nullptr);
    // The info icon, then the points icon.
    const QList<SvgIcon*> icons = header->findChildren<SvgIcon*>(Qt::FindDirectChildrenOnly);
    // Only direct children were collected, so icons nested inside other header widgets do not
    // count. The size is asserted before indexing, and the order of the list pairs icon 0 with the
    // characters and icon 1 with the points.
    ASSERT_EQ(icons.size(), 2);
    test::expectCentredOn(view->findChild<GeneralText*>("aiResultChars"), icons[0]);
    test::expectCentredOn(view->findChild<GeneralText*>("aiResultPoints"), icons[1]);
    test::expectCentredOn(view->findChild<GeneralText*>("aiResultTitle"), view->findChild<AiOperationBadge*>());

    // This show() destroys the view that header and icons belong to, which is why the header is
    // looked up again below.
    show(R"("isProcessing":true,"operationType":"summarize","resultText":"答")");
    GeneralText* processing = nullptr;
    // The label is found by its text rather than by an object name.
    for (GeneralText* text : view->findChildren<GeneralText*>())
        if (text->text() == AiResultView::kProcessingText)
            processing = text;
    test::expectCentredOn(processing, view->findChild<QWidget*>("aiResultHeader")->findChild<LoadingSpinner*>());
}

TEST_F(AiResultViewTest, AFailedRunSaysWhatWentWrong)
{
    // A failed run is also marked completed; hasError is what brings up the heading, the stored
    // message and the advice.
    show(R"("isProcessing":false,"isCompleted":true,"hasError":true,"errorMessage":"网络超时","resultText":"")");
    const QStringList texts = shownTexts();
    EXPECT_TRUE(texts.contains("抱歉，遇到了点问题"));
    EXPECT_TRUE(texts.contains("网络超时"));
    EXPECT_TRUE(texts.contains("您可以尝试重试或调整提示内容"));

    // An old message is not shown once the run went well.
    show(kAiResultDone + R"(,"errorMessage":"网络超时","resultText":"答")");
    EXPECT_FALSE(shownTexts().contains("网络超时"));
    // The failure area must not be built at all, so a hidden one would fail here too.
    EXPECT_EQ(view->findChild<QWidget*>("aiResultFailure"), nullptr);
}

TEST_F(AiResultViewTest, ReasoningIsShownApartAndAStoredOneWins)
{
    // The reasoning sits in the middle of the answer: taking it out joins 前 and 后 into 前后, and the
    // summary line "Thinking..." is left out of the reasoning.
    show(kAiResultDone + R"(,"resultText":"前)" + kResultThinking + R"(后")");
    EXPECT_EQ(view->thinking(), "想过了");
    EXPECT_EQ(view->answer(), "前后");
    EXPECT_TRUE(shownTexts().contains("推理思考:"));

    // This answer contains no reasoning markup, so the text can only come from thinkingText.
    show(kAiResultDone + R"(,"thinkingText":"存的","resultText":"只有答案")");
    EXPECT_EQ(view->thinking(), "存的");
    EXPECT_EQ(view->answer(), "只有答案");

    show(kAiResultDone + R"(,"resultText":"只有答案")");
    EXPECT_FALSE(shownTexts().contains("推理思考:"));
}

TEST_F(AiResultViewTest, TheActionsOfferedFollowTheRunAndTheScenario)
{
    struct Case {
        std::string attributes;
        std::string scenario;
        QStringList buttons;
    };
    // Replacing is offered for selectedText alone. An answer of two spaces counts as empty, which
    // leaves retry and discard. While the run is still going, copy and discard remain, though some
    // text has already arrived.
    const std::vector<Case> cases = {
        {kAiResultDone + R"(,"resultText":"答")", "selectedText", {"重试", "追加", "替换", "复制", "丢弃"}},
        {kAiResultDone + R"(,"resultText":"答")", "documentWithoutSelection", {"重试", "追加", "复制", "丢弃"}},
        {kAiResultDone + R"(,"resultText":"答")", "emptyDocument", {"重试", "追加", "复制", "丢弃"}},
        {kAiResultDone + R"(,"resultText":"  ")", "selectedText", {"重试", "丢弃"}},
        {R"("isProcessing":true,"resultText":"答")", "selectedText", {"复制", "丢弃"}},
    };
    for (const Case& c : cases) {
        show(c.attributes, c.scenario);
        EXPECT_EQ(view->buttonLabels(), c.buttons) << c.attributes << " " << c.scenario;
    }
    // Uses the default scenario selectedText, without which there would be no 替换 button to ask for
    // its tooltip.
    show(kAiResultDone + R"(,"resultText":"答")");
    EXPECT_EQ(view->button("追加")->toolTip(), "追加到当前位置");
    EXPECT_EQ(view->button("替换")->toolTip(), "替换选中节点");
    EXPECT_EQ(view->button("复制")->toolTip(), "复制内容");
}

TEST_F(AiResultViewTest, RetryCopyAndDiscardGoToTheBlock)
{
    // One view can take all three clicks because the callbacks merely record them. The copied text
    // is the answer without its reasoning.
    show(kAiResultDone + R"(,"resultText":"前)" + kResultThinking + R"(后")");
    QTest::mouseClick(view->button("重试"), Qt::LeftButton);
    QTest::mouseClick(view->button("复制"), Qt::LeftButton);
    QTest::mouseClick(view->button("丢弃"), Qt::LeftButton);
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(copied, QStringList{"前后"});
    EXPECT_EQ(discards, 1);
}

TEST_F(AiResultViewTest, TheDropDownOffersReasoningOnlyWhenThereIsSome)
{
    // Without reasoning there is no arrow, yet a click still opens a menu, with a single entry.
    show(kAiResultDone + R"(,"resultText":"答案")");
    EXPECT_FALSE(view->hasDropDownArrow());
    EXPECT_EQ(menuEntries("追加"), QStringList{"仅内容"});

    show(kAiResultDone + R"(,"resultText":")" + kResultThinking + R"(答案")");
    EXPECT_TRUE(view->hasDropDownArrow());
    EXPECT_EQ(menuEntries("追加"), (QStringList{"仅内容", "包含推理"}));
}

TEST_F(AiResultViewTest, ChoosingAnEntryAppliesTheAnswerOrTheReasoningWithIt)
{
    struct Case {
        const char* entry;
        std::string blocks;
    };
    // Reasoning and answer become separate paragraphs, the reasoning first.
    const std::vector<Case> cases = {
        {"仅内容", test::paragraphJson("答案")},
        {"包含推理", test::paragraphJson("想过了") + "," + test::paragraphJson("答案")},
    };
    for (const Case& c : cases) {
        show(kAiResultDone + R"(,"resultText":")" + kResultThinking + R"(答案")", "documentWithoutSelection");
        // Called mainly to open the panel that choose() needs.
        ASSERT_FALSE(menuEntries("追加").isEmpty());
        choose(QString::fromUtf8(c.entry));
        // The choice takes effect while events are processed, so the test waits until the
        // assistant block has given way to another type.
        ASSERT_TRUE(test::pumpUntil([&] { return block().type() != QStringLiteral("ai_assistant"); })) << c.entry;
        // Hello world is the paragraph already in the document; the applied blocks must follow it,
        // with nothing of the assistant block left.
        EXPECT_EQ(test::blocksOf(*editor), test::paragraphJson("Hello world") + "," + c.blocks) << c.entry;
        // Null also makes the delete in the next show() do nothing.
        view = nullptr; // its block is gone; the host still owns it
    }
}

TEST(AiAnswerText, ShowsTheTrimmedAnswerASpinnerOrNothing)
{
    // Declared before the unique_ptrs so that it is destroyed after them. The other way round, the
    // parent would delete its children first and the pointers would delete them again.
    QWidget parent;
    std::unique_ptr<QWidget> answer(buildAiAnswerText(QStringLiteral("  \n答案\n "), false, &parent));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->findChild<GeneralText*>()->text(), "生成内容");
    auto* text = answer->findChild<SelectableText*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fullText(), "答案");
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse);

    // A blank answer with the flag set gives a spinner; with the flag off, as in the last line of
    // this test, nothing is built.
    std::unique_ptr<QWidget> waiting(buildAiAnswerText(QStringLiteral(" "), true, &parent));
    ASSERT_NE(waiting, nullptr);
    auto* spinner = waiting->findChild<LoadingSpinner*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->size(), QSize(24, 24));

    EXPECT_EQ(buildAiAnswerText(QStringLiteral(" "), false, &parent), nullptr);
}
