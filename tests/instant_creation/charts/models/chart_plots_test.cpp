// What each chart body draws, worked out from chart elements as the server
// sends them: bar groups with missing points as 0, numeric groups as whole
// numbers, text x values of a line in sorted order, pie percentages, the
// thumbnail against the large configuration, and the failures that give the
// fixed text.
#include "instant_creation/charts/models/chart_item.h"
#include "instant_creation/charts/models/chart_plots.h"

#include "records/json_parse.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace mofan {
namespace {

// Takes the same path as a stored chart, from text to element to item to model, so the plots are
// tested on what parseData really yields, defaults included.
ChartModel plotsModelOf(const char* json)
{
    return ChartItem::fromJson(parseJsonText(std::string_view(json)))->parseData();
}

// Each distinct x becomes one group, and each group holds one rod per dataset in dataset order.
// Text groups are numbered by first appearance, and the axis label turns that number back into the
// text.
TEST(BarChartPlot, GroupsRodsByXInOrderOfAppearance)
{
    const ChartModel model = plotsModelOf(R"({"chart_type":"bar","datasets":[
        {"label":"A","color":"#ff0000","dataPoints":[{"x":"一月","y":10},{"x":"二月","y":20}]},
        {"label":"B","color":"#00ff00","dataPoints":[{"x":"二月","y":5}]}]})");
    const BarChartPlot plot = buildBarChartPlot(std::get<BarChartModel>(model), ChartConfig::thumbnail());
    EXPECT_FALSE(plot.xIsNumeric);
    ASSERT_EQ(plot.groups.size(), 2);
    EXPECT_EQ(plot.groups[0].x, 0);
    EXPECT_EQ(plot.groups[1].x, 1);
    // Collects the rod heights of a group in order, so that one comparison checks both their
    // number and their values.
    const auto ys = [](const BarGroup& group) {
        std::vector<double> out;
        for (const BarRod& rod : group.rods)
            out.push_back(rod.y);
        return out;
    };
    // Dataset B has no point for the first month, so its rod there is 0 instead of being left out.
    // That keeps every dataset at the same rod position, and with it the colours checked below.
    EXPECT_EQ(ys(plot.groups[0]), (std::vector<double> {10, 0}));
    EXPECT_EQ(ys(plot.groups[1]), (std::vector<double> {20, 5}));
    EXPECT_EQ(plot.groups[0].rods[0].color, 0xFFFF0000u);
    EXPECT_EQ(plot.groups[0].rods[1].color, 0xFF00FF00u);
    // The range starts at 0 although the smallest value given is 5, and ends at 20, the largest.
    EXPECT_EQ(plot.minY, 0);
    EXPECT_EQ(plot.maxY, 20);
    EXPECT_EQ(plot.frame.bottom.label(0), QStringLiteral("一月"));
    EXPECT_EQ(plot.frame.bottom.label(1), QStringLiteral("二月"));
    // There are only groups 0 and 1, so position 2 gives an empty label and no failure.
    EXPECT_EQ(plot.frame.bottom.label(2), QString());
    EXPECT_EQ(plot.rodWidth, 4);
    EXPECT_EQ(plot.rodsSpace, 2);
    // The same model is built again: rod width and spacing come from the configuration, not from
    // the data.
    const BarChartPlot large = buildBarChartPlot(std::get<BarChartModel>(model), ChartConfig::large());
    EXPECT_EQ(large.rodWidth, 12);
    EXPECT_EQ(large.rodsSpace, 4);
}

// With numeric x the group carries the number itself, not its position, and the axis label is
// asked with that number.
TEST(BarChartPlot, NumericGroupsDropTheFraction)
{
    const ChartModel model = plotsModelOf(R"({"chart_type":"bar","datasets":[
        {"dataPoints":[{"x":2023.7,"y":1},{"x":2024,"y":3}]}]})");
    const BarChartPlot plot = buildBarChartPlot(std::get<BarChartModel>(model), ChartConfig::thumbnail());
    EXPECT_TRUE(plot.xIsNumeric);
    ASSERT_EQ(plot.groups.size(), 2);
    // 2023.7 is cut to 2023. Rounding would give 2024 and clash with the next group.
    EXPECT_EQ(plot.groups[0].x, 2023);
    EXPECT_EQ(plot.groups[1].x, 2024);
    EXPECT_EQ(plot.frame.bottom.label(2023), QStringLiteral("2023"));
}

// Text x values are sorted into labels, and a spot's x is the index of its text among them.
TEST(LineChartPlot, SortsTextXValuesAndPlacesThemByPosition)
{
    const ChartModel model = plotsModelOf(R"({"chart_type":"line","datasets":[
        {"dataPoints":[{"x":"b","y":2},{"x":"a","y":1},{"x":"c","y":3}]}]})");
    const LineChartPlot plot = buildLineChartPlot(std::get<LineChartModel>(model), ChartConfig::thumbnail());
    EXPECT_FALSE(plot.xIsNumeric);
    EXPECT_EQ(plot.labels, (QStringList {"a", "b", "c"}));
    ASSERT_EQ(plot.lines.size(), 1);
    // The spots keep the order of the data: "b" comes first and has index 1, giving (1, 2), then
    // "a" gives (0, 1) and "c" gives (2, 3). Only the labels are sorted.
    EXPECT_EQ(plot.lines[0].spots, (QList<QPointF> {{1, 2}, {0, 1}, {2, 3}}));
    EXPECT_EQ(plot.frame.bottom.interval, 1);
    EXPECT_EQ(plot.frame.bottom.label(0), QStringLiteral("a"));
    EXPECT_EQ(plot.frame.bottom.label(2), QStringLiteral("c"));
    EXPECT_EQ(plot.frame.bottom.label(7), QString());
}

// Both axes are widened to whole multiples of their step, so the data need not touch the edges.
TEST(LineChartPlot, NumericXSpansTheNiceScale)
{
    const ChartModel model = plotsModelOf(R"({"chart_type":"line","datasets":[
        {"dataPoints":[{"x":0,"y":3},{"x":11,"y":97}]}]})");
    ChartConfig config = ChartConfig::large(); // 10 ticks on x
    const LineChartPlot plot = buildLineChartPlot(std::get<LineChartModel>(model), config);
    EXPECT_TRUE(plot.xIsNumeric);
    EXPECT_EQ(plot.frame.minX, 0);
    // With a step of 2 the first multiple at or above 11 is 12. On y the step is 20, so 3 goes
    // down to 0 and 97 goes up to 100.
    EXPECT_EQ(plot.frame.maxX, 12);
    EXPECT_EQ(plot.frame.bottom.interval, 2);
    EXPECT_EQ(plot.frame.minY, 0);
    EXPECT_EQ(plot.frame.maxY, 100);
    EXPECT_EQ(plot.frame.left.interval, 20);
    EXPECT_EQ(plot.frame.left.reserved, 18);
    EXPECT_EQ(plot.frame.bottom.fontSize, 16);
}

// The last slice takes what the others leave of 100, so that rounded shares still add up to the
// whole.
TEST(PieChartPlot, PercentagesWithTheLastAsTheRest)
{
    const ChartModel thirds = plotsModelOf(R"({"chart_type":"pie","sections":[
        {"value":1,"label":"A"},{"value":1,"label":"B"},{"value":1,"label":"C"}]})");
    const PieChartPlot large = buildPieChartPlot(std::get<PieChartModel>(thirds), ChartConfig::large());
    ASSERT_EQ(large.slices.size(), 3);
    for (const PieSlice& slice : large.slices)
        EXPECT_EQ(slice.title, QStringLiteral("33.3%"));
    // The first two slices take 33.33 each, together 66.66, and the last gets 33.34. Three rounded
    // thirds would add up to only 99.99. With one decimal the titles all read 33.3%.
    EXPECT_DOUBLE_EQ(large.slices[2].percentage, 100 - 66.66);
    EXPECT_EQ(large.slices[0].radius, 200);

    // A single section is also the last one, so it gets the full 100 with nothing to subtract.
    const ChartModel one = plotsModelOf(R"({"chart_type":"pie","sections":[{"value":7,"label":"A"}]})");
    EXPECT_EQ(buildPieChartPlot(std::get<PieChartModel>(one), ChartConfig::large()).slices[0].title,
              QStringLiteral("100.0%"));

    // Thumbnails show no percentages.
    const PieChartPlot thumbnail = buildPieChartPlot(std::get<PieChartModel>(thirds), ChartConfig::thumbnail());
    for (const PieSlice& slice : thumbnail.slices)
        EXPECT_EQ(slice.title, QString());
    EXPECT_EQ(thumbnail.slices[0].radius, 54);
}

// The optional third argument is the zero-based index of the touched section; without it no slice
// is enlarged.
TEST(PieChartPlot, TouchedSectionGrows)
{
    const ChartModel model = plotsModelOf(R"({"chart_type":"pie","sections":[{"value":1,"label":"A"},{"value":3,"label":"B"}]})");
    const PieChartPlot plot = buildPieChartPlot(std::get<PieChartModel>(model), ChartConfig::thumbnail(), 1);
    EXPECT_EQ(plot.slices[0].radius, 54);
    // Index 1 is the second slice: its radius grows from 54 to 64 and its title font from 14 to
    // 18, while the first slice keeps the normal sizes.
    EXPECT_EQ(plot.slices[1].radius, 64);
    EXPECT_EQ(plot.slices[0].titleFontSize, 14);
    EXPECT_EQ(plot.slices[1].titleFontSize, 18);
}

TEST(RadarChartPlot, LegendOnlyInTheLargeConfiguration)
{
    const ChartModel model = plotsModelOf(R"({"chart_type":"radar","categories":["质量","速度","成本"],
        "dataSets":[{"label":"甲","values":[3,4,5],"color":"#ff0000"}]})");
    const RadarChartPlot thumbnail = buildRadarChartPlot(std::get<RadarChartModel>(model), ChartConfig::thumbnail());
    EXPECT_FALSE(thumbnail.showLegend);
    EXPECT_EQ(thumbnail.tickCount, 3);
    EXPECT_EQ(thumbnail.titles, (QStringList {"质量", "速度", "成本"}));
    // The fill takes the dataset's red, but its alpha FF is replaced by 66, which is 102 of 255 or
    // 40 percent.
    EXPECT_EQ(thumbnail.series[0].fillColor, 0x66FF0000u);
    EXPECT_EQ(thumbnail.series[0].borderWidth, 2.5);
    const RadarChartPlot large = buildRadarChartPlot(std::get<RadarChartModel>(model), ChartConfig::large());
    EXPECT_TRUE(large.showLegend);
    EXPECT_EQ(large.tickCount, 8);
    EXPECT_EQ(large.series[0].borderWidth, 4);
}

// Every element that must give the failure text instead of a chart.
TEST(ChartPlots, RefuseWhatCannotBeDrawn)
{
    // Besides empty charts, the list has x values of mixed kinds, a text x in a scatter chart, a
    // pie whose values add up to 0 and so has no shares, a category that is not a text, and a
    // radar dataset with two values for one category.
    const std::vector<const char*> elements = {
        // a numeric x followed by a text x
        R"({"chart_type":"line","datasets":[{"dataPoints":[{"x":1,"y":1},{"x":"b","y":2}]}]})",
        R"({"chart_type":"bar","datasets":[{"dataPoints":[{"x":1,"y":1},{"x":"b","y":2}]}]})",
        R"({"chart_type":"line","datasets":[]})",
        R"({"chart_type":"bar","datasets":[{"dataPoints":[]}]})",
        R"({"chart_type":"scatter","dataPoints":[{"x":"a","y":1}]})",
        R"({"chart_type":"scatter","dataPoints":[]})",
        R"({"chart_type":"pie","sections":[]})",
        R"({"chart_type":"pie","sections":[{"value":0,"label":"A"},{"value":0,"label":"B"}]})",
        R"({"chart_type":"radar","categories":[],"dataSets":[{"label":"甲","values":[1]}]})",
        R"({"chart_type":"radar","categories":["a",2],"dataSets":[{"label":"甲","values":[1,2]}]})",
        R"({"chart_type":"radar","categories":["a"],"dataSets":[{"label":"甲","values":[1,2]}]})",
    };
    const ChartConfig config = ChartConfig::thumbnail();
    for (const char* element : elements) {
        // The model is read outside the expectation, so each element has to be readable. The
        // failure must come from building the plot, not from parsing.
        const ChartModel model = plotsModelOf(element);
        // The causes differ, so the exception type is left open; what counts is that no plot is
        // returned.
        EXPECT_ANY_THROW(std::visit(
            [&](const auto& m) {
                using M = std::decay_t<decltype(m)>;
                // Each model type compiles only its own branch. The last branch takes whatever is
                // left, which is the radar model, so a new type in the variant needs a branch of
                // its own before it.
                if constexpr (std::is_same_v<M, LineChartModel>)
                    buildLineChartPlot(m, config);
                else if constexpr (std::is_same_v<M, BarChartModel>)
                    buildBarChartPlot(m, config);
                else if constexpr (std::is_same_v<M, PieChartModel>)
                    buildPieChartPlot(m, config);
                else if constexpr (std::is_same_v<M, ScatterChartModel>)
                    buildScatterChartPlot(m, config);
                else
                    buildRadarChartPlot(m, config);
            },
            model))
            << element;
    }
}

TEST(ChartConfig, PresetsAndTitleCopy)
{
    const ChartConfig thumbnail = ChartConfig::thumbnail();
    EXPECT_FALSE(thumbnail.hasToolbar());
    EXPECT_FALSE(thumbnail.showSync);
    EXPECT_EQ(thumbnail.width, 200);
    EXPECT_FALSE(thumbnail.barsSpace.has_value());
    const ChartConfig large = ChartConfig::large();
    EXPECT_TRUE(large.showSync && large.showCopy && large.showDownload);
    // The large chart has no fixed width, so code that computes with it must cope with infinity;
    // its height is finite.
    EXPECT_TRUE(std::isinf(large.width));
    EXPECT_EQ(large.height, 800);
    EXPECT_EQ(large.titlePadding, QMarginsF(0, 0, 0, 24));
    const ChartConfig titled = large.withTitle(QStringLiteral("月度销量"));
    EXPECT_EQ(titled.title, QStringLiteral("月度销量"));
    // withTitle returns a copy and leaves its source as it was. Taking the title away again gives
    // a value equal to large, which shows that no other field changed.
    EXPECT_EQ(titled.withTitle(QString()), large);
}

} // namespace
} // namespace mofan
