#pragma once
// The chart card: a chart body inside a frame with the chart's title on the
// theme's background and, when the configuration asks for it, a toolbar that
// syncs the chart's picture to the cloud space, copies it and saves it as a
// PNG file. The picture is the title and the chart on the background, taken
// from the capture area, so the toolbar and the outer padding stay out of it.
// buildChart is the one way from a chart item to a card.
#include "instant_creation/charts/models/chart_config.h"
#include "instant_creation/charts/models/chart_item.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class ImageCacheService;
struct EditorClipboardData;

inline constexpr const char kChartImageSaveTitle[] = "保存图表图片";
inline constexpr const char kChartImageDefaultName[] = "chart_image.png";

// Where a card's actions go; each one left empty takes the app's own: the
// platform's save dialog, the system clipboard, the user's cloud space.
struct ChartExportServices {
    // The path to save to for a proposed file name; empty when cancelled.
    std::function<QCoro::Task<QString>(QString fileName)> chooseTarget;
    // Throws when the clipboard cannot take the picture.
    std::function<void(const EditorClipboardData& data)> writeClipboard;
    std::shared_ptr<ImageCacheService> cloud;
};

// The proposed file name of a chart's picture: the title reduced to one
// file-name component (no path separators, "..", control or reserved
// characters) followed by ".png"; "chart_image.png" when nothing is left.
QString chartImageFileName(const QString& title);

class ChartView : public QWidget {
    Q_OBJECT
public:
    // Takes the body (made by makeChartBody); config already carries the title.
    ChartView(ChartConfig config, QWidget* body, ChartExportServices services = {}, QWidget* parent = nullptr);
    ~ChartView() override;

    const ChartConfig& config() const { return config_; }
    QWidget* body() const { return body_; }
    // The title line and the body on the background: what a capture holds.
    QWidget* captureArea() const { return captureArea_; }
    QString titleText() const;
    // The toolbar's buttons, in order; none without a toolbar.
    QList<QWidget*> toolbarButtons() const { return buttons_; }
    bool showsFailure() const;

    // The capture area as PNG bytes at pixel ratio 1; nothing when the card
    // is not on screen or the picture cannot be made.
    std::optional<QByteArray> captureChartImage() const;

    // The toolbar's actions; each reports through toasts.
    QCoro::Task<> saveChartImage();
    QCoro::Task<> copyChartImage();
    QCoro::Task<> syncChartToCloud();

    QSize sizeHint() const override;

    // Where the actions' toasts and progress dialog go: the card's own
    // window unless a host is given (a card drawn inside a zoomable view
    // lives in a window of its own that is never on screen).
    void setFeedbackHost(QWidget* host) { feedbackHost_ = host; }
    QWidget* feedbackWidget();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void addToolbar();
    void placeToolbar();

    ChartConfig config_;
    ChartExportServices services_;
    QWidget* captureArea_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* toolbar_ = nullptr;
    QList<QWidget*> buttons_;
    QPointer<QWidget> feedbackHost_;
};

// The five kinds of card; each draws its model's body inside the frame.
class LineChartView : public ChartView {
    Q_OBJECT
public:
    LineChartView(LineChartModel model, const ChartConfig& config, ChartExportServices services = {}, QWidget* parent = nullptr);
};

class BarChartView : public ChartView {
    Q_OBJECT
public:
    BarChartView(BarChartModel model, const ChartConfig& config, ChartExportServices services = {}, QWidget* parent = nullptr);
};

class PieChartView : public ChartView {
    Q_OBJECT
public:
    PieChartView(PieChartModel model, const ChartConfig& config, ChartExportServices services = {}, QWidget* parent = nullptr);
};

class ScatterChartView : public ChartView {
    Q_OBJECT
public:
    ScatterChartView(ScatterChartModel model, const ChartConfig& config, ChartExportServices services = {},
                     QWidget* parent = nullptr);
};

class RadarChartView : public ChartView {
    Q_OBJECT
public:
    RadarChartView(RadarChartModel model, const ChartConfig& config, ChartExportServices services = {},
                   QWidget* parent = nullptr);
};

using ChartViewBuilder = std::function<ChartView*(const ChartModel& model, const ChartConfig& config,
                                                  const ChartExportServices& services)>;
// From chart type to card: "line", "bar", "pie", "scatter", "radar".
const QHash<QString, ChartViewBuilder>& chartViewBuilders();

// The card of a chart item, parsed afresh, with a copy of `config` titled by
// the model (empty without a title). An item that cannot be read gives a
// card with the failure text, so whatever holds it stays usable.
ChartView* buildChart(const ChartItem& item, const ChartConfig& config = ChartConfig::thumbnail(),
                      const ChartExportServices& services = {}, QWidget* parent = nullptr);

} // namespace mofan
