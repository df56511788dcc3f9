#pragma once
// A chart card shown small as a picture: the panel's thumbnails and the chart
// dialog's list tiles. The card is drawn into the tile, clipped to rounded
// corners, grows to 1.05 while the pointer is over it (200 ms, linear) and
// reports a press of the pointer. An optional border (3 wide) marks the
// selected tile.
#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <memory>

namespace mofan {

class ChartView;
class ClockAnimation;

class ChartThumbnail : public QWidget {
    Q_OBJECT
public:
    static constexpr double kHoverScale = 1.05;
    static constexpr qint64 kHoverMs = 200;

    struct Params {
        double cornerRadius = 16;
        int padding = 0;
        int borderWidth = 0;
        std::function<void()> onPressed;
    };

    // Takes the card; it is never shown itself, only drawn.
    ChartThumbnail(ChartView* card, Params params, QWidget* parent = nullptr);
    ~ChartThumbnail() override;

    ChartView* card() const { return card_; }
    double scale() const;
    void setBorderColor(QColor color);
    QColor borderColor() const { return borderColor_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect cardRect() const;
    const QPixmap& picture();

    ChartView* card_;
    Params params_;
    QColor borderColor_ = Qt::transparent;
    std::unique_ptr<ClockAnimation> hover_;
    QPixmap picture_;
};

} // namespace mofan
