#pragma once
// The charts of a creation as thumbnails under a header. While the creation
// runs and no chart has come, a shimmering placeholder; once it has ended
// without charts, a notice. Pressing a thumbnail opens the chart dialog on
// that chart.
#include "instant_creation/charts/models/chart_item.h"
#include "instant_creation/charts/views/chart_dialog.h"
#include "instant_creation/charts/views/chart_view.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace mofan {

class ChartThumbnail;

inline constexpr const char kChartPanelEmptyMessage[] = "数据源无法生成有效图表";
inline constexpr const char kContentChartsTitle[] = "根据内容创建的图表";
inline constexpr const char kScoreChartsTitle[] = "文章综合评分";

class ChartPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 308;
    static constexpr int kPlaceholderWidth = 292;
    static constexpr int kPlaceholderHeight = 228;
    static constexpr int kNoticeWidth = 300;
    static constexpr int kNoticeHeight = 50;

    struct Params {
        QString topic;
        QList<Ref<ChartItem>> charts;
        // Whether the creation run has ended; read each time the panel builds.
        std::function<bool()> isComplete;
        QString title;
        QString emptyMessage = QString::fromUtf8(kChartPanelEmptyMessage);
        ChartExportServices services;
        ImageCacheWait waitForImageCache; // handed to the dialog
    };

    explicit ChartPanel(Params params, QWidget* parent = nullptr);

    // A new list (another list of items) replaces the panel's own and
    // rebuilds it; the same items change nothing.
    void setCharts(const QList<Ref<ChartItem>>& charts);
    // Builds again from the current charts and isComplete.
    void rebuild();

    const QList<Ref<ChartItem>>& charts() const { return charts_; }
    QList<ChartThumbnail*> thumbnails() const { return thumbnails_; }
    // What the panel shows now: a ShimmerPlaceholder, an EmptyChartNotice or
    // the column of thumbnails.
    QWidget* content() const { return content_; }
    // The dialog opened last, while it is open.
    ChartDialog* openDialog() const { return dialog_; }

    // Opens the chart dialog on a chart of the panel.
    void openChart(const Ref<ChartItem>& item);

private:
    QWidget* buildThumbnails();

    Params params_;
    QList<Ref<ChartItem>> charts_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* content_ = nullptr;
    QList<ChartThumbnail*> thumbnails_;
    QPointer<ChartDialog> dialog_;
};

} // namespace mofan
