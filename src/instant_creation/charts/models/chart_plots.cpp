/*
 * Turns checked chart models into plain drawing data, so the widgets only map numbers to pixels. A
 * builder first runs the model's validate(), then works out its spots, groups, slices or series,
 * and throws std::invalid_argument through chartPlotFailure for data it cannot place. The bar,
 * line and scatter builders pass their data range through NiceScale and fill an AxisFrame whose
 * label functions are later called by the view; the pie and radar builders need no axes. Texts
 * used as x become positions 0, 1, 2 and so on, and positionLabel turns such a position back into
 * its text.
 */
#include "instant_creation/charts/models/chart_plots.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace mofan {

namespace {

constexpr double kChartPlotLeftFontSize = 12;
constexpr double kChartPlotBottomReserved = 22;
constexpr double kScatterPlotReserved = 22;
constexpr double kScatterPlotFontSize = 12;
// The chart library's own title bands, which the scatter body keeps on the
// top and right.
constexpr double kScatterPlotTopReserved = 30;
constexpr double kScatterPlotRightReserved = 44;
constexpr double kPieTitleFontSize = 14;
constexpr double kPieTouchedTitleFontSize = 18;
constexpr double kBarDefaultRodsSpace = 2;
constexpr double kRadarFillOpacity = 0.4;

// Throws the same type as NiceScale's own checks, so a caller can handle both alike. [[noreturn]]
// lets chartPlotText end in this call without a return value.
[[noreturn]] void chartPlotFailure(const char* why)
{
    throw std::invalid_argument(why);
}

// Strict on purpose: a text such as "3" is not converted and null is refused, so one wrong x stops
// the whole chart instead of landing at 0.
double chartPlotNumber(const Json& x)
{
    if (!x.is_number())
        chartPlotFailure("x is not a number");
    return x.get<double>();
}

// Whole numbers go through qint64 and keep every digit; other numbers get six significant digits,
// so 2.5 gives "2.5" and 1234567.5 gives "1.23457e+06". Anything else, null included, throws.
QString chartPlotText(const Json& x)
{
    if (x.is_string())
        return QString::fromStdString(x.get<std::string>());
    // Has to come before the is_number() test, which holds for whole numbers too and would shorten
    // long ones to six digits.
    if (x.is_number_integer())
        return QString::number(x.get<qint64>());
    if (x.is_number())
        return QString::number(x.get<double>());
    chartPlotFailure("x is neither a number nor a text");
}

// A key under which equal JSON x values meet (1 and "1" stay apart).
QString chartPlotKey(const Json& x)
{
    if (x.is_string())
        return QLatin1Char('s') + QString::fromStdString(x.get<std::string>());
    // Seventeen significant digits tell any two different doubles apart, while 1 and 1.0 both give
    // "n1". The leading letter is what separates the number 1 ("n1") from the text "1" ("s1").
    if (x.is_number())
        return QLatin1Char('n') + QString::number(x.get<double>(), 'g', 17);
    return QLatin1Char('j') + QString::fromStdString(x.dump());
}

// The width is worked out from the data's own ends rather than the rounded axis ends;
// AxisChartBody::plotArea widens the band when a tick label needs more.
AxisTitles leftValueTitles(const NiceScale& scale)
{
    AxisTitles titles;
    titles.shown = true;
    titles.reserved = axisLabelReservedWidth(scale);
    titles.interval = scale.tickSpacing();
    titles.fontSize = kChartPlotLeftFontSize;
    titles.label = [](double value) { return axisValueLabel(value); };
    return titles;
}

// Scales the alpha already in the colour and leaves red, green and blue alone: 0xFF at 0.4 becomes
// 102 (0x66), and 0x80 becomes 51 (0x33). The opacity must lie in 0 to 1, because a larger alpha
// would be shifted out of its byte.
ChartColor withChartOpacity(ChartColor color, double opacity)
{
    const auto alpha = static_cast<ChartColor>(std::lround(((color >> 24) & 0xFF) * opacity));
    return (alpha << 24) | (color & 0x00FFFFFF);
}

// Before a and b in the line body's order: numbers by value, texts by code
// units; a number and a text compare equal.
bool lineXBefore(const Json& a, const Json& b)
{
    if (a.is_number() && b.is_number())
        return a.get<double>() < b.get<double>();
    if (a.is_string() && b.is_string())
        return QString::fromStdString(a.get<std::string>()) < QString::fromStdString(b.get<std::string>());
    return false;
}

} // namespace

// Only whole positions inside the list have a label: with three labels, 2 gives the third, while
// 1.5, -1 and 3 give an empty text. NaN differs from itself and so comes out empty as well.
QString positionLabel(const QStringList& labels, double value)
{
    // The range is tested while the index is still a double; converting one that does not fit the
    // integer type would be undefined.
    const double index = std::trunc(value);
    if (index != value || index < 0 || index >= labels.size())
        return {};
    return labels.at(static_cast<qsizetype>(index));
}

// Works in two passes: first the distinct x values in order of appearance, then one group per x
// with one rod per data set. With A=1, B=2 in one set and B=5, C=7 in the next, the groups A, B, C
// hold the rods (1, 0), (2, 5) and (0, 7).
BarChartPlot buildBarChartPlot(const BarChartModel& model, const ChartConfig& config)
{
    // Stays ahead of the first() calls below, which need lists with at least one element.
    model.validate();
    BarChartPlot plot;
    // The very first point decides for the whole chart. If it is a number, a text found later
    // throws in chartPlotNumber; if it is a text, later numbers are written out as labels.
    plot.xIsNumeric = model.datasets.first().dataPoints.first().x.is_number();
    plot.rodWidth = config.barWidth;
    plot.rodsSpace = config.barsSpace.value_or(kBarDefaultRodsSpace);

    QHash<QString, qsizetype> seen;
    for (const BarDataset& dataset : model.datasets) {
        for (const DataPoint& point : dataset.dataPoints) {
            const QString key = chartPlotKey(point.x);
            if (!seen.contains(key)) {
                seen.insert(key, plot.xValues.size());
                plot.xValues.append(point.x);
            }
        }
    }

    // Starting from the infinities lets the first rod set both bounds. The 0 filled in for a
    // missing point counts too, so a gap in one data set pulls the range to include 0.
    plot.minY = std::numeric_limits<double>::infinity();
    plot.maxY = -std::numeric_limits<double>::infinity();
    for (qsizetype j = 0; j < plot.xValues.size(); ++j) {
        const Json& x = plot.xValues.at(j);
        BarGroup group;
        // A numeric x drops its fraction towards zero, so 2.7 is held as 2 and -2.7 as -2. Text
        // groups take their index, which positionLabel later looks up.
        group.x = plot.xIsNumeric ? std::trunc(chartPlotNumber(x)) : static_cast<double>(j);
        for (const BarDataset& dataset : model.datasets) {
            // The rod is added even when this data set has no point at x, which keeps rod n of
            // every group belonging to data set n. If an x is repeated within a data set, its
            // first point counts.
            double y = 0;
            for (const DataPoint& point : dataset.dataPoints) {
                if (point.x == x) {
                    y = point.y;
                    break;
                }
            }
            group.rods.append(BarRod {y, dataset.color});
            plot.minY = std::min(plot.minY, y);
            plot.maxY = std::max(plot.maxY, y);
        }
        plot.groups.append(std::move(group));
    }

    const NiceScale scale(5, plot.minY, plot.maxY);
    plot.frame.minY = scale.niceMin();
    plot.frame.maxY = scale.niceMax();
    // The x range only counts the groups; the view gives each group an equal slot by its index and
    // does not place bars by group.x.
    plot.frame.minX = 0;
    plot.frame.maxX = static_cast<double>(plot.groups.size());
    plot.frame.left = leftValueTitles(scale);
    plot.frame.bottom.shown = true;
    plot.frame.bottom.reserved = kChartPlotBottomReserved;
    plot.frame.bottom.fontSize = config.axisLabelFontSize;
    QStringList texts;
    if (!plot.xIsNumeric) {
        for (const Json& x : plot.xValues)
            texts.append(chartPlotText(x));
    }
    const bool numeric = plot.xIsNumeric;
    // Captures copies, since the function is called during layout and painting, long after the
    // locals here are gone.
    plot.frame.bottom.label = [numeric, texts](double groupX) {
        return numeric ? axisValueLabel(groupX) : positionLabel(texts, groupX);
    };
    return plot;
}

// Numeric x values are used as they are; texts are sorted and replaced by their position. The
// texts "b", "a", "b" give the labels "a", "b" and spots at 1, 0, 1, so equal texts from different
// lines share one position.
LineChartPlot buildLineChartPlot(const LineChartModel& model, const ChartConfig& config)
{
    model.validate();
    LineChartPlot plot;
    plot.xIsNumeric = model.datasets.first().dataPoints.first().x.is_number();

    double minX = 0;
    double maxX = 0;
    QHash<QString, qsizetype> positions;
    if (plot.xIsNumeric) {
        std::vector<double> xs;
        for (const LineDataset& dataset : model.datasets)
            for (const DataPoint& point : dataset.dataPoints)
                xs.push_back(chartPlotNumber(point.x));
        // Sorted only for the two ends; the spots further down keep the order in which they were
        // received.
        std::sort(xs.begin(), xs.end());
        minX = xs.front();
        maxX = xs.back();
    } else {
        QList<Json> distinct;
        QHash<QString, bool> seen;
        bool allTexts = true;
        for (const LineDataset& dataset : model.datasets) {
            for (const DataPoint& point : dataset.dataPoints) {
                // Checked before the key is made, because chartPlotKey would accept a null, an
                // array or an object through its dump.
                if (!point.x.is_string() && !point.x.is_number())
                    chartPlotFailure("x is neither a number nor a text");
                allTexts = allTexts && point.x.is_string();
                const QString key = chartPlotKey(point.x);
                if (!seen.contains(key)) {
                    seen.insert(key, true);
                    distinct.append(point.x);
                }
            }
        }
        // The library sort needs a consistent order, which lineXBefore gives only when all values
        // are texts. With "b", 2, "a" the insertion sort leaves everything in place, since neither
        // text gets past the 2; without the 2, "a" would move ahead of "b".
        if (allTexts) {
            std::stable_sort(distinct.begin(), distinct.end(), lineXBefore);
        } else {
            // Numbers and texts mixed compare equal, which is no strict order:
            // an insertion sort keeps such neighbours as they came.
            for (qsizetype i = 1; i < distinct.size(); ++i)
                for (qsizetype k = i; k > 0 && lineXBefore(distinct.at(k), distinct.at(k - 1)); --k)
                    distinct.swapItemsAt(k, k - 1);
        }
        // Positions and labels are filled in the same loop, so position i and labels[i] belong to
        // the same x.
        for (qsizetype i = 0; i < distinct.size(); ++i) {
            positions.insert(chartPlotKey(distinct.at(i)), i);
            plot.labels.append(chartPlotText(distinct.at(i)));
        }
        minX = 0;
        // A single label makes both ends 0, which NiceScale widens to -0.5 and 0.5.
        maxX = static_cast<double>(plot.labels.size() - 1);
    }

    double minY = std::numeric_limits<double>::infinity();
    double maxY = -std::numeric_limits<double>::infinity();
    for (const LineDataset& dataset : model.datasets) {
        LineSeries series;
        series.color = dataset.color;
        series.spots.reserve(dataset.dataPoints.size());
        for (const DataPoint& point : dataset.dataPoints) {
            // value() would answer 0 for an unknown key, but every point's key was entered by the
            // loop above, using the same chartPlotKey.
            const double x = plot.xIsNumeric ? chartPlotNumber(point.x)
                                             : static_cast<double>(positions.value(chartPlotKey(point.x)));
            series.spots.append(QPointF(x, point.y));
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
        }
        plot.lines.append(std::move(series));
    }

    const NiceScale xScale(config.xAxisMaxTicks, minX, maxX);
    const NiceScale yScale(5, minY, maxY);
    plot.frame.minX = xScale.niceMin();
    plot.frame.maxX = xScale.niceMax();
    plot.frame.minY = yScale.niceMin();
    plot.frame.maxY = yScale.niceMax();
    plot.frame.left = leftValueTitles(yScale);
    plot.frame.bottom.shown = true;
    plot.frame.bottom.reserved = kChartPlotBottomReserved;
    plot.frame.bottom.fontSize = config.axisLabelFontSize;
    // Text positions are whole numbers, so their labels step by 1 whatever spacing the scale
    // chose. A step beyond the last label yields an empty text, which the view leaves out.
    plot.frame.bottom.interval = plot.xIsNumeric ? xScale.tickSpacing() : 1;
    const bool numeric = plot.xIsNumeric;
    const QStringList labels = plot.labels;
    plot.frame.bottom.label = [numeric, labels](double value) {
        return numeric ? axisValueLabel(value) : positionLabel(labels, value);
    };
    return plot;
}

// Takes numeric x only; a text x throws. The configuration is not used, and all four sides carry
// titles, unlike the bar and line frames, which fill only the left and bottom.
ScatterChartPlot buildScatterChartPlot(const ScatterChartModel& model, const ChartConfig&)
{
    model.validate();
    ScatterChartPlot plot;
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -minX;
    double minY = minX;
    double maxY = -minX;
    plot.spots.reserve(model.dataPoints.size());
    for (const DataPoint& point : model.dataPoints) {
        const double x = chartPlotNumber(point.x);
        plot.spots.append(QPointF(x, point.y));
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    const NiceScale xScale(5, minX, maxX);
    const NiceScale yScale(5, minY, maxY);
    plot.frame.minX = xScale.niceMin();
    plot.frame.maxX = xScale.niceMax();
    plot.frame.minY = yScale.niceMin();
    plot.frame.maxY = yScale.niceMax();
    const auto oneDecimal = [](double value) { return QString::number(value, 'f', 1); };
    // The label is a template parameter because each lambda has its own type; it becomes a
    // std::function when stored in AxisTitles.
    const auto titles = [&](double interval, double reserved, auto label) {
        AxisTitles side;
        side.shown = true;
        side.reserved = reserved;
        side.interval = interval;
        side.fontSize = kScatterPlotFontSize;
        side.label = label;
        return side;
    };
    plot.frame.left = titles(yScale.tickSpacing(), kScatterPlotReserved, oneDecimal);
    plot.frame.bottom = titles(xScale.tickSpacing(), kScatterPlotReserved, oneDecimal);
    // Left to the library's defaults: shown, with its own bands and labels.
    const auto plain = [](double value) { return QString::number(value, 'g', 6); };
    plot.frame.top = titles(xScale.tickSpacing(), kScatterPlotTopReserved, plain);
    plot.frame.right = titles(yScale.tickSpacing(), kScatterPlotRightReserved, plain);
    return plot;
}

// Shares are rounded to two decimals and the last section takes what is left, so they add up to
// 100: three equal values give 33.33, 33.33 and 33.34. A single section gets the full 100.
PieChartPlot buildPieChartPlot(const PieChartModel& model, const ChartConfig& config, int touchedIndex)
{
    model.validate();
    double total = 0;
    for (const PieSection& section : model.sections)
        total += section.value;
    // Has to precede the division below, and also stops sums that overflow or contain NaN.
    if (total == 0 || !std::isfinite(total))
        chartPlotFailure("the sections add up to no share");

    PieChartPlot plot;
    double before = 0;
    const qsizetype count = model.sections.size();
    for (qsizetype j = 0; j < count; ++j) {
        const PieSection& section = model.sections.at(j);
        PieSlice slice;
        if (j == count - 1) {
            slice.percentage = 100 - before;
        } else {
            slice.percentage = QString::number(section.value / total * 100, 'f', 2).toDouble();
            // Adds up the rounded shares, not the exact ones, so the last section absorbs the
            // rounding of the others.
            before += slice.percentage;
        }
        if (!std::isfinite(slice.percentage))
            chartPlotFailure("a share is not a number");
        // Indexes start at 0, so a touchedIndex of -1 matches no section.
        const bool touched = j == touchedIndex;
        slice.value = section.value;
        slice.color = section.color;
        slice.radius = config.pieRadius.value_or(kPieDefaultRadius) + (touched ? kPieTouchedGrowth : 0);
        // An empty title is the signal by which the view draws no percentage.
        slice.title = config.showPiePercentages ? QString::number(slice.percentage, 'f', 1) + QLatin1Char('%') : QString();
        slice.titleFontSize = touched ? kPieTouchedTitleFontSize : kPieTitleFontSize;
        slice.label = section.label;
        plot.slices.append(std::move(slice));
    }
    return plot;
}

// The first data set's length fixes the number of corners, and every other data set must match it.
// Five values with six categories give five titles and drop the sixth; five values with four
// categories throw.
RadarChartPlot buildRadarChartPlot(const RadarChartModel& model, const ChartConfig& config)
{
    model.validate();
    RadarChartPlot plot;
    plot.tickCount = config.radarTickCount;
    plot.showLegend = config.showRadarLegend;
    // Converts the whole list, so a category that is no text throws even if no corner would use
    // it.
    const QStringList categories = model.categoryLabels();
    const qsizetype corners = model.dataSets.first().values.size();
    if (corners == 0)
        chartPlotFailure("a radar without values");
    // Starts at 0, so the centre of the web stands for 0 unless a value is negative; values from 3
    // to 5 are still measured from 0.
    double minValue = 0;
    double maxValue = -std::numeric_limits<double>::infinity();
    for (const RadarDataset& dataset : model.dataSets) {
        if (dataset.values.size() != corners)
            chartPlotFailure("radar data sets of different lengths");
        RadarSeries series;
        series.label = dataset.label;
        series.values = dataset.values;
        series.borderColor = dataset.color;
        series.fillColor = withChartOpacity(dataset.color, kRadarFillOpacity);
        series.borderWidth = config.radarBorderWidth;
        for (const double value : dataset.values) {
            // A NaN compares false with everything and would slip through min and max unnoticed,
            // so it is caught here.
            if (!std::isfinite(value))
                chartPlotFailure("a radar value is not a number");
            minValue = std::min(minValue, value);
            maxValue = std::max(maxValue, value);
        }
        plot.series.append(std::move(series));
    }
    for (qsizetype i = 0; i < corners; ++i) {
        if (i >= categories.size())
            chartPlotFailure("a radar corner without a category");
        plot.titles.append(categories.at(i));
    }
    plot.minValue = minValue;
    // Keeps the range above zero, because the view divides by it: all zeros give 0 to 1, and all
    // -3 gives -3 to -2.
    plot.maxValue = maxValue > minValue ? maxValue : minValue + 1;
    return plot;
}

} // namespace mofan
