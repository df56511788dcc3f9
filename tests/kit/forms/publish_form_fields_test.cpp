// The publish-form rows: they show what the caller gives and send every
// change out through its callbacks; the declaration dropdown offers only
// labelled entries, lets the wheel scroll the form past it and takes the
// theme's colours, its popup too.
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/widget_images.h"

#include "kit/forms/cover_type_radio_group.h"
#include "kit/forms/dashed_line.h"
#include "kit/forms/form_row_separator.h"
#include "kit/forms/publish_checkbox_group_field.h"
#include "kit/forms/publish_declaration_field.h"
#include "kit/forms/tappable_choice.h"
#include "kit/i18n/localization.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/themed_frame.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <cstdlib>

namespace mofan {
namespace {

// Checks the rows of the publish form: checkboxes, the declaration dropdown, the cover type
// radios, the dashed line and the row separator. The input rows share one contract: a click or
// choice goes out through a callback, and the display changes when the caller passes the new value
// back in. The tests therefore look at the widget between the callback and the setter as well as
// after it. The dropdown tests also vary the order in which texts and values arrive, turn the
// wheel over it, and read rendered pixels to compare its colours with the theme. Two small
// helpers, colourDistance and inkIn, make that pixel comparison tolerant of smoothed text.
TEST(ControlsPublishForm, CheckboxGroupShowsTheSettingsTextWithoutALabel)
{
    // The expected default label is Chinese, so the locale is chosen before the field is built.
    Localization::instance().setLocale(AppLocale::zhCN());
    PublishCheckboxGroupField plain({{"原创", false, {}}});
    EXPECT_EQ(plain.label()->text(), "发布设置");
    EXPECT_EQ(plain.size(), QSize(360, 72));
    // A label from the caller replaces the settings text, even when there are no options to list.
    PublishCheckboxGroupField named({}, QString("声明"));
    EXPECT_EQ(named.label()->text(), "声明");
}

TEST(ControlsPublishForm, CheckboxClicksAskForTheOppositeAndShowOnlyWhatTheCallerSets)
{
    // Pairs of option index and requested state, so one list shows which box asked, for what, and
    // in what order.
    QList<std::pair<int, bool>> asked;
    QList<PublishCheckboxOption> options = {
        {"原创", true, [&](bool v) { asked << std::pair {0, v}; }},
        {"允许转载", false, [&](bool v) { asked << std::pair {1, v}; }},
    };
    PublishCheckboxGroupField field(options);
    test::showActive(&field);
    const auto choices = field.choices();
    ASSERT_EQ(choices.size(), 2);
    EXPECT_TRUE(choices[0]->isShownChecked());
    EXPECT_FALSE(choices[1]->isShownChecked());
    EXPECT_EQ(choices[1]->label()->text(), "允许转载");

    // The two clicks land on different parts of a choice, its text and its box, because both have
    // to count as a click on the option. Option 0 is shown checked and so asks for false; option 1
    // is unchecked and asks for true.
    QTest::mouseClick(choices[0], Qt::LeftButton, {}, choices[0]->label()->geometry().center()); // the text
    QTest::mouseClick(choices[1]->indicator(), Qt::LeftButton);                                  // the box
    EXPECT_EQ(asked, (QList<std::pair<int, bool>> {{0, false}, {1, true}}));
    EXPECT_TRUE(choices[0]->isShownChecked()) << "until the caller sets it";
    EXPECT_FALSE(choices[1]->isShownChecked());

    // Here the caller gives its answer: the options go back in with the second one checked, and
    // that is what moves the mark.
    options[1].checked = true;
    field.setOptions(options);
    // The choices are read from the field again, so the check does not rely on the list taken
    // before setOptions.
    EXPECT_TRUE(field.choices()[1]->isShownChecked());
}

TEST(ControlsPublishForm, DeclarationDropdownShowsTheValuesTextAndTellsAChoice)
{
    QStringList asked;
    PublishDeclarationField field({.options = {{"0", "不声明"}, {"1", "含AI生成内容"}, {"2", "个人观点"}},
                                   .value = "1",
                                   .onChanged = [&](const QString& v) { asked << v; },
                                   .label = "创作声明",
                                   .labelWidth = 90});
    EXPECT_EQ(field.label()->width(), 90);
    EXPECT_EQ(field.dropdown()->count(), 3);
    EXPECT_EQ(field.dropdown()->currentText(), "含AI生成内容");
    EXPECT_EQ(field.dropdown()->itemText(2), "个人观点");

    // Emitting the signal directly stands in for a user's choice without moving the combo box's
    // own index. Row 2 has to be translated to its key, "2", before it reaches onChanged.
    field.dropdown()->activated(2);
    EXPECT_EQ(asked, QStringList {"2"});
    EXPECT_EQ(field.dropdown()->currentText(), "含AI生成内容") << "until the caller sets it";
    field.setValue("2");
    EXPECT_EQ(field.dropdown()->currentText(), "个人观点");
}

// Collects the row texts in display order, so a test can compare the whole offer at once and
// notice a missing, extra or misplaced entry.
QStringList offeredTexts(const QComboBox* dropdown)
{
    QStringList texts;
    for (int i = 0; i < dropdown->count(); ++i)
        texts << dropdown->itemText(i);
    return texts;
}

TEST(ControlsPublishForm, DeclarationDropdownOffersOnlyEntriesWithTextAndKeepsItsWidth)
{
    // The field starts with keys but no texts, the state in which the caller knows the value
    // before its wording.
    PublishDeclarationField field({.options = {{"0", ""}, {"1", ""}}, .value = "1", .label = "创作声明",
                                   .placeholder = "请选择创作声明"});
    test::showActive(&field);
    const struct {
        const char* name;
        OrderedMap<QString, QString> options;
        const char* value;
        int index; // -1: the placeholder shows
        QStringList offered;
    } cases[] = {
        {"no texts yet", {{"0", ""}, {"1", ""}}, "1", -1, {}},
        {"texts come", {{"0", "不声明"}, {"1", "含AI生成内容"}}, "1", 1, {"不声明", "含AI生成内容"}},
        {"one without its text", {{"0", "不声明"}, {"1", ""}}, "1", -1, {"不声明"}},
        {"a value no entry has", {{"0", "不声明"}, {"1", "含AI生成内容"}}, "9", -1, {"不声明", "含AI生成内容"}},
    };
    // One field passes through the cases in turn, so each also tests the change from the one
    // before. From the first to the second the value stays "1" and just the texts arrive, which
    // has to move the index from -1 to 1. In the third, "1" loses its text again and the selection
    // falls back to the placeholder although the key still exists.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The value is set before the options, so for a moment it may match no offered entry; the
        // field has to keep it and resolve it once the options come.
        field.setValue(QString::fromUtf8(c.value));
        field.setOptions(c.options);
        QApplication::processEvents();
        EXPECT_EQ(offeredTexts(field.dropdown()), c.offered);
        EXPECT_EQ(field.dropdown()->currentIndex(), c.index);
        EXPECT_EQ(field.dropdown()->placeholderText(), "请选择创作声明");
        // The width is checked in each case because a combo box may otherwise size itself to its
        // contents, and these range from no rows to two.
        EXPECT_EQ(field.dropdown()->width(), 300);
    }

    // With both texts empty no row is offered, so asking for the popup must leave its view hidden.
    field.setOptions({{"0", ""}, {"1", ""}});
    field.dropdown()->showPopup();
    QApplication::processEvents();
    EXPECT_FALSE(field.dropdown()->view()->isVisible()) << "no box of empty rows";
}

TEST(ControlsPublishForm, TheWheelOverTheDeclarationDropdownScrollsTheFormAndNeverChangesTheChoice)
{
    // Declared before the form, so the list outlives the field whose callback refers to it.
    QStringList asked;
    QScrollArea form;
    form.resize(360, 240);
    form.setWidgetResizable(true);
    auto* column = new QWidget;
    auto* rows = new QVBoxLayout(column);
    rows->addSpacing(80);
    auto* field = new PublishDeclarationField({.onChanged = [&](const QString& v) { asked << v; },
                                               .label = "创作声明",
                                               .placeholder = "请选择创作声明"});
    rows->addWidget(field);
    // The tall space below the field makes the content far higher than the 240 pixel viewport,
    // which gives the scroll bar a range to move in.
    rows->addSpacing(800);
    // The scroll area takes ownership of the column, and the field is the column's child through
    // its layout, so neither needs deleting here.
    form.setWidget(column);
    test::showActive(&form);
    const struct {
        const char* name;
        OrderedMap<QString, QString> options;
        const char* value;
        int index;
    } cases[] = {
        {"the texts still on their way", {{"network", ""}, {"no", ""}}, "no", -1},
        {"texts and no choice yet", {{"network", "取材网络"}, {"no", "不声明"}}, "", -1},
        {"a choice shown", {{"network", "取材网络"}, {"personal", "个人原创"}, {"no", "不声明"}}, "personal", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case ends on an odd number of turns and leaves the form scrolled, so each
        // case starts from the top again.
        form.verticalScrollBar()->setValue(0);
        field->setOptions(c.options);
        field->setValue(QString::fromUtf8(c.value));
        // Focus is dropped first, so the check after the turns tells whether the wheel gave it to
        // the dropdown.
        field->dropdown()->clearFocus();
        // One turn, one back, and one more. Each must move the bar, so the first has to leave
        // position 0 and the second cannot be swallowed by the dropdown either.
        for (const int notches : {1, -1, 1}) {
            const int before = form.verticalScrollBar()->value();
            test::turnWheelOver(field->dropdown(), notches);
            EXPECT_NE(form.verticalScrollBar()->value(), before) << "the form scrolled";
        }
        // The list is shared by the three cases and stays empty throughout, which also shows that
        // setOptions and setValue do not call onChanged.
        EXPECT_EQ(asked, QStringList());
        EXPECT_EQ(field->dropdown()->currentIndex(), c.index);
        EXPECT_FALSE(field->dropdown()->hasFocus());
    }
}

// Sum of the channels' differences.
int colourDistance(QColor a, QColor b)
{
    // Alpha is left out. For example, (255, 0, 0) against (250, 10, 0) gives 5 + 10 + 0 = 15, and
    // black against white gives 765.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The pixel of `area` farthest from `ground`: the core of a text's strokes.
QColor inkIn(const QImage& image, QRect area, QColor ground)
{
    // Starting from the ground colour means a distance of 0, so an area without any ink returns
    // the ground itself. The comparison is strict, so of equally distant pixels the first one, row
    // by row, is kept.
    QColor ink = ground;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const QColor pixel = image.pixelColor(x, y); colourDistance(pixel, ground) > colourDistance(ink, ground))
                ink = pixel;
    return ink;
}

TEST(ControlsPublishForm, DeclarationDropdownAndItsPopupTakeTheThemesColoursInEitherMode)
{
    ThemedFrame frame;
    frame.resize(400, 200);
    auto* field = new PublishDeclarationField({.options = {{"0", "不声明"}, {"1", "含AI生成内容"}, {"2", "个人观点"}},
                                               .label = "创作声明",
                                               .placeholder = "请选择创作声明"},
                                              &frame);
    field->move(20, 20);
    QComboBox* dropdown = field->dropdown();
    // Light comes round a second time to catch colours that stay behind after a switch away from
    // dark.
    for (const Brightness brightness : {Brightness::light, Brightness::dark, Brightness::light}) {
        const AppTheme theme = AppTheme::build(BuiltInTheme::defaultTheme(), brightness);
        SCOPED_TRACE(theme.isDark() ? "dark" : "light");
        frame.setAppTheme(theme);
        const QColor surface = theme.appColors.surface;
        // An empty value matches no entry and brings up the placeholder, drawn in the hint colour;
        // "0" brings up an entry's text in the text colour.
        for (const char* value : {"", "0"}) {
            SCOPED_TRACE(value);
            field->setValue(QString::fromLatin1(value));
            test::showActive(&frame);
            // The grab is taken from the frame, cut to the dropdown's rectangle, so whatever the
            // dropdown leaves unpainted shows the form behind it.
            const QImage closed = frame.grab(QRect(dropdown->mapTo(&frame, QPoint()), dropdown->size())).toImage();
            // Frameless: the form's ground under the text and the arrow.
            for (int x = 0; x < closed.width(); ++x)
                ASSERT_EQ(closed.pixelColor(x, closed.height() - 2), surface) << x;
            // Scanning the left half keeps the arrow at the other end from being taken for the
            // text's ink.
            const QColor ink = inkIn(closed, QRect(0, 0, closed.width() / 2, closed.height()), surface);
            // Smoothed strokes may not reach the full theme colour in any pixel, so a summed
            // difference below 60 passes. An empty value string selects the hint colour for the
            // comparison.
            EXPECT_LT(colourDistance(ink, *value ? theme.appColors.text : theme.appColors.hint), 60) << ink.name().toStdString();
        }

        dropdown->showPopup();
        // The popup may take some event loop turns to appear, and its view has to be visible
        // before its pixels are worth reading.
        ASSERT_TRUE(test::pumpUntil([&] { return dropdown->view()->isVisible(); }));
        QAbstractItemView* view = dropdown->view();
        const QImage popup = view->viewport()->grab().toImage();
        // The loop above left the value at "0", so the selected row is the first and the third is
        // drawn in its plain colours.
        const QRect last = view->visualRect(view->model()->index(2, 0)); // neither chosen nor under the keys
        // A point near the row's right edge lies beyond its text and so gives the bare background.
        EXPECT_EQ(popup.pixelColor(last.right() - 4, last.center().y()), surface);
        const QColor ink = inkIn(popup, last, surface);
        EXPECT_LT(colourDistance(ink, theme.appColors.text), 60) << ink.name().toStdString();
        // The popup is closed and waited for before the next theme is set, so each round opens it
        // afresh.
        dropdown->hidePopup();
        ASSERT_TRUE(test::pumpUntil([&] { return !view->isVisible(); }));
    }
}

TEST(ControlsPublishForm, CoverTypeRadiosSelectTheValueAndTellTheOptionClicked)
{
    QList<CoverType> asked;
    CoverTypeRadioGroup group({{CoverType::Single, "单图"}, {CoverType::Triple, "三图"}, {CoverType::None, "不设置封面"}},
                              CoverType::Triple, [&](CoverType v) { asked << v; });
    test::showActive(&group);
    EXPECT_EQ(group.height(), 40);
    const auto choices = group.choices();
    ASSERT_EQ(choices.size(), 3);
    EXPECT_FALSE(choices[0]->isShownChecked());
    EXPECT_TRUE(choices[1]->isShownChecked());

    // One click on a box and one on a text, as both parts of a choice have to answer. The callback
    // gets None and then Single, while the mark stays on Triple until setValue moves it.
    QTest::mouseClick(choices[2]->indicator(), Qt::LeftButton);
    QTest::mouseClick(choices[0], Qt::LeftButton, {}, choices[0]->label()->geometry().center());
    EXPECT_EQ(asked, (QList<CoverType> {CoverType::None, CoverType::Single}));
    EXPECT_TRUE(choices[1]->isShownChecked());
    EXPECT_FALSE(choices[2]->isShownChecked());
    group.setValue(CoverType::None);
    EXPECT_TRUE(choices[2]->isShownChecked());
    EXPECT_FALSE(choices[1]->isShownChecked());
}

TEST(ControlsPublishForm, DashedLineSpreadsADashPerEightPixelsFromEdgeToEdge)
{
    // The count is the width divided by eight, rounded down, and the dashes are five pixels wide.
    // Width 7 gives no dash and width 12 gives one at 0. Width 29 gives three: 29 - 15 leaves 14
    // for two gaps of 7, so they start at 0, 12 and 24 and the last ends exactly at 29.
    EXPECT_TRUE(DashedLine::dashPositions(7).isEmpty());
    EXPECT_EQ(DashedLine::dashPositions(16), (QList<double> {0, 11}));
    EXPECT_EQ(DashedLine::dashPositions(12), QList<double> {0});
    EXPECT_EQ(DashedLine::dashPositions(29), (QList<double> {0, 12, 24}));

    DashedLine line(Qt::red);
    line.resize(16, 1);
    const QImage image = test::renderWidget(&line);
    // The row of pixels becomes a string, so a failure prints the pattern. At width 16 two dashes
    // take 10 pixels and leave a gap of 6, which puts the second at 11.
    QString drawn;
    for (int x = 0; x < 16; ++x)
        drawn += image.pixelColor(x, 0).alpha() > 0 ? '#' : '.';
    EXPECT_EQ(drawn, "#####......#####");
    EXPECT_EQ(image.pixelColor(2, 0), QColor(Qt::red));
}

TEST(ControlsPublishForm, RowSeparatorIsAnInvisibleLineAcrossARow)
{
    FormRowSeparator separator;
    EXPECT_EQ(separator.size(), QSize(360, 1));
    const QImage image = test::renderWidget(&separator);
    // The separator takes up its one pixel of height but paints nothing there, so a sample inside
    // it stays fully transparent.
    EXPECT_EQ(image.pixelColor(100, 0).alpha(), 0);
}

} // namespace
} // namespace mofan
