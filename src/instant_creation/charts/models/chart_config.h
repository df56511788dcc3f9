#pragma once
// How a chart is drawn: its size, the frame's title and toolbar, and what
// each body reads. Two presets: the thumbnail of a chart panel and the large
// view of the chart dialog. Widget-free.
#include <QMarginsF>
#include <QString>

#include <limits>
#include <optional>

namespace mofan {

struct ChartTextStyle {
    double fontSize = 14;
    int fontWeight = 400; // 100 .. 900, as CSS weights

    bool operator==(const ChartTextStyle&) const = default;
};

struct ChartConfig {
    // Infinity: as wide as the space given.
    static constexpr double kUnbounded = std::numeric_limits<double>::infinity();

    double height = 200;
    double width = 200;
    QMarginsF padding {8, 8, 8, 8};
    QString title;
    ChartTextStyle titleStyle {18, 700};
    QMarginsF titlePadding {4, 4, 4, 4};
    double axisLabelFontSize = 10;
    bool showDownload = false;
    bool showCopy = false;
    bool showSync = false;
    bool showPiePercentages = false;
    std::optional<double> pieRadius = 54; // absent: 60
    double legendSpacing = 8;
    double barWidth = 4;
    std::optional<double> barsSpace;      // absent: 2
    int xAxisMaxTicks = 5;
    bool showRadarLegend = false;
    int radarTickCount = 3;
    double radarBorderWidth = 2.5;
    std::optional<ChartTextStyle> radarTitleStyle = ChartTextStyle {10, 400}; // absent: body text

    // The card of a chart panel: 200 × 200, no toolbar, no pie percentages,
    // no radar legend.
    static ChartConfig thumbnail();
    // The chart dialog's view: 800 high, as wide as its space, with the sync,
    // copy and download buttons.
    static ChartConfig large();

    ChartConfig withTitle(QString newTitle) const
    {
        ChartConfig copy = *this;
        copy.title = std::move(newTitle);
        return copy;
    }

    bool hasToolbar() const { return showDownload || showCopy; }

    bool operator==(const ChartConfig&) const = default;
};

inline ChartConfig ChartConfig::thumbnail()
{
    return ChartConfig {};
}

inline ChartConfig ChartConfig::large()
{
    ChartConfig config;
    config.height = 800;
    config.width = kUnbounded;
    config.padding = QMarginsF(16, 16, 16, 16);
    config.titleStyle = ChartTextStyle {24, 700};
    config.titlePadding = QMarginsF(0, 0, 0, 24);
    config.axisLabelFontSize = 16;
    config.showDownload = true;
    config.showCopy = true;
    config.showSync = true;
    config.showPiePercentages = true;
    config.pieRadius = 200;
    config.legendSpacing = 4;
    config.barWidth = 12;
    config.barsSpace = 4;
    config.xAxisMaxTicks = 10;
    config.showRadarLegend = true;
    config.radarTickCount = 8;
    config.radarBorderWidth = 4;
    config.radarTitleStyle = ChartTextStyle {14, 400};
    return config;
}

} // namespace mofan
