// The creation options form: each kind's control and what a change reports,
// the collapsed summary, the shared expanded flag, and the host's maps left
// as they were given.
#include "instant_creation/input/views/creation_options_panel.h"

#include "instant_creation/input/views/creation_panels_view_env.h"

#include "kit/dropdown/general_input_dropdown.h"
#include "kit/forms/toggle_switch.h"
#include "kit/text/tinted_chip.h"

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

using namespace mofan;
using namespace mofan::test;

namespace {

// The kinds of control come from the parsed JSON, so these tests also run through
// creationConfigFieldFromJson. In that JSON, "options" and "multi_options" are strings that
// themselves hold JSON text, hence the raw literals below.
CreationConfigField optionsPanelField(const Json& json)
{
    return creationConfigFieldFromJson(json);
}

// (3000 - 300) / 27 gives steps of 100, so slider position n stands for 300 + 100 * n: position 0
// is 300, 9 is 1200 and 27 is 3000.
const CreationConfigField kLengthField = optionsPanelField(Json{
    {"title", "字数"}, {"key", "content_length"}, {"type", "slider"}, {"min", 300}, {"max", 3000}, {"divisions", 27}});
const CreationConfigField kModelField = optionsPanelField(
    Json{{"title", "模型"}, {"key", "model"}, {"type", "dropdown"}, {"options", R"(["DeepSeek-V3","DeepSeek-R1"])"}});
const CreationConfigField kPlatformField = optionsPanelField(Json{{"title", "平台"},
                                                                  {"key", "platform"},
                                                                  {"type", "multi_tag"},
                                                                  {"multi_options", R"({"资讯":["头条","百家号"],"社区":["知乎","豆瓣"]})"}});
const CreationConfigField kStyleField =
    optionsPanelField(Json{{"title", "风格"}, {"key", "style"}, {"type", "tag"}, {"options", R"(["严谨","活泼"])"}});
const CreationConfigField kImagesField = optionsPanelField(Json{{"title", "配图"}, {"key", "images"}, {"type", "switch"}});
// No control exists for the type "color"; this field drives the test of unknown kinds.
const CreationConfigField kColorField = optionsPanelField(Json{{"title", "主题色"}, {"key", "color"}, {"type", "color"}});

// Plays the host of the form: a report is logged as text in reports_, stored in options_ or
// categories_, and fed back through setParams unless rebuildOnReport_ is off. Tests can then check
// both what was reported and what the form shows after it.
class CreationOptionsPanelTest : public CreationPanelsViewEnv {
protected:
    // A host that stores what the form reports and builds it again.
    CreationOptionsPanel* build(QList<CreationConfigField> fields, Json options, CreationCategories categories = {})
    {
        // The members must be filled before params() runs, since it copies them into the panel's
        // parameters. panel_ is set only once place() has returned, so the callbacks can use it
        // for reports made after building.
        options_ = std::move(options);
        categories_ = std::move(categories);
        fields_ = std::move(fields);
        panel_ = place(new CreationOptionsPanel(params()));
        return panel_;
    }

    CreationOptionsPanel::Params params()
    {
        CreationOptionsPanel::Params p;
        p.fields = fields_;
        p.selectedOptions = options_;
        p.selectedCategories = categories_;
        // The new map is stored before params() is called again; the other way round, the form
        // would be rebuilt with the old value.
        p.onOptionsChanged = [this](const Json& options) {
            reports_.append("options:" + QString::fromStdString(options.dump()));
            options_ = options;
            if (rebuildOnReport_)
                panel_->setParams(params());
        };
        p.onCategoriesChanged = [this](const CreationCategories& categories) {
            QStringList entries;
            // Entries become "key=value" joined by commas, so a single choice reads
            // "categories:platform=社区" and can be compared as one string.
            for (const auto& [key, value] : categories)
                entries.append(key + "=" + value);
            reports_.append("categories:" + entries.join(','));
            categories_ = categories;
            if (rebuildOnReport_)
                panel_->setParams(params());
        };
        return p;
    }

    QList<CreationConfigField> fields_;
    Json options_;
    CreationCategories categories_;
    QStringList reports_;
    // When false, the panel keeps the parameters it was built with, although options_ and
    // categories_ still follow the reports.
    bool rebuildOnReport_ = true;
    CreationOptionsPanel* panel_ = nullptr;
};

} // namespace

TEST_F(CreationOptionsPanelTest, ASliderShowsTheStoredRealAndStoresAWholeNumberWhenDragged)
{
    build({kLengthField}, Json{{"content_length", 300.0}});
    auto* value = shown<GeneralText>("optionValue:content_length");
    ASSERT_NE(value, nullptr);
    // A stored real keeps its decimal in the label, "300.0", while the integer stored after the
    // drag reads "1200".
    EXPECT_EQ(value->text(), "300.0");
    auto* slider = shown<QSlider>("optionSlider:content_length");
    ASSERT_NE(slider, nullptr);
    // The slider counts divisions, not words: its range is 0 to 27 and the stored 300 sits at
    // position 0.
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 27);
    EXPECT_EQ(slider->value(), 0);

    // Nine steps of 100 from 300.
    slider->setValue(9);
    settle();
    ASSERT_EQ(reports_, QStringList{R"(options:{"content_length":1200})"});
    EXPECT_TRUE(options_["content_length"].is_number_integer());
    // Widgets are looked up again after the report, because setParams may have replaced the ones
    // found earlier.
    EXPECT_EQ(shown<GeneralText>("optionValue:content_length")->text(), "1200");
    EXPECT_EQ(shown<QSlider>("optionSlider:content_length")->value(), 9);
}

TEST_F(CreationOptionsPanelTest, DraggingASliderFollowsTheValueAndBuildsTheFormWhenLetGo)
{
    build({kLengthField}, Json{{"content_length", 300.0}});
    QSlider* slider = shown<QSlider>("optionSlider:content_length");
    ASSERT_NE(slider, nullptr);
    QStyleOptionSlider option;
    // The option is filled by hand to ask the style where handle and groove lie. It must mirror
    // the slider's range and position, or the press would miss the handle and no drag would start.
    option.initFrom(slider);
    option.orientation = Qt::Horizontal;
    option.minimum = slider->minimum();
    option.maximum = slider->maximum();
    option.sliderPosition = slider->value();
    option.sliderValue = slider->value();
    const QRect handle = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider);
    const QRect groove = slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, slider);
    // The handle travels the groove's width less its own width. Multiplying by 9 before dividing
    // by 27 keeps the integer division from rounding 9 / 27 down to 0.
    const int span = groove.width() - handle.width();
    const QPoint start = handle.center();
    const QPoint target(start.x() + span * 9 / 27, start.y());

    QTest::mousePress(slider, Qt::LeftButton, {}, start);
    // A move has no button of its own, so the button is NoButton while the held left button goes
    // into the buttons state. Without that state the move would not look like a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(target), slider->mapToGlobal(QPointF(target)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &move);
    settle();
    // Still the same slider under the pointer; its label follows.
    EXPECT_EQ(shown<QSlider>("optionSlider:content_length"), slider);
    EXPECT_EQ(options_["content_length"], Json(1200));
    EXPECT_EQ(shown<GeneralText>("optionValue:content_length")->text(), "1200");

    QTest::mouseRelease(slider, Qt::LeftButton, {}, target);
    settle();
    // Only the last report is checked, so the test does not depend on how many reports a drag
    // makes. After the release the slider is looked up afresh, as the form may now have built a
    // new one.
    EXPECT_EQ(reports_.last(), R"(options:{"content_length":1200})");
    QSlider* rebuilt = shown<QSlider>("optionSlider:content_length");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->value(), 9);
    EXPECT_EQ(shown<GeneralText>("optionValue:content_length")->text(), "1200");
}

// The same wheel turn is made twice, without and with the focus. The second half shows that the
// turn is able to move the slider, so the silence of the first half is due to the missing focus.
TEST_F(CreationOptionsPanelTest, TheWheelOverASliderMovesItOnlyOnceItHasTheFocus)
{
    build({kLengthField}, Json{{"content_length", 300.0}});
    QSlider* slider = shown<QSlider>("optionSlider:content_length");
    ASSERT_NE(slider, nullptr);
    // Scrolling the form past the slider changes nothing.
    turnWheelOver(slider, -3);
    settle();
    EXPECT_TRUE(reports_.isEmpty()) << reports_.join(' ').toStdString();
    EXPECT_EQ(shown<QSlider>("optionSlider:content_length")->value(), 0);

    // Once clicked into (or tabbed to), the wheel moves it.
    slider = shown<QSlider>("optionSlider:content_length");
    // Focus takes effect only in an active window, so the window is activated before the slider
    // gets the focus.
    showActive(slider->window());
    slider->setFocus(Qt::TabFocusReason);
    turnWheelOver(slider, -3);
    settle();
    ASSERT_FALSE(reports_.isEmpty());
    // Json compares numbers by value, so the initial 300.0 equals 300 and this fails if nothing
    // moved. The slider starts at its lowest position, so a change has to be an increase; its size
    // is left open.
    EXPECT_NE(options_["content_length"], Json(300));
}

TEST_F(CreationOptionsPanelTest, ASliderWithoutAValueStartsAtItsMin)
{
    build({kLengthField}, Json::object());
    // The missing value falls back to the field's min and prints as a real, although the field
    // gives 300 as an integer.
    EXPECT_EQ(shown<GeneralText>("optionValue:content_length")->text(), "300.0");
}

TEST_F(CreationOptionsPanelTest, TappingACategoryReportsTheCategoriesThenItsFirstChoice)
{
    CreationCategories categories;
    categories.insert("platform", "资讯");
    build({kPlatformField}, Json{{"platform", "百家号"}}, categories);
    EXPECT_EQ(chipTexts("optionCategory:", true), QStringList{"资讯"});
    EXPECT_EQ(chipTexts("optionChoice:"), (QStringList{"头条", "百家号"}));
    EXPECT_EQ(chipTexts("optionChoice:", true), QStringList{"百家号"});

    click("optionCategory:platform:社区");
    // One tap makes two reports in this order. The host rebuilds the form on the first, when the
    // option is still 百家号 from the old category, and the second must still arrive with 知乎, the
    // first choice of 社区.
    EXPECT_EQ(reports_, (QStringList{"categories:platform=社区", R"(options:{"platform":"知乎"})"}));
    EXPECT_EQ(chipTexts("optionCategory:", true), QStringList{"社区"});
    EXPECT_EQ(chipTexts("optionChoice:"), (QStringList{"知乎", "豆瓣"}));
    EXPECT_EQ(chipTexts("optionChoice:", true), QStringList{"知乎"});

    // Clearing the log lets the next check show that tapping a choice reports the options alone,
    // with no categories report.
    reports_.clear();
    click("optionChoice:platform:豆瓣");
    EXPECT_EQ(reports_, QStringList{R"(options:{"platform":"豆瓣"})"});
}

// A stored category that matches no key is not replaced by the first one, unlike a missing
// category, which the next test covers.
TEST_F(CreationOptionsPanelTest, AStoredCategoryThatIsNoKeyShowsNoSelectionAndNoChoices)
{
    CreationCategories categories;
    categories.insert("platform", "视频");
    build({kPlatformField}, Json{{"platform", "抖音"}}, categories);
    EXPECT_EQ(chipTexts("optionCategory:"), (QStringList{"资讯", "社区"}));
    EXPECT_TRUE(chipTexts("optionCategory:", true).isEmpty());
    EXPECT_TRUE(chipTexts("optionChoice:").isEmpty());
}

TEST_F(CreationOptionsPanelTest, WithoutAStoredCategoryTheFirstIsCurrent)
{
    build({kPlatformField}, Json::object());
    EXPECT_EQ(chipTexts("optionCategory:", true), QStringList{"资讯"});
    EXPECT_EQ(chipTexts("optionChoice:"), (QStringList{"头条", "百家号"}));
    // The first category is current by default, but its first choice is not preselected: with no
    // stored option, no choice is highlighted.
    EXPECT_TRUE(chipTexts("optionChoice:", true).isEmpty());
}

TEST_F(CreationOptionsPanelTest, DropdownTagAndSwitchReportTheirNewValues)
{
    build({kModelField, kStyleField, kImagesField}, Json{{"model", "DeepSeek-V3"}, {"style", "严谨"}});
    auto* dropdown = shown<GeneralInputDropdown<QString>>("optionDropdown:model");
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->selectedKey(), std::optional<QString>("DeepSeek-V3"));
    EXPECT_EQ(chipTexts("optionTag:", true), QStringList{"严谨"});
    auto* toggle = shown<ToggleSwitch>("optionSwitch:images");
    ASSERT_NE(toggle, nullptr);
    // No value is stored for images, and a missing value shows as off.
    EXPECT_FALSE(toggle->isOn());

    // Picks the second entry, DeepSeek-R1, directly on the dropdown without opening its list.
    // Unlike click(), this call does not settle by itself.
    dropdown->handleSelectItem(1);
    settle();
    click("optionTag:style:活泼");
    click(shown("optionSwitch:images"));
    // Reports carry the whole map, not just the changed key. The expected text relies on Json
    // keeping insertion order: images comes last because it was added last, though it sorts first
    // by name.
    EXPECT_EQ(reports_, (QStringList{R"(options:{"model":"DeepSeek-R1","style":"严谨"})",
                                     R"(options:{"model":"DeepSeek-R1","style":"活泼"})",
                                     R"(options:{"model":"DeepSeek-R1","style":"活泼","images":true})"}));
    EXPECT_EQ(chipTexts("optionTag:", true), QStringList{"活泼"});
    EXPECT_TRUE(shown<ToggleSwitch>("optionSwitch:images")->isOn());
}

TEST_F(CreationOptionsPanelTest, ADropdownValueThatIsNoChoiceShowsNoSelection)
{
    build({kModelField}, Json{{"model", "GPT"}});
    // A stored value outside the options yields nullopt rather than the first option.
    EXPECT_EQ(shown<GeneralInputDropdown<QString>>("optionDropdown:model")->selectedKey(), std::nullopt);
}

TEST_F(CreationOptionsPanelTest, AnUnknownKindShowsOnlyItsGapButItsValueIsSummedUp)
{
    build({kModelField, kColorField}, Json{{"model", "DeepSeek-V3"}, {"color", "red"}});
    QWidget* unknown = shown("optionField:color");
    ASSERT_NE(unknown, nullptr);
    // The field's widget exists but has no height and no children, and its title is left out of
    // the form too.
    EXPECT_EQ(unknown->height(), 0);
    EXPECT_TRUE(unknown->findChildren<QWidget*>().isEmpty());
    EXPECT_FALSE(shownTexts().contains("主题色"));

    // The form starts expanded, so this click collapses it. The summary goes by stored values and
    // not by kinds of control, so red appears here.
    click("optionsToggle");
    EXPECT_NE(shown("optionsSummaryTag:color"), nullptr);
    EXPECT_EQ(shown<GeneralText>("optionsSummaryValue:color")->text(), "red");
}

TEST_F(CreationOptionsPanelTest, TheSummaryShowsOneTagPerStoredValueOfAField)
{
    // Set before the form is built, so that it comes up collapsed without a click.
    CreationPanelExpansion::instance().configExpanded = false;
    // Covers both mismatches: content_length has a field but no value, so the slider's fallback to
    // min must not reach the summary, and orphan has a value but no field.
    build({kModelField, kLengthField}, Json{{"model", "DeepSeek-V3"}, {"orphan", "x"}});
    QStringList tags;
    for (TintedChip* chip : window_->findChildren<TintedChip*>())
        if (chip->isVisibleTo(window_.get()))
            tags.append(chip->objectName());
    EXPECT_EQ(tags, QStringList{"optionsSummaryTag:model"});
    EXPECT_EQ(shownTexts(), (QStringList{"创作配置", "模型", "DeepSeek-V3"}));
}

TEST_F(CreationOptionsPanelTest, CollapsedWithoutValuesTheHeaderStandsAlone)
{
    CreationPanelExpansion::instance().configExpanded = false;
    build({kModelField}, Json::object());
    // With no stored value the summary is left out altogether instead of showing as an empty row.
    EXPECT_EQ(shown("optionsSummary"), nullptr);
    EXPECT_EQ(shownTexts(), QStringList{"创作配置"});
}

TEST_F(CreationOptionsPanelTest, CollapsingShowsTheNextFormBuiltCollapsed)
{
    auto* first = build({kModelField}, Json{{"model", "DeepSeek-V3"}});
    click("optionsToggle");
    EXPECT_FALSE(CreationPanelExpansion::instance().configExpanded);
    EXPECT_EQ(shown("optionDropdown:model"), nullptr);
    // Deleting the first form also takes it out of the window, so the lookups below can find only
    // the second one. The collapsed state survives because it lives in CreationPanelExpansion, not
    // in the panel.
    delete first;

    build({kModelField}, Json{{"model", "DeepSeek-V3"}});
    EXPECT_NE(shown("optionsSummary"), nullptr);
    EXPECT_EQ(shown("optionDropdown:model"), nullptr);
    click("optionsSummary");
    EXPECT_TRUE(CreationPanelExpansion::instance().configExpanded);
    EXPECT_NE(shown("optionDropdown:model"), nullptr);
}

TEST_F(CreationOptionsPanelTest, TheGivenMapsAreNeverChanged)
{
    // The host must not feed reports back here; otherwise the panel would rightly hold the new
    // maps and the comparison would prove nothing.
    rebuildOnReport_ = false;
    CreationCategories categories;
    categories.insert("platform", "资讯");
    const Json givenOptions{{"platform", "头条"}, {"style", "严谨"}};
    build({kPlatformField, kStyleField}, givenOptions, categories);
    // A copy taken before the clicks, to show that the panel's edits do not reach copies of its
    // parameters either.
    const CreationOptionsPanel::Params given = panel_->params();

    click("optionCategory:platform:社区");
    click("optionTag:style:活泼");
    EXPECT_EQ(panel_->params().selectedOptions, givenOptions);
    EXPECT_EQ(panel_->params().selectedCategories, categories);
    EXPECT_EQ(given.selectedOptions, givenOptions);
    // Each report is a whole new map built from the given one.
    EXPECT_EQ(reports_, (QStringList{"categories:platform=社区", R"(options:{"platform":"知乎","style":"严谨"})",
                                     R"(options:{"platform":"头条","style":"活泼"})"}));
}
