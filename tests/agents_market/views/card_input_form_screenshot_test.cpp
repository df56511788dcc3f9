// Renders the card input form, light and dark, to PNG files for a person to
// look at (MOFAN_SCREENSHOT_DIR, default "screenshots"): folded, and open with
// five further fields in cells showing their messages.
#include "agents_market/views/card_input_form.h"

#include "agents_market/views/card_form_test_util.h"
#include "kit/inputs/app_text_field.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"
#include "support/screenshots.h"

#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// Renders one card form with six fields in a themed frame and saves two pictures for each
// brightness. The same form is grabbed folded, then filled, pressed, opened and grabbed again, so
// the steps build on each other and their order matters. The pictures are compared with nothing;
// the checks cover the saving, the open panel and two messages.
class CardInputFormScreenshots : public WithFakeClock, public testing::WithParamInterface<Brightness> {};

TEST_P(CardInputFormScreenshots, FoldedAndOpen)
{
    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    frame.resize(900, 760);
    auto* column = new QVBoxLayout(&frame);
    column->setContentsMargins(0, 24, 0, 24);
    auto* form = new CardInputForm(
        {.card = cardWithFields(
             {{.kind = "input", .key = "topic", .name = "主题", .required = true, .min = 2, .max = 50},
              {.kind = "input", .key = "audience", .name = "目标读者", .required = true, .max = 20,
               .description = "写给谁看"},
              {.kind = "rich_text", .key = "outline", .name = "大纲", .min = 0, .max = 200, .maxLens = 3},
              {.kind = "slider", .key = "paragraphs", .name = "段落数", .min = 3, .max = 9},
              {.kind = "number", .key = "words", .name = "字数", .min = 100, .max = 3000},
              {.kind = "single_select", .key = "tone", .name = "语气",
               .options = {{"正式", "formal"}, {"轻松", "casual"}, {"幽默", "funny"}}}}),
         .onSubmit = [](const CardFormInputs&) {}});
    column->addWidget(form);
    showActive(&frame);
    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    // QImage::save returns false when the file can't be written, so an unusable folder fails the
    // test. The mode in the name keeps the two brightnesses from overwriting each other.
    EXPECT_TRUE(frame.grab().toImage().save(QDir(screenshotDir()).filePath("card-input-form-folded-" + mode + ".png")));

    commitText(form->mainField()->editorWidget(), QStringLiteral("春天的第一场雨"));
    // 12 lies above the maximum of 9, which adds a range message to the required one.
    form->setFieldValue("paragraphs", "12");
    // The empty required audience keeps sending disabled, and such a press leaves the options
    // folded. The toggle below therefore opens them instead of folding them.
    QTest::mouseClick(form->sendButton(), Qt::LeftButton); // the missing fields show their messages
    QTest::mouseClick(form->advancedToggle(), Qt::LeftButton);
    ASSERT_TRUE(form->isAdvancedOpen());
    // Lets pending layout work run before the second grab.
    QApplication::processEvents();
    EXPECT_EQ(form->errorOf("audience"), "目标读者 是必填项");
    EXPECT_EQ(form->errorOf("paragraphs"), "段落数 最大值是 9");
    EXPECT_TRUE(frame.grab().toImage().save(QDir(screenshotDir()).filePath("card-input-form-open-" + mode + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Themes, CardInputFormScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
