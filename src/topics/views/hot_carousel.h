#pragma once
// The turning strip of hot items at the top of the overview. Each slide is
// 0.8 of the strip's width, the centre one full size and its neighbours
// scaled down by 0.3; the strip is endless and turns by itself every 4 s
// (an 800 ms glide) unless it is pressed. The arrows and the dots (the
// pointer entering a dot is enough) move it in 300 ms, the shortest way
// round, and start the 4 s over. A slide shows its cover (grey without
// one), a dark shade rising from its bottom, its title in white and its
// source's logo; a click opens the item's detail page. A drag moves the
// strip and snaps to the nearest slide. Without slides nothing is drawn.
// Dots too many for the centre slide's width get smaller and closer, so
// that their row stays on it.
#include "topics/models/hot_carousel_slide.h"

#include "core/clock/timer_handle.h"

#include <QEasingCurve>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class ClockAnimation;
class TooltipIconButton;

class HotCarousel : public QWidget {
    Q_OBJECT
public:
    static constexpr double kViewportFraction = 0.8;
    static constexpr double kEnlargeFactor = 0.3;
    static constexpr qint64 kAutoTurnMs = 4000;
    static constexpr qint64 kAutoTurnDurationMs = 800;
    static constexpr qint64 kMoveMs = 300;
    static constexpr int kMinHeight = 300;
    static constexpr double kHeightShare = 0.3;

    explicit HotCarousel(QList<HotCarouselSlide> slides, QWidget* parent = nullptr);
    ~HotCarousel() override;

    // The strip's height for a window height: 0.3 of it, at least 300.
    static int heightFor(int windowHeight);

    const QList<HotCarouselSlide>& slides() const { return slides_; }
    int currentIndex() const { return current_; }
    // The strip's position in slides (fractional while it moves, unbounded).
    double position() const { return position_; }
    // Where a slide is drawn now (its nearest copy on the endless strip).
    QRectF slideRect(int index) const;
    QList<QWidget*> dots() const { return dots_; }
    // Whether a slide's cover picture has arrived.
    bool hasCover(int index) const { return !covers_[std::size_t(index)].isNull(); }
    TooltipIconButton* previousButton() const { return previous_; }
    TooltipIconButton* nextButton() const { return next_; }

    void showNext();
    void showPrevious();
    // Moves to a slide the shortest way round.
    void showSlide(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void animateTo(double target, qint64 durationMs, QEasingCurve curve);
    void setPosition(double position);
    void manualMove(double target);
    void restartAutoTurn();
    void placeControls();
    void paintSlide(QPainter& p, int index, const QRectF& box) const;
    int slideAt(QPointF point) const;
    double slideWidth() const;
    static QCoro::Task<> loadCover(QPointer<HotCarousel> self, int index, QString url);

    QList<HotCarouselSlide> slides_;
    std::vector<QImage> covers_;
    double position_ = 0;
    int current_ = 0;
    std::unique_ptr<ClockAnimation> move_;
    double moveFrom_ = 0;
    double moveTo_ = 0;
    QEasingCurve moveCurve_;
    TimerHandle autoTurn_;
    bool pressed_ = false;
    std::optional<QPointF> dragStart_;
    double dragStartPosition_ = 0;
    bool dragged_ = false;
    TooltipIconButton* previous_ = nullptr;
    TooltipIconButton* next_ = nullptr;
    QWidget* dotRow_ = nullptr;
    QList<QWidget*> dots_;
};

} // namespace mofan
