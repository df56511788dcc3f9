#pragma once
// The painted bodies of the five chart views: the axis charts (bars, lines,
// scatter spots) over their frame, the pie with its legend and the radar
// with its polygon grid. Each is built from a plot worked out beforehand
// (instant_creation/charts/models/chart_plots.h); makeChartBody turns any
// failure while working it out into the fixed failure text.
#include "instant_creation/charts/models/chart_plots.h"

#include <QWidget>

#include <functional>
#include <optional>

class QFontMetricsF;

namespace mofan {

enum class AxisSide { left, right, bottom, top };

// One axis label as the body draws it.
struct AxisTitleBox {
    AxisSide side = AxisSide::left;
    QRectF box;
    QString text;
    double fontSize = 12;
    Qt::Alignment align;
};

// The bar, line and scatter bodies: one painter over an AxisFrame.
class AxisChartBody : public QWidget {
    Q_OBJECT
public:
    explicit AxisChartBody(BarChartPlot plot, QWidget* parent = nullptr);
    explicit AxisChartBody(LineChartPlot plot, QWidget* parent = nullptr);
    explicit AxisChartBody(ScatterChartPlot plot, QWidget* parent = nullptr);

    const AxisFrame& frame() const { return frame_; }
    const std::optional<BarChartPlot>& barPlot() const { return bars_; }
    const std::optional<LineChartPlot>& linePlot() const { return lines_; }
    const std::optional<ScatterChartPlot>& scatterPlot() const { return scatter_; }
    // Where the data is drawn inside the body, without the title bands.
    QRectF plotArea() const;
    // The labels of all four sides, where they are drawn; a label that would
    // touch its neighbour is left out.
    QList<AxisTitleBox> titleBoxes() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setUp();
    // The labels one side above or below the plot shows, in order.
    QStringList positionTexts(const AxisTitles& titles) const;

    AxisFrame frame_;
    std::optional<BarChartPlot> bars_;
    std::optional<LineChartPlot> lines_;
    std::optional<ScatterChartPlot> scatter_;
};

class PieChartBody : public QWidget {
    Q_OBJECT
public:
    PieChartBody(PieChartModel model, ChartConfig config, QWidget* parent = nullptr);

    const PieChartPlot& plot() const { return plot_; }
    int touchedIndex() const { return touchedIndex_; }
    // The section under a point of the body, -1 for none.
    int sectionAt(const QPointF& point) const;
    QPointF pieCentre() const;
    // The share of the sections' radii drawn: below 1 when the pie would not
    // fit its box.
    double radiusScale() const;
    // The legend's height under the pie: one line per row of entries.
    double legendHeight() const;
    // The legend's rows, each the indexes of its sections.
    QList<QList<qsizetype>> legendRows() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setTouched(int index);
    double legendEntryWidth(const QFontMetricsF& metrics, const QString& label) const;
    double legendLineHeight() const;

    PieChartModel model_;
    ChartConfig config_;
    PieChartPlot plot_;
    int touchedIndex_ = -1;
};

class RadarChartBody : public QWidget {
    Q_OBJECT
public:
    RadarChartBody(RadarChartPlot plot, ChartConfig config, QWidget* parent = nullptr);

    const RadarChartPlot& plot() const { return plot_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RadarChartPlot plot_;
    ChartConfig config_;
};

// The centred "抱歉~当前图表数据错误无法绘制" in place of a body.
class ChartFailureNotice : public QWidget {
    Q_OBJECT
public:
    explicit ChartFailureNotice(QWidget* parent = nullptr);
    QString text() const;
};

// Runs `make` inside the one failure guard of a body: whatever it throws
// gives the failure notice instead.
QWidget* makeChartBody(const std::function<QWidget*()>& make);

} // namespace mofan
