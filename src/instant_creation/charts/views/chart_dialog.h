#pragma once
// One chart large, with its export toolbar, beside the list of all the
// charts of a panel. It waits for the image cache first (a spinner until
// then). Pressing a tile of the list shows that chart large at once and marks
// the tile with a blue frame; the selection starts from the pressed chart
// each time the dialog opens.
#include "instant_creation/charts/models/chart_item.h"
#include "instant_creation/charts/views/chart_view.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

class QHBoxLayout;
class QStackedLayout;
class QVBoxLayout;

namespace mofan {

class ChartThumbnail;
class ChartZoomView;
class LoadingSpinner;

// Completes when the image cache can serve pictures.
using ImageCacheWait = std::function<QCoro::Task<>()>;

class ChartDialog : public QWidget {
    Q_OBJECT
public:
    struct Params {
        QList<Ref<ChartItem>> charts;
        Ref<ChartItem> initial;
        QString topic;
        std::function<void(const Ref<ChartItem>&)> onSelected;
        ChartExportServices services;
        ImageCacheWait waitForImageCache; // empty: awaitImageCacheReady
    };

    explicit ChartDialog(Params params, QWidget* parent = nullptr);

    bool isReady() const { return ready_; }
    const Ref<ChartItem>& selected() const { return selected_; }
    // The large card of the selected chart; null until ready.
    ChartView* largeView() const { return large_; }
    // The zoomable view around it.
    ChartZoomView* zoomView() const { return zoom_; }
    QList<ChartThumbnail*> tiles() const { return tiles_; }
    LoadingSpinner* spinner() const { return spinner_; }
    // As a press of that chart's tile.
    void select(const Ref<ChartItem>& item);
    QWidget* closeButton() const { return close_; }
    // As the close button: closes the modal dialog this lies in.
    void closeDialog();

private:
    QCoro::Task<> waitUntilReady();
    void showContent();
    void showLarge();
    void markSelectedTile();

    Params params_;
    Ref<ChartItem> selected_;
    bool ready_ = false;
    QStackedLayout* stack_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    QWidget* close_ = nullptr;
    QWidget* largeHost_ = nullptr;
    QVBoxLayout* largeLayout_ = nullptr;
    ChartView* large_ = nullptr;
    ChartZoomView* zoom_ = nullptr;
    QList<ChartThumbnail*> tiles_;
};

} // namespace mofan
