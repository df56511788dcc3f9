// The card input form: the main request, the values it hands over, its checks
// and messages, the summary chips and the send and stop button.
#include "agents_market/views/card_input_form.h"

#include "agents_market/views/card_form_test_util.h"
#include "agents_market/views/form_field_controls.h"
#include "kit/buttons/general_button.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/input_decorator.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "support/kit_test_util.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// Drives a card form through key, mouse and input method events and checks what it shows and hands
// over. Each test describes its fields as drafts, and makeForm turns them into a shown form whose
// callbacks write into the fixture: a sent form adds its inputs to submitted, a stop raises stops.
// Forms made in the same test share these two records, so their counts run on from one form to the
// next. Timed changes are stepped with the fake clock, while layout changes need the event loop to
// run before sizes are read.
class CardInputFormTest : public WithFakeClock {
protected:
    // The callbacks hold a pointer to the fixture, so a form must not outlive it; the tests keep
    // the returned pointer in a local. The form is shown here because isVisible() is false for
    // children of a hidden window.
    std::unique_ptr<CardInputForm> makeForm(const std::vector<CardFieldDraft>& drafts)
    {
        auto form = std::make_unique<CardInputForm>(CardInputForm::Params{
            .card = cardWithFields(drafts),
            .isGenerating = false,
            .onSubmit = [this](const CardFormInputs& inputs) { submitted.push_back(inputs); },
            .onStop = [this] { ++stops; }});
        form->resize(900, 600);
        showActive(form.get());
        return form;
    }

    // Types at the cursor, so a second call adds to the text: "x" and then "y" give "xy". Text
    // outside the basic plane goes through commitText instead.
    static void typeMain(CardInputForm& form, const QString& text)
    {
        QWidget* editor = form.mainField()->editorWidget();
        editor->setFocus();
        QTest::keyClicks(editor, text);
    }

    // The mouse event reaches the button even when isSendEnabled() is false, which lets tests
    // press a disabled button. While generating, the same click stops.
    static void clickSend(CardInputForm& form) { QTest::mouseClick(form.sendButton(), Qt::LeftButton); }

    // One entry for each accepted submission, oldest first; a refused one adds nothing.
    std::vector<CardFormInputs> submitted;
    int stops = 0;
};

// One field of each of five kinds. The order counts, since values() and the submitted inputs are
// compared in it. Fields that state no maximum get 100 from the draft.
const std::vector<CardFieldDraft> kTopicCard = {
    {.kind = "input", .key = "topic", .name = "topic", .required = true, .min = 0, .max = 50},
    {.kind = "rich_text", .key = "body", .name = "body"},
    {.kind = "hidden", .key = "lang", .name = "lang"},
    {.kind = "slider", .key = "n", .name = "n", .min = 3, .max = 9},
    {.kind = "single_select", .key = "tone", .name = "tone", .options = {{"正式", "formal"}, {"轻松", "casual"}}},
};

// Untouched fields already have values: the slider starts at its minimum "3", the select at its
// first option's value "formal", and the text and hidden fields are empty. A minimum of 0 doesn't
// make the required topic sendable while it is empty.
TEST_F(CardInputFormTest, TheFirstRequiredInputIsTheMainFieldAndSendHandsOverEveryValueInOrder)
{
    auto form = makeForm(kTopicCard);
    ASSERT_EQ(form->mainFieldKey(), QStringLiteral("topic"));
    EXPECT_EQ(form->values(), (CardFormInputs{{"topic", ""}, {"body", ""}, {"lang", ""}, {"n", "3"}, {"tone", "formal"}}));
    EXPECT_FALSE(form->sendButton()->isSendEnabled());

    typeMain(*form, "x");
    // The empty body and lang get no chip. The select's chip shows the option's key "正式", while
    // the value handed over is "formal".
    EXPECT_EQ(form->chips()->chipTexts(), (QStringList{"topic: x", "n: 3", "tone: 正式"}));
    EXPECT_TRUE(form->sendButton()->isSendEnabled());
    EXPECT_EQ(form->sendButton()->iconKey(), "send");
    clickSend(*form);

    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], (CardFormInputs{{"topic", "x"}, {"body", ""}, {"lang", ""}, {"n", "3"}, {"tone", "formal"}}));
    EXPECT_EQ(form->mainField()->text(), "");
}

// The second card's only field is a rich_text, so that kind can be the main field too.
TEST_F(CardInputFormTest, TheMainFieldHintIsItsDescriptionOrTheDefault)
{
    auto plain = makeForm({{.kind = "input", .key = "q"}});
    EXPECT_EQ(plain->mainField()->decorator()->decoration().hintText, "说说你的灵感");
    auto described = makeForm({{.kind = "rich_text", .key = "q", .description = "写下你的问题"}});
    EXPECT_EQ(described->mainField()->decorator()->decoration().hintText, "写下你的问题");
}

// The message and the counter measure differently. The four emoji are 4 code points, below the
// minimum of 5, so the message appears; they are 8 UTF-16 code units, so the counter reads "8/10"
// and keeps the hint colour. Changing one measure to match the other breaks the emoji case.
TEST_F(CardInputFormTest, TheMainFieldIsCheckedInCodePointsAndCountedInCodeUnits)
{
    const QString emoji = QStringLiteral("😀🎉🚀🌟");
    // The expected colours are needed before a form exists, so an unparented widget is used for
    // the theme lookup.
    const QWidget probe;
    const auto& colors = themeOf(&probe).colors;
    const struct {
        QString text;
        QString message;
        QString counter;
        QColor color;
    } cases[] = {
        {"ab", "主题 最少需要 5 个字", "2/10", colors.yellow},
        {"abcdefghijk", "主题 最多输入 10 个字", "11/10", colors.red},
        {emoji, "主题 最少需要 5 个字", "8/10", colors.hint},
        {"abcdef", "", "6/10", colors.hint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The slider is needed here: a card with a single field has no counter.
        auto form = makeForm({{.kind = "input", .key = "title", .name = "主题", .required = true, .min = 5, .max = 10},
                              {.kind = "slider", .key = "n", .name = "n", .min = 1, .max = 3}});
        commitText(form->mainField()->editorWidget(), c.text);
        // All eleven letters stay in the main field, over its maximum of 10. A further text field
        // stops at its maximum instead.
        EXPECT_EQ(form->mainField()->text(), c.text);
        EXPECT_EQ(form->errorOf("title"), c.message);
        EXPECT_EQ(form->mainErrorText(), c.message);
        EXPECT_EQ(form->counter()->text(), c.counter);
        EXPECT_EQ(form->counterColor(), c.color);
        EXPECT_EQ(form->sendButton()->isSendEnabled(), c.message.isEmpty());
    }
}

// A select is checked against the options' values, not their keys: "b" passes for the option shown
// as "B". Numbers are checked for being readable first and for their range after that.
TEST_F(CardInputFormTest, NumbersAndSelectsGetTheirMessages)
{
    const struct {
        QString key;
        QString value;
        QString message;
    } cases[] = {
        {"count", "abc", "数量 必须是有效数字"},
        {"count", "0", "数量 最小值是 1"},
        {"count", "9", "数量 最大值是 5"},
        {"count", "3", ""},
        {"level", "x", "等级 必须是有效数字"},
        {"level", "20", "等级 最大值是 10"},
        {"style", "other", "风格 选项无效"},
        {"style", "b", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.key + "=" + c.value).toStdString());
        auto form = makeForm({{.kind = "input", .key = "q", .name = "问题"},
                              {.kind = "number", .key = "count", .name = "数量", .min = 1, .max = 5},
                              {.kind = "slider", .key = "level", .name = "等级", .min = 0, .max = 10},
                              {.kind = "single_select", .key = "style", .name = "风格", .options = {{"A", "a"}, {"B", "b"}}}});
        // Setting the value directly allows "9" in a field with a maximum of 5; typing in the
        // number control would be held at the limit.
        form->setFieldValue(c.key, c.value);
        EXPECT_EQ(form->errorOf(c.key), c.message);
        // The message exists while the options are folded, and the field's frame has to show the
        // same one once they open.
        form->setAdvancedOpen(true);
        EXPECT_EQ(form->fieldFrame(c.key)->error(), c.message);
    }
}

// A required select without options can't be filled by the user, so the card can't be sent. An
// optional one doesn't block, and its key is missing from the inputs altogether rather than
// present with an empty value.
TEST_F(CardInputFormTest, ARequiredSelectWithoutOptionsBlocksSendAndAnOptionalOneIsLeftOut)
{
    auto required = makeForm({{.kind = "input", .key = "q", .name = "问题"},
                              {.kind = "single_select", .key = "style", .name = "风格", .required = true}});
    typeMain(*required, "hello");
    EXPECT_EQ(required->errorOf("style"), "风格 是必填项");
    EXPECT_FALSE(required->sendButton()->isSendEnabled());
    clickSend(*required);
    EXPECT_TRUE(submitted.empty());
    EXPECT_EQ(required->errorOf("style"), "风格 是必填项");

    auto optional = makeForm({{.kind = "input", .key = "q", .name = "问题"},
                              {.kind = "single_select", .key = "style", .name = "风格"}});
    typeMain(*optional, "hello");
    ASSERT_TRUE(optional->sendButton()->isSendEnabled());
    clickSend(*optional);
    // The refused form added nothing to the shared list, so the single entry comes from the second
    // form.
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], (CardFormInputs{{"q", "hello"}}));
}

// Neither a slider nor a select can serve as the main field. The form then creates no child
// widgets at all, so sendButton() is null and callers must check showsForm() first.
TEST_F(CardInputFormTest, ACardWithoutTextFieldsShowsNoForm)
{
    auto form = makeForm({{.kind = "slider", .key = "n", .min = 1, .max = 3},
                          {.kind = "single_select", .key = "s", .options = {{"A", "a"}}}});
    EXPECT_FALSE(form->showsForm());
    EXPECT_EQ(form->sendButton(), nullptr);
    EXPECT_TRUE(form->findChildren<FormSendButton*>().isEmpty());
    EXPECT_TRUE(form->findChildren<QWidget*>().isEmpty());
}

// With no further fields the options row, counter and panel are null, not just hidden. The limits
// of 2 to 4 apply to code points: three emoji pass as 3, though they take 6 code units.
TEST_F(CardInputFormTest, ASingleRequiredInputHasNoOptionsRowAndSendFollowsItsLength)
{
    const struct {
        QString text;
        bool enabled;
    } cases[] = {{"", false}, {"a", false}, {"ab", true}, {"abcd", true}, {"abcde", false}, {"😀😀😀", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        auto form = makeForm({{.kind = "input", .key = "q", .name = "问题", .required = true, .min = 2, .max = 4}});
        EXPECT_EQ(form->advancedRow(), nullptr);
        EXPECT_EQ(form->counter(), nullptr);
        EXPECT_EQ(form->advancedPanel(), nullptr);
        if (!c.text.isEmpty())
            commitText(form->mainField()->editorWidget(), c.text);
        EXPECT_EQ(form->sendButton()->isSendEnabled(), c.enabled);
    }
}

// A text of more than 12 code units keeps its first 10 and gets three dots. The limit covers the
// whole chip, label included: "q: 1234567890" has 13 units and becomes "q: 1234567...".
TEST_F(CardInputFormTest, ChipsShowTwelveCodeUnitsWholeAndCutLongerOnes)
{
    EXPECT_EQ(FormSummaryChips::shortened("123456789012"), "123456789012");
    EXPECT_EQ(FormSummaryChips::shortened("1234567890123"), "1234567890...");

    auto form = makeForm({{.kind = "input", .key = "q", .name = "q"}, {.kind = "input", .key = "t", .name = "t"}});
    typeMain(*form, "123456789"); // "q: " + 9 = 12
    EXPECT_EQ(form->chips()->chipTexts(), QStringList{"q: 123456789"});
    typeMain(*form, "0"); // 13
    EXPECT_EQ(form->chips()->chipTexts(), QStringList{"q: 1234567..."});
}

// Sending is checked twice: a weaker check enables the button, and the full one runs on the click.
// A level of 20 over a maximum of 10 passes the first and fails the second, which keeps the text
// and opens the options at the message.
TEST_F(CardInputFormTest, AFailedSubmitOpensTheOptionsAndASuccessfulOneClearsOnlyTheMainField)
{
    auto form = makeForm({{.kind = "input", .key = "q", .name = "问题", .required = true, .min = 1, .max = 20},
                          {.kind = "number", .key = "count", .name = "数量", .min = 1, .max = 5},
                          {.kind = "slider", .key = "level", .name = "等级", .min = 0, .max = 10},
                          {.kind = "single_select", .key = "tone", .name = "语气", .options = {{"正式", "formal"}, {"轻松", "casual"}}}});
    typeMain(*form, "first");
    form->setFieldValue("level", "20");
    ASSERT_TRUE(form->sendButton()->isSendEnabled()); // the weaker check does not read numbers
    ASSERT_FALSE(form->isAdvancedOpen());
    clickSend(*form);
    EXPECT_TRUE(submitted.empty());
    EXPECT_TRUE(form->isAdvancedOpen());
    EXPECT_TRUE(form->advancedPanel()->isVisible());
    EXPECT_EQ(form->fieldFrame("level")->error(), "等级 最大值是 10");
    EXPECT_EQ(form->mainField()->text(), "first");

    auto* tone = qobject_cast<SingleSelectFieldControl*>(form->control("tone"));
    ASSERT_NE(tone, nullptr);
    QTest::mouseClick(tone->cells()[1], Qt::LeftButton);
    auto* count = qobject_cast<NumberFieldControl*>(form->control("count"));
    ASSERT_NE(count, nullptr);
    // The number field starts at its minimum of 1, so one press gives "2".
    QTest::mouseClick(count->plusButton(), Qt::LeftButton);
    auto* level = qobject_cast<SliderFieldControl*>(form->control("level"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->valueText(), "20");
    // The label still shows the rejected 20, but the thumb can't stand past 10. Moving it to 7 is
    // a real change, which QSlider signals, and the new value clears the message.
    level->slider()->setValue(7);
    EXPECT_EQ(form->fieldFrame("level")->error(), "");
    clickSend(*form);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], (CardFormInputs{{"q", "first"}, {"count", "2"}, {"level", "7"}, {"tone", "casual"}}));
    EXPECT_EQ(form->mainField()->text(), "");
    EXPECT_FALSE(form->isAdvancedOpen());
    EXPECT_FALSE(form->advancedPanel()->isVisible());
    EXPECT_EQ(form->valueOf("q"), "");

    // The further fields keep their values after a submission, so the second request needs just
    // new main text.
    typeMain(*form, "second");
    clickSend(*form);
    ASSERT_EQ(submitted.size(), 2u);
    EXPECT_EQ(submitted[1], (CardFormInputs{{"q", "second"}, {"count", "2"}, {"level", "7"}, {"tone", "casual"}}));
}

// The options fold by the close button or by a second press on the toggle, and both must leave
// isAdvancedOpen() false or the panel hidden.
TEST_F(CardInputFormTest, TheToggleAndTheCloseButtonFoldTheOptions)
{
    auto form = makeForm(kTopicCard);
    EXPECT_FALSE(form->advancedPanel()->isVisible());
    QTest::mouseClick(form->advancedToggle(), Qt::LeftButton);
    EXPECT_TRUE(form->isAdvancedOpen());
    EXPECT_TRUE(form->advancedPanel()->isVisible());
    QTest::mouseClick(form->panelCloseButton(), Qt::LeftButton);
    EXPECT_FALSE(form->isAdvancedOpen());
    QTest::mouseClick(form->advancedToggle(), Qt::LeftButton);
    QTest::mouseClick(form->advancedToggle(), Qt::LeftButton);
    EXPECT_FALSE(form->advancedPanel()->isVisible());
}

// One button serves both actions. While generating, a click calls onStop and submits nothing,
// although the main text "x" would be sendable, and the text stays in the field.
TEST_F(CardInputFormTest, WhileGeneratingTheRedStopButtonStops)
{
    auto form = makeForm(kTopicCard);
    typeMain(*form, "x");
    form->setGenerating(true);
    EXPECT_EQ(form->sendButton()->iconKey(), "stop");
    EXPECT_EQ(form->sendButton()->backgroundColor(), themeOf(form.get()).colors.red);
    clickSend(*form);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(submitted.empty());
    EXPECT_EQ(form->mainField()->text(), "x");
    typeMain(*form, "y"); // the fields stay editable
    EXPECT_EQ(form->mainField()->text(), "xy");
    form->setGenerating(false);
    EXPECT_EQ(form->sendButton()->iconKey(), "send");
}

// "a" alone is enough to send this card, so the empty list shows that Return adds a line and
// doesn't submit.
TEST_F(CardInputFormTest, EnterAddsALineToTheMainField)
{
    auto form = makeForm(kTopicCard);
    typeMain(*form, "a");
    QTest::keyClick(form->mainField()->editorWidget(), Qt::Key_Return);
    typeMain(*form, "b");
    EXPECT_EQ(form->mainField()->text(), "a\nb");
    EXPECT_TRUE(submitted.empty());
}

// An empty required main field silences the press: even the other missing field gets no message.
// With an optional main field the same press reports the missing one, but leaves the options
// folded, unlike a submission that fails the full check.
TEST_F(CardInputFormTest, ADisabledPressShowsMessagesUnlessTheRequiredMainFieldIsEmpty)
{
    auto form = makeForm({{.kind = "input", .key = "q", .name = "问题", .required = true, .min = 1, .max = 20},
                          {.kind = "input", .key = "who", .name = "对象", .required = true, .max = 10}});
    clickSend(*form);
    EXPECT_EQ(form->errorOf("q"), "");
    EXPECT_EQ(form->errorOf("who"), "");

    auto optionalMain = makeForm({{.kind = "input", .key = "q", .name = "问题", .max = 20},
                                  {.kind = "rich_text", .key = "who", .name = "对象", .required = true, .max = 10}});
    ASSERT_FALSE(optionalMain->sendButton()->isSendEnabled());
    clickSend(*optionalMain);
    // This message also shows that who is not the main field here, as an empty required main field
    // would have suppressed it.
    EXPECT_EQ(optionalMain->errorOf("who"), "对象 是必填项");
    EXPECT_FALSE(optionalMain->isAdvancedOpen());
    EXPECT_TRUE(submitted.empty());
}

// The field takes ten of the eleven letters. Clearing it brings up the required message at once,
// without a press on send, and hides the clear button, which is visible just while there is text.
TEST_F(CardInputFormTest, ClearingARequiredFurtherFieldShowsItsMessage)
{
    auto form = makeForm({{.kind = "input", .key = "q", .name = "问题", .required = true},
                          {.kind = "input", .key = "who", .name = "对象", .required = true, .max = 10}});
    form->setAdvancedOpen(true);
    auto* who = qobject_cast<TextFieldControl*>(form->control("who"));
    ASSERT_NE(who, nullptr);
    QTest::keyClicks(who->field()->editorWidget(), "abcdefghijk");
    EXPECT_EQ(who->field()->text(), "abcdefghij");
    EXPECT_EQ(form->chips()->chipTexts(), QStringList{"对象: abcdef..."}); // 14 code units: cut
    ASSERT_TRUE(who->clearButton()->isVisible());
    QTest::mouseClick(who->clearButton(), Qt::LeftButton);
    EXPECT_EQ(who->field()->text(), "");
    EXPECT_EQ(form->fieldFrame("who")->error(), "对象 是必填项");
    EXPECT_FALSE(who->clearButton()->isVisible());
}

// The four different kinds of control must all come out at the same cell width, whatever their
// contents ask for.
TEST_F(CardInputFormTest, ManyFurtherFieldsStandInCellsOfFixedWidth)
{
    auto form = makeForm({{.kind = "input", .key = "q"},
                          {.kind = "input", .key = "a"},
                          {.kind = "number", .key = "b", .min = 1, .max = 3},
                          {.kind = "slider", .key = "c", .min = 1, .max = 3},
                          {.kind = "single_select", .key = "d", .options = {{"A", "a"}}}});
    form->setAdvancedOpen(true);
    for (const char* key : {"a", "b", "c", "d"})
        EXPECT_EQ(form->fieldFrame(key)->width(), CardInputForm::kFieldCellWidth) << key;
    EXPECT_LE(form->findChild<QWidget*>("formCard")->width(), CardInputForm::kMaxWidth);
}

} // namespace

// The editor's own font changes with its contents: italic while the hint shows, upright as soon as
// there is text, and italic again when the last character goes.
TEST_F(CardInputFormTest, HintsAreInItalicsAndTypedTextIsUpright)
{
    auto form = makeForm({{.kind = "input", .key = "q", .required = true, .min = 1, .max = 20},
                          {.kind = "input", .key = "extra", .name = "补充", .description = "可选"},
                          {.kind = "number", .key = "count", .name = "数量", .min = 1, .max = 5}});
    QWidget* main = form->mainField()->editorWidget();
    EXPECT_TRUE(main->font().italic());
    typeMain(*form, "x");
    EXPECT_FALSE(main->font().italic());
    QTest::keyClick(main, Qt::Key_Backspace);
    EXPECT_TRUE(main->font().italic());

    auto* extra = form->control("extra")->findChild<InputDecorator*>();
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->decoration().hintItalic);
    EXPECT_TRUE(extra->editor()->font().italic());

    auto* count = qobject_cast<NumberFieldControl*>(form->control("count"));
    ASSERT_NE(count, nullptr);
    auto* number = count->findChild<QLineEdit*>();
    ASSERT_NE(number, nullptr);
    EXPECT_FALSE(number->text().isEmpty()); // the minimum stands in the field
    EXPECT_FALSE(number->font().italic());
    // clear() is a change made by code, so the font must not depend on the user's typing alone.
    number->clear();
    EXPECT_TRUE(number->font().italic());
}

// backgroundColor() is the target and changes at once; shownBackgroundColor() is what is painted
// and follows over 200 ms. The fake clock makes both steps of 100 ms exact, so the halfway colour
// must differ from either end.
TEST_F(CardInputFormTest, TheSendButtonMovesToItsNewLookOver200Ms)
{
    auto form = makeForm(kTopicCard);
    FormSendButton* send = form->sendButton();
    const QColor idle = send->backgroundColor();
    EXPECT_EQ(send->shownBackgroundColor(), idle);
    typeMain(*form, "x");
    const QColor ready = send->backgroundColor();
    ASSERT_NE(ready, idle);
    EXPECT_EQ(send->shownBackgroundColor(), idle);
    advance(100);
    const QColor halfway = send->shownBackgroundColor();
    EXPECT_NE(halfway, idle);
    EXPECT_NE(halfway, ready);
    advance(100);
    EXPECT_EQ(send->shownBackgroundColor(), ready);
}

// The panel is a container around a content widget. When the content needs more room the panel's
// height grows towards it over 300 ms, but opening takes no animation.
TEST_F(CardInputFormTest, TheOptionsPanelFollowsItsContentsHeightOver300Ms)
{
    auto form = makeForm({{.kind = "input", .key = "q", .required = true, .min = 1, .max = 20},
                          {.kind = "input", .key = "extra", .name = "补充", .required = true, .min = 2, .max = 9}});
    QTest::mouseClick(form->advancedToggle(), Qt::LeftButton);
    QApplication::processEvents();
    QWidget* panel = form->advancedPanel();
    auto* content = panel->findChild<QWidget*>(QStringLiteral("advancedPanel"));
    ASSERT_NE(content, nullptr);
    // Despite its name, this holds the height of the opened panel before the message appears.
    const int closedHeight = panel->height();
    EXPECT_EQ(closedHeight, content->height()); // opening shows it at once

    // One letter is below the minimum of 2, which produces the message that makes the content
    // taller.
    form->setFieldValue("extra", "x"); // a message appears under the field
    ASSERT_FALSE(form->fieldFrame("extra")->error().isEmpty());
    QApplication::processEvents();
    // The size hint gives the height the content asks for, which the panel reaches after both
    // steps of 150 ms.
    const int grown = content->sizeHint().height();
    ASSERT_GT(grown, closedHeight);
    advance(150);
    QApplication::processEvents();
    EXPECT_GT(panel->height(), closedHeight);
    EXPECT_LT(panel->height(), grown);
    advance(150);
    QApplication::processEvents();
    EXPECT_EQ(panel->height(), grown);
}
