#pragma once
// What each chart body draws, worked out from its model and configuration
// before any painting: the bar groups, the line spots, the pie sections with
// their percentages, the radar series, the scales and the axis labels. Every
// builder first checks the model and throws on anything it cannot draw (a
// failed check, a NiceScale failure, an x of the wrong kind); the view shows
// one fixed text for all of them. Widget-free.
#include "instant_creation/charts/models/chart_config.h"
#include "instant_creation/charts/models/chart_models.h"
#include "instant_creation/charts/models/nice_scale.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace mofan {

// A pie's radius when the configuration gives none, and how much a section
// under the pointer grows.
inline constexpr double kPieDefaultRadius = 60;
inline constexpr double kPieTouchedGrowth = 10;

// The text shown in place of a body that cannot be drawn.
inline constexpr const char kChartDrawFailureText[] = "抱歉~当前图表数据错误无法绘制";

// One side's titles of an axis chart: a label every `interval` from the
// axis's start to its end, in a band `reserved` wide (or high).
struct AxisTitles {
    bool shown = false;
    double reserved = 0;
    double interval = 1;
    double fontSize = 12;
    std::function<QString(double value)> label;
};

// The frame shared by the bar, line and scatter bodies.
struct AxisFrame {
    double minX = 0;
    double maxX = 1;
    double minY = 0;
    double maxY = 1;
    AxisTitles left;
    AxisTitles bottom;
    AxisTitles top;
    AxisTitles right;
};

struct BarRod {
    double y = 0;
    ChartColor color = kDefaultChartColor;
};

struct BarGroup {
    double x = 0; // the x value as a whole number when numeric, else the index
    QList<BarRod> rods;
};

struct BarChartPlot {
    bool xIsNumeric = false;
    QList<Json> xValues; // distinct, in order of first appearance
    QList<BarGroup> groups;
    double minY = 0;
    double maxY = 0;
    double rodWidth = 4;
    double rodsSpace = 2;
    AxisFrame frame;
};

struct LineSeries {
    ChartColor color = kDefaultChartColor;
    QList<QPointF> spots;
};

struct LineChartPlot {
    bool xIsNumeric = false;
    QStringList labels; // the label of each position when the x values are texts
    QList<LineSeries> lines;
    AxisFrame frame;
};

struct ScatterChartPlot {
    QList<QPointF> spots;
    AxisFrame frame;
};

struct PieSlice {
    double value = 0;
    ChartColor color = kDefaultChartColor;
    double radius = 60;
    double percentage = 0;
    QString title; // "33.3%" when percentages are shown, else empty
    double titleFontSize = 14;
    QString label;
};

struct PieChartPlot {
    QList<PieSlice> slices;
};

struct RadarSeries {
    QString label;
    QList<double> values;
    ChartColor borderColor = kDefaultChartColor;
    ChartColor fillColor = kDefaultChartColor; // the border colour at 40 % opacity
    double borderWidth = 2.5;
};

struct RadarChartPlot {
    QStringList titles; // one per corner
    QList<RadarSeries> series;
    int tickCount = 3;
    double minValue = 0;
    double maxValue = 1;
    bool showLegend = false;
};

BarChartPlot buildBarChartPlot(const BarChartModel& model, const ChartConfig& config);
LineChartPlot buildLineChartPlot(const LineChartModel& model, const ChartConfig& config);
ScatterChartPlot buildScatterChartPlot(const ScatterChartModel& model, const ChartConfig& config);
// touchedIndex: the section under the pointer, -1 for none. A pie whose
// values add up to 0 cannot be drawn (its percentages are not numbers).
PieChartPlot buildPieChartPlot(const PieChartModel& model, const ChartConfig& config, int touchedIndex = -1);
RadarChartPlot buildRadarChartPlot(const RadarChartModel& model, const ChartConfig& config);

// The label of a value of an axis whose x values are texts: the text at that
// position, empty outside the list.
QString positionLabel(const QStringList& labels, double value);

} // namespace mofan
