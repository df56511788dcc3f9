// Chart items and the five chart models: the colour notation, the JSON rules
// with their fallbacks, the checks before drawing and unsupported kinds.
#include "instant_creation/charts/models/chart_item.h"

#include "records/json_read.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace mofan {
namespace {

// A colour text is trimmed and may start with one "#" or with "0x" in either case. Six hex digits
// get the alpha FF, while eight are read as alpha, red, green, blue. Text that fits neither form
// gives the blue 0xFF2196F3 instead of an error.
TEST(ChartColorText, ReadsSixAndEightDigitsAndFallsBackToBlue)
{
    // "80FF0000" keeps its own alpha 0x80, and "0X00ff00" becomes 0xFF00FF00. "#-12345" has six
    // characters after the mark, so counting them is not enough: a sign must not pass as a digit.
    // "##ff0000" falls back because only one mark may be dropped.
    const std::vector<std::pair<QString, ChartColor>> cases = {
        {" #ff0000 ", 0xFFFF0000u}, {"80FF0000", 0x80FF0000u}, {"0X00ff00", 0xFF00FF00u}, {"0x0000FF", 0xFF0000FFu},
        {"#12345678", 0x12345678u}, {"#FFF", 0xFF2196F3u},     {"red", 0xFF2196F3u},      {"", 0xFF2196F3u},
        {"   ", 0xFF2196F3u},       {"#GG0000", 0xFF2196F3u},  {"##ff0000", 0xFF2196F3u}, {"#-12345", 0xFF2196F3u},
    };
    for (const auto& [text, color] : cases)
        EXPECT_EQ(parseChartColor(text), color) << text.toStdString();
}

// The model of one chart element, read the way a chart view reads it.
ChartModel chartModelOf(const Json& element)
{
    // Both steps can throw and neither error is caught here: fromJson refuses a bad chart_type,
    // parseData refuses bad keys inside the chart.
    return ChartItem::fromJson(element)->parseData();
}

// An item holds the element as JSON text in data, with chart_type taken out beside it. Equality is
// that of the object, not of its content, so two items read from one element differ.
TEST(ChartItemJson, KeepsTheWholeElementAndComparesByIdentity)
{
    const Json element = Json{{"chart_type", "pie"}, {"title", "份额"}, {"sections", Json::array()}};
    const Ref<ChartItem> item = ChartItem::fromJson(element);
    EXPECT_EQ(item->chartType, "pie");
    // The stored text is parsed again before comparing, so the test does not depend on key order
    // or spacing.
    EXPECT_EQ(parseJsonText(item->data.toUtf8()), element);
    const Ref<ChartItem> again = ChartItem::fromJson(element);
    EXPECT_NE(item, again);
    EXPECT_FALSE(*item == *again);
    EXPECT_TRUE(*item == *item);
    // chart_type has to be present and a text. This fails already in fromJson, before any model is
    // read.
    EXPECT_THROW(ChartItem::fromJson(Json{{"chart_type", 1}}), JsonReadError);
    EXPECT_THROW(ChartItem::fromJson(Json{{"title", "无类型"}}), JsonReadError);
}

TEST(ChartItemJson, ReadsEachKindIntoItsModel)
{
    const ChartModel line = chartModelOf(Json{
        {"chart_type", "line"},
        {"title", "趋势"},
        {"datasets", {Json{{"label", "销量"}, {"color", "#ff0000"}, {"dataPoints", {Json{{"x", 2023}, {"y", 1}},
                                                                                     Json{{"x", "2023"}, {"y", 2.5}},
                                                                                     Json{{"y", 3}}}}}}}});
    // The kind is asserted first because std::get on a variant holding another model would throw
    // and hide the real cause.
    ASSERT_TRUE(std::holds_alternative<LineChartModel>(line));
    const LineChartModel& lineModel = std::get<LineChartModel>(line);
    EXPECT_EQ(lineModel.title, Nullable<QString>(QStringLiteral("趋势")));
    ASSERT_EQ(lineModel.datasets.size(), 1);
    EXPECT_EQ(lineModel.datasets[0].color, 0xFFFF0000u);
    ASSERT_EQ(lineModel.datasets[0].dataPoints.size(), 3);
    // x keeps its JSON kind: the number 2023 and the text "2023" differ.
    EXPECT_TRUE(lineModel.datasets[0].dataPoints[0].x.is_number_integer());
    EXPECT_TRUE(lineModel.datasets[0].dataPoints[1].x.is_string());
    // A point without x is kept with a null x. The check further down accepts it too, so a missing
    // x does not empty the dataset as a missing y does.
    EXPECT_TRUE(lineModel.datasets[0].dataPoints[2].x.is_null());
    EXPECT_EQ(lineModel.datasets[0].dataPoints[1].y, 2.5);
    EXPECT_NO_THROW(validateChartModel(line));

    // Title and colour are left out here: the title stays without a value, while the colour gets
    // the default.
    const ChartModel bar = chartModelOf(Json{{"chart_type", "bar"}, {"datasets", {Json{{"dataPoints", {Json{{"x", "一月"}, {"y", 4}}}}}}}});
    ASSERT_TRUE(std::holds_alternative<BarChartModel>(bar));
    EXPECT_EQ(std::get<BarChartModel>(bar).datasets[0].color, kDefaultChartColor);
    EXPECT_FALSE(std::get<BarChartModel>(bar).title.hasValue());

    // Scatter points sit directly on the element, with no dataset around them.
    const ChartModel scatter = chartModelOf(Json{{"chart_type", "scatter"}, {"dataPoints", {Json{{"x", 1.5}, {"y", 2}}}}});
    ASSERT_TRUE(std::holds_alternative<ScatterChartModel>(scatter));
    EXPECT_EQ(std::get<ScatterChartModel>(scatter).dataPoints.size(), 1);

    // Radar spells its key "dataSets" with a capital S, unlike the "datasets" of line and bar.
    const ChartModel radar = chartModelOf(Json{{"chart_type", "radar"},
                                               {"categories", {"速度", "质量"}},
                                               {"dataSets", {Json{{"label", "甲"}, {"values", {1, 2.5}}, {"color", "00ff00"}}}}});
    ASSERT_TRUE(std::holds_alternative<RadarChartModel>(radar));
    const RadarChartModel& radarModel = std::get<RadarChartModel>(radar);
    EXPECT_EQ(radarModel.categoryLabels(), (QStringList{"速度", "质量"}));
    // The whole number 1 is read as 1.0, and the colour "00ff00" without a mark gains the alpha
    // FF.
    EXPECT_EQ(radarModel.dataSets[0], (RadarDataset{"甲", {1.0, 2.5}, 0xFF00FF00u}));
    EXPECT_NO_THROW(validateChartModel(radar));
}

// A pie section falls back as a unit instead of failing the chart: one bad key costs it both value
// and colour, and only a readable label survives.
TEST(ChartItemJson, PieSectionsThatDoNotReadFallBack)
{
    const ChartModel pie = chartModelOf(Json{{"chart_type", "pie"},
                                             {"sections",
                                              {Json{{"value", 30}},
                                               Json{{"label", "A"}, {"value", "30"}},
                                               Json{{"label", "B"}, {"value", 20}, {"color", 5}},
                                               Json{{"label", "C"}, {"value", 12.5}, {"color", "#00ff00"}},
                                               Json{{"label", "D"}, {"value", 1}}}}});
    ASSERT_TRUE(std::holds_alternative<PieChartModel>(pie));
    // Section B has the valid value 20, yet its numeric colour turns it into 0 with the
    // transparent colour 0. The first section loses its 30 because the label is missing. D only
    // lacks a colour, which is no error, so it keeps 1 and gets the default colour.
    EXPECT_EQ(std::get<PieChartModel>(pie).sections,
              (QList<PieSection>{{0.0, "", 0x00000000u},
                                 {0.0, "A", 0x00000000u},
                                 {0.0, "B", 0x00000000u},
                                 {12.5, "C", 0xFF00FF00u},
                                 {1.0, "D", kDefaultChartColor}}));
    // A label of another kind makes the chart unreadable.
    EXPECT_THROW(chartModelOf(Json{{"chart_type", "pie"}, {"sections", {Json{{"label", 7}, {"value", 1}}}}}),
                 JsonReadError);
}

// Unlike a bad pie section or a bad data point, a wrong kind at the level of the chart or its
// datasets throws while reading.
TEST(ChartItemJson, KeysOfTheWrongKindMakeTheChartUnreadable)
{
    // A label may be absent in a line dataset but not in a radar one, hence the radar case with
    // values alone. Colours must be texts, so even the number 0xff0000 is refused.
    const std::vector<Json> unreadable = {
        Json{{"chart_type", "line"}, {"title", 3}},
        Json{{"chart_type", "line"}, {"datasets", "[]"}},
        Json{{"chart_type", "line"}, {"datasets", {1}}},
        Json{{"chart_type", "line"}, {"datasets", {Json{{"dataPoints", Json::object()}}}}},
        Json{{"chart_type", "bar"}, {"datasets", {Json{{"label", 1}}}}},
        Json{{"chart_type", "bar"}, {"datasets", {Json{{"color", 0xff0000}}}}},
        Json{{"chart_type", "pie"}, {"sections", {"A"}}},
        Json{{"chart_type", "scatter"}, {"dataPoints", "none"}},
        Json{{"chart_type", "radar"}, {"categories", "速度"}},
        Json{{"chart_type", "radar"}, {"dataSets", {Json{{"values", {1}}}}}},
        Json{{"chart_type", "radar"}, {"dataSets", {Json{{"label", "甲"}, {"values", {"1"}}}}}},
        Json{{"chart_type", "radar"}, {"dataSets", {Json{{"label", "甲"}, {"color", true}}}}},
    };
    for (const Json& element : unreadable)
        EXPECT_THROW(chartModelOf(element), JsonReadError) << element.dump();

    // Built directly, these items skip the checks of fromJson. Valid JSON that is not an object
    // gives a read error, while text that is not JSON gives a parse error.
    ChartItem notAnObject{QStringLiteral("line"), QStringLiteral("[1]")};
    EXPECT_THROW(notAnObject.parseData(), JsonReadError);
    ChartItem notJson{QStringLiteral("line"), QStringLiteral("{")};
    EXPECT_THROW(notJson.parseData(), JsonParseError);
}

TEST(ChartItemJson, KindsOutsideTheFiveAreUnsupported)
{
    // Kinds match by exact case, so "Line" is not "line". The empty text is still a text: it
    // passes fromJson and is refused only when the model is chosen.
    for (const char* kind : {"Line", "area", ""}) {
        try {
            chartModelOf(Json{{"chart_type", kind}});
            ADD_FAILURE() << kind;
        } catch (const UnsupportedChartTypeError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Unsupported chart type: ") + kind);
        }
    }
}

// Turns the check into a text so that a table can compare it. Only std::invalid_argument is
// caught; another exception type escapes and fails the test.
std::string chartCheckOutcome(const ChartModel& model)
{
    try {
        validateChartModel(model);
        return "ok";
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
}

TEST(ChartModelCheck, NamesWhatIsMissing)
{
    // One empty dataset is enough to refuse the chart: the bar case has a good first dataset and
    // an empty second one. In the scatter case the stray 5 discards the valid point before it as
    // well, so the list counts as empty.
    const std::vector<std::pair<Json, std::string>> cases = {
        {Json{{"chart_type", "line"}}, "Datasets cannot be empty."},
        {Json{{"chart_type", "bar"}, {"datasets", {Json{{"dataPoints", {Json{{"x", 1}, {"y", 1}}}}}, Json::object()}}},
         "Data points in dataset cannot be empty."},
        // One point whose "y" is the text "12" empties the dataset's points.
        {Json{{"chart_type", "line"},
              {"datasets", {Json{{"dataPoints", {Json{{"x", 1}, {"y", 10}}, Json{{"x", 2}, {"y", "12"}}}}}}}},
         "Data points in dataset cannot be empty."},
        {Json{{"chart_type", "line"}, {"datasets", {Json{{"dataPoints", {Json{{"x", 1}}}}}}}},
         "Data points in dataset cannot be empty."},
        {Json{{"chart_type", "pie"}}, "Sections cannot be empty."},
        {Json{{"chart_type", "radar"}, {"dataSets", {Json{{"label", "甲"}}}}}, "Categories cannot be empty."},
        {Json{{"chart_type", "radar"}, {"categories", {"速度"}}}, "Data sets cannot be empty."},
        {Json{{"chart_type", "scatter"}, {"dataPoints", {Json{{"x", 1}, {"y", 2}}, 5}}}, "Data points cannot be empty."},
        {Json{{"chart_type", "scatter"}}, "Data points cannot be empty."},
    };
    for (const auto& [element, message] : cases)
        EXPECT_EQ(chartCheckOutcome(chartModelOf(element)), message) << element.dump();
}

// Categories stay raw JSON in the model, so the number 3 passes both reading and checking. The
// error comes only from categoryLabels, which means code that calls it must expect a throw even
// after a successful check.
TEST(ChartModelCheck, RadarCategoriesAreTakenAsTextsWhenUsed)
{
    const ChartModel radar = chartModelOf(
        Json{{"chart_type", "radar"}, {"categories", {"速度", 3}}, {"dataSets", {Json{{"label", "甲"}, {"values", {1, 2}}}}}});
    EXPECT_EQ(chartCheckOutcome(radar), "ok");
    EXPECT_THROW(std::get<RadarChartModel>(radar).categoryLabels(), JsonReadError);
}

} // namespace
} // namespace mofan
