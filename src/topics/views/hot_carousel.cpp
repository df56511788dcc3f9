/*
 * Draws and moves an endless strip from one number, position_, counted in slides and free to run
 * past either end; wrapIndex folds it back to a real slide. The timer, arrows and dots go through
 * animateTo, whose ticks call setPosition, while a drag calls setPosition directly. Painting and
 * hit testing take their geometry from position_. Covers arrive later from detached coroutines and
 * fill covers_, which is indexed like slides_. Without slides the controls are not created, so
 * code that uses them or divides by the slide count must not run.
 */
#include "topics/views/hot_carousel.h"

#include "topics/views/hot_cover_image.h"
#include "topics/views/hot_source_logo.h"
#include "topics/views/hot_topic_pages.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/icons/svg_icon.h"
#include "kit/images/network_image.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {
constexpr double kHotCarouselCornerRadius = 10;
constexpr double kHotCarouselTitleFontSize = typeStep::kTitle;
constexpr int kHotCarouselTitleWeight = 700;
constexpr int kTitleMaxLines = 2;
constexpr double kTitleInset = spaceStep::kXl;
constexpr int kHotCarouselLogoSize = 36;
constexpr double kLogoInset = spaceStep::kMd;
constexpr int kArrowButtonSize = 40;
constexpr int kArrowIconSize = 28;
constexpr int kArrowInset = spaceStep::kSm;
constexpr int kDotSize = 8;
constexpr int kDotGap = spaceStep::kSm;
// Many slides on a narrow strip: the dots get smaller and closer, down to
// these (the least that still reads as a dot and a gap), so that their row
// stays on the centre slide.
constexpr int kMinDotSize = 2;
constexpr int kMinDotGap = 1;
constexpr int kDotsBottom = 10;
constexpr double kOtherDotOpacity = 0.4;
constexpr int kDragThreshold = 5;
constexpr double kSnapShare = 0.2;

// The standard easing of an automatic turn: fast out, slow in.
QEasingCurve fastOutSlowIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // Two control points and the end point; the last segment has to end at (1, 1) for the curve to
    // finish at its full value.
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// Folds an endless position into 0..n-1. The remainder in C++ keeps the sign of k, so with n = 5,
// k = -1 gives -1 and then 4, while k = 7 gives 2. n must be above zero.
int wrapIndex(long long k, int n)
{
    const long long m = k % n;
    return int(m < 0 ? m + n : m);
}

// The text cut to at most maxLines lines at the width, the last one with an
// ellipsis when the text goes on.
QStringList elidedLines(const QString& text, const QFont& font, double width, int maxLines)
{
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before textLength() is read, because it decides where the line
        // breaks.
        line.setLineWidth(width);
        // The last allowed line takes all the remaining text, not just what the layout put on it,
        // so that elidedText can tell whether anything is cut off. A rest that fits comes back
        // without an ellipsis.
        if (lines.size() == maxLines - 1) {
            const QString rest = text.mid(line.textStart());
            lines << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

// A dot of the row under the slides: moving the pointer onto it is enough.
class CarouselDot : public QWidget {
public:
    CarouselDot(std::function<void()> onEnter, QWidget* parent) : QWidget(parent), onEnter_(std::move(onEnter))
    {
        // A starting size; placeControls() sets it again whenever the strip is laid out.
        setFixedSize(kDotSize, kDotSize);
        setCursor(Qt::PointingHandCursor);
    }
    void setCurrent(bool current)
    {
        current_ = current;
        update();
    }
    bool isCurrent() const { return current_; }

protected:
    void enterEvent(QEnterEvent* e) override
    {
        QWidget::enterEvent(e);
        if (onEnter_)
            onEnter_();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QColor white = themeOf(this).fixedColors.carouselControl;
        p.setBrush(current_ ? white : withOpacity(white, kOtherDotOpacity));
        p.drawEllipse(QRectF(rect()));
    }

private:
    std::function<void()> onEnter_;
    bool current_ = false;
};

} // namespace

int HotCarousel::heightFor(int windowHeight)
{
    // A window 1200 high gives 360; one 900 high would give 270 and gets the minimum of 300.
    return std::max(int(kHeightShare * windowHeight), kMinHeight);
}

HotCarousel::HotCarousel(QList<HotCarouselSlide> slides, QWidget* parent)
    : QWidget(parent), slides_(std::move(slides)), covers_(std::size_t(slides_.size()))
{
    setObjectName(QStringLiteral("hotCarousel"));
    // previous_, next_ and dotRow_ stay null from here on and no timer starts.
    if (slides_.isEmpty())
        return;
    setCursor(Qt::PointingHandCursor);

    const QColor white = themeOf(this).fixedColors.carouselControl;
    auto arrow = [&](const char* icon, std::function<void()> action) {
        TooltipIconButton::Params p;
        p.width = kArrowButtonSize;
        p.icon = new SvgIcon(QString::fromLatin1(icon), QSize(kArrowIconSize, kArrowIconSize));
        p.iconColor = white;
        p.onPressed = std::move(action);
        return new TooltipIconButton(std::move(p), this);
    };
    previous_ = arrow("assets/icons/24x/chevron_left.svg", [this] { showPrevious(); });
    previous_->setObjectName(QStringLiteral("previousSlide"));
    next_ = arrow("assets/icons/24x/chevron_right.svg", [this] { showNext(); });
    next_->setObjectName(QStringLiteral("nextSlide"));

    dotRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(dotRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kDotGap);
    for (int i = 0; i < slides_.size(); ++i) {
        // Each dot captures its own index, so entering it calls showSlide with that slide.
        auto* dot = new CarouselDot([this, i] { showSlide(i); }, dotRow_);
        dot->setCurrent(i == 0);
        row->addWidget(dot);
        dots_.append(dot);
    }

    for (int i = 0; i < slides_.size(); ++i)
        if (!slides_[i].item.cover.isEmpty())
            runDetached(loadCover(QPointer<HotCarousel>(this), i, slides_[i].item.cover));
    restartAutoTurn();
}

HotCarousel::~HotCarousel() = default;

// A static coroutine with its parameters by value: the frame owns the address and a guarded
// pointer, and no bare this is kept across the wait.
QCoro::Task<> HotCarousel::loadCover(QPointer<HotCarousel> self, int index, QString url)
{
    const QImage image = co_await loadNetworkImage(url);
    // The strip may have been destroyed during the wait, so self is tested before any member is
    // touched. A null image leaves the slide on its placeholder colour.
    if (!self || image.isNull())
        co_return;
    self->covers_[std::size_t(index)] = image;
    self->update();
}

void HotCarousel::restartAutoTurn()
{
    // Assigning a new handle starts a fresh period, which is how a manual move gets a full 4 s
    // before the next automatic turn.
    autoTurn_ = Clock::instance().periodic(kAutoTurnMs, [this] {
        // A tick that falls during a press or a running glide is dropped, not postponed; the next
        // chance is one period later.
        if (pressed_ || (move_ && move_->isAnimating()))
            return;
        // The target is not wrapped. With 3 slides, position 2 goes on to 3, which draws slide 0,
        // so the strip keeps turning forward instead of running back.
        animateTo(std::round(position_) + 1, kAutoTurnDurationMs, fastOutSlowIn());
    });
}

void HotCarousel::showNext()
{
    // Counts from the nearest slide, even in mid-move: from 1.3 the target is 2, from 1.6 it is 3.
    manualMove(std::round(position_) + 1);
}

void HotCarousel::showPrevious()
{
    manualMove(std::round(position_) - 1);
}

void HotCarousel::showSlide(int index)
{
    if (slides_.isEmpty() || index < 0 || index >= slides_.size())
        return;
    const int n = int(slides_.size());
    const long long base = std::llround(position_);
    // The forward distance from the current slide, 0 to n-1; more than half way round is turned
    // into a backward step. With 5 slides at position 4, index 0 gives step 1 and target 5, while
    // index 3 gives 4, then -1, and target 3. With an even count, a slide exactly opposite is
    // reached forwards.
    long long step = wrapIndex(index - wrapIndex(base, n), n);
    if (step > n / 2)
        step -= n;
    manualMove(double(base + step));
}

void HotCarousel::manualMove(double target)
{
    if (slides_.isEmpty())
        return;
    // The timer restarts below even when animateTo has nothing to do because the strip is already
    // at the target.
    animateTo(target, kMoveMs, QEasingCurve(QEasingCurve::Linear));
    restartAutoTurn();
}

void HotCarousel::animateTo(double target, qint64 durationMs, QEasingCurve curve)
{
    if (target == position_)
        return;
    // Starting from the current position, fractional or not, lets a new move take over from an
    // unfinished one without a jump.
    moveFrom_ = position_;
    moveTo_ = target;
    moveCurve_ = std::move(curve);
    // Replacing the pointer destroys the earlier animation, so a single one drives the strip at a
    // time.
    move_ = std::make_unique<ClockAnimation>(durationMs);
    move_->setOnTick([this] { setPosition(moveFrom_ + (moveTo_ - moveFrom_) * moveCurve_.valueForProgress(move_->value())); });
    move_->forward();
}

void HotCarousel::setPosition(double position)
{
    position_ = position;
    // The current slide changes half way between two: at 0.6 it is already slide 1. With 5 slides,
    // position -1 gives 4. The division by the slide count means this must not be called on an
    // empty strip.
    const int index = wrapIndex(std::llround(position_), int(slides_.size()));
    if (index != current_) {
        current_ = index;
        for (int i = 0; i < dots_.size(); ++i)
            static_cast<CarouselDot*>(dots_[i])->setCurrent(i == current_);
    }
    update();
}

double HotCarousel::slideWidth() const
{
    return kViewportFraction * width();
}

QRectF HotCarousel::slideRect(int index) const
{
    if (slides_.isEmpty())
        return {};
    const int n = int(slides_.size());
    // The copy of the slide nearest to the current position.
    const long long base = std::llround(position_);
    long long step = wrapIndex(index - wrapIndex(base, n), n);
    if (step > n / 2)
        step -= n;
    const double offset = double(base + step) - position_;
    // Shrinks evenly up to one slide away and no further: 1.0 at the centre, 0.85 at an offset of
    // 0.5, and 0.7 from 1 on.
    const double scale = 1.0 - kEnlargeFactor * std::min(std::abs(offset), 1.0);
    const QSizeF size(slideWidth() * scale, height() * scale);
    // Centres lie one unscaled slide width apart, and the scaling is about each centre. In a strip
    // 1000 wide a slide is 800, so the next one is centred at 1300 and drawn 560 wide.
    const QPointF centre(width() / 2.0 + offset * slideWidth(), height() / 2.0);
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

void HotCarousel::paintEvent(QPaintEvent*)
{
    if (slides_.isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const int n = int(slides_.size());
    // Six places on the endless strip are considered, from two before the whole part of the
    // position to three after. k is a place, not a slide, so with few slides the same one can come
    // up more than once.
    const long long first = (long long)std::floor(position_) - 2;
    // Farther slides first, so the centre one lies on top.
    std::vector<std::pair<double, long long>> order;
    for (long long k = first; k <= first + 5; ++k)
        order.emplace_back(std::abs(double(k) - position_), k);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [distance, k] : order) {
        const double offset = double(k) - position_;
        // Skips places centred more than one strip width from the middle, which at 0.8 per slide
        // means offsets beyond 1.25.
        if (std::abs(offset) * slideWidth() > width())
            continue;
        const double scale = 1.0 - kEnlargeFactor * std::min(distance, 1.0);
        const QPointF centre(width() / 2.0 + offset * slideWidth(), height() / 2.0);
        p.save();
        p.translate(centre);
        // Scaling the painter instead of the box makes the title, logo and corners shrink together
        // with the cover; paintSlide works at full size around the origin.
        p.scale(scale, scale);
        paintSlide(p, wrapIndex(k, n), QRectF(-slideWidth() / 2, -height() / 2.0, slideWidth(), height()));
        p.restore();
    }
}

void HotCarousel::paintSlide(QPainter& p, int index, const QRectF& box) const
{
    const FixedColors& fixed = themeOf(this).fixedColors;
    const HotCarouselSlide& slide = slides_[index];
    QPainterPath clip;
    clip.addRoundedRect(box, kHotCarouselCornerRadius, kHotCarouselCornerRadius);
    p.save();
    // The rounded clip holds for everything drawn until the matching restore, so the cover and the
    // shade both get the corners.
    p.setClipPath(clip);
    const QImage& cover = covers_[std::size_t(index)];
    if (cover.isNull())
        p.fillRect(box, fixed.coverPlaceholder);
    else
        p.drawImage(box, cover, coverSourceRect(cover.size(), box.size()));
    QLinearGradient shade(box.bottomLeft(), box.topLeft());
    shade.setColorAt(0, fixed.slideShade);
    shade.setColorAt(1, withOpacity(fixed.slideShade, 0));
    p.fillRect(box, shade);

    QFont font = this->font();
    font.setPixelSize(qRound(kHotCarouselTitleFontSize));
    font.setWeight(QFont::Weight(kHotCarouselTitleWeight));
    p.setFont(font);
    p.setPen(fixed.slideText);
    const double textWidth = box.width() - 2 * kTitleInset;
    const QStringList lines = elidedLines(slide.item.title, font, textWidth, kTitleMaxLines);
    const QFontMetricsF metrics(font);
    // The block is placed from the bottom up by the number of lines there really are, so a
    // one-line title ends at the same height as a two-line one.
    double y = box.bottom() - kTitleInset - metrics.height() * lines.size();
    for (const QString& line : lines) {
        p.drawText(QRectF(box.left() + kTitleInset, y, textWidth, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   line);
        y += metrics.height();
    }

    const QPixmap logo = hotSourceLogoPicture(slide.sourceKey);
    // Without a picture for the source, the corner stays empty.
    if (!logo.isNull()) {
        const QRectF at(box.right() - kLogoInset - kHotCarouselLogoSize, box.top() + kLogoInset, kHotCarouselLogoSize, kHotCarouselLogoSize);
        p.drawPixmap(at, logo, QRectF(logo.rect()));
    }
    p.restore();
}

void HotCarousel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeControls();
}

void HotCarousel::placeControls()
{
    if (slides_.isEmpty())
        return;
    // On the centre slide's edges: white arrows beside it would sit on the
    // page's background, unseen in the light theme.
    const int middle = (height() - kArrowButtonSize) / 2;
    // The strip's margin beside the centre slide: 100 on each side when the strip is 1000 wide.
    const int slideLeft = int((width() - slideWidth()) / 2);
    previous_->move(slideLeft + kArrowInset, middle);
    next_->move(width() - slideLeft - kArrowInset - kArrowButtonSize, middle);
    const int n = int(dots_.size());
    const int room = std::max(0, int(slideWidth() - 2 * kTitleInset));
    int dotSize = kDotSize;
    int dotGap = kDotGap;
    if (n > 1 && n * kDotSize + (n - 1) * kDotGap > room) {
        // Adding one gap to the room makes n equal steps of dot plus gap. As an example with a gap
        // of 8, 40 dots need 632 px; in a room of 300 the pitch is 308 / 40 = 7, the dot 3 and the
        // gap 4, for a row of 276.
        const int pitch = (room + kDotGap) / n;
        dotSize = std::clamp(pitch / 2, kMinDotSize, kDotSize);
        dotGap = std::max(kMinDotGap, pitch - dotSize);
    }
    for (QWidget* dot : dots_)
        dot->setFixedSize(dotSize, dotSize);
    dotRow_->layout()->setSpacing(dotGap);
    // The dot sizes and spacing must be set before this, and the row can be centred only once its
    // new width is known.
    dotRow_->adjustSize();
    dotRow_->move((width() - dotRow_->width()) / 2, height() - kDotsBottom - dotRow_->height());
    previous_->raise();
    next_->raise();
    dotRow_->raise();
}

int HotCarousel::slideAt(QPointF point) const
{
    // The centre slide lies on top of its neighbours.
    std::optional<int> best;
    double bestDistance = 0;
    for (int i = 0; i < slides_.size(); ++i) {
        const QRectF box = slideRect(i);
        if (!box.contains(point))
            continue;
        // Where boxes share the point, the one whose centre is nearest the strip's middle wins. A
        // point outside every slide gives -1, which the release handler takes as no click.
        const double distance = std::abs(box.center().x() - width() / 2.0);
        if (!best || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best.value_or(-1);
}

void HotCarousel::mousePressEvent(QMouseEvent* event)
{
    if (slides_.isEmpty() || event->button() != Qt::LeftButton) {
        // An ignored press passes on to the parent widget, and with no dragStart_ set the move and
        // release handlers do nothing.
        event->ignore();
        return;
    }
    // Holds back the automatic turn until the release, even if the pointer does not move.
    pressed_ = true;
    dragStart_ = event->position();
    dragStartPosition_ = position_;
    dragged_ = false;
    event->accept();
}

void HotCarousel::mouseMoveEvent(QMouseEvent* event)
{
    // The width test also guards the division below.
    if (!dragStart_ || slideWidth() <= 0)
        return;
    const double dx = event->position().x() - dragStart_->x();
    // Up to this distance the press still counts as a click; once dragged_ is set, small movements
    // count too, even back near the start.
    if (!dragged_ && std::abs(dx) < kDragThreshold)
        return;
    // Done once, as the drag begins; a glide still running would otherwise keep setting the
    // position against the pointer.
    if (!dragged_ && move_)
        move_->stop();
    dragged_ = true;
    // Worked out from the drag's start, not step by step, so rounding does not add up. Dragging
    // 400 px left over slides 800 wide adds 0.5.
    setPosition(dragStartPosition_ - dx / slideWidth());
}

void HotCarousel::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragStart_)
        return;
    pressed_ = false;
    dragStart_.reset();
    event->accept();
    if (dragged_) {
        // Snaps to the nearest slide, or on to the next one the drag went a fifth of the way to.
        const double moved = position_ - dragStartPosition_;
        double target = std::round(position_);
        // From position 2, a drag to 2.3 still rounds to 2 but has passed 0.2, so it goes on to 3;
        // one to 2.15 goes back to 2. A drag to 2.6 rounds to 3 already and gets no extra step.
        if (std::abs(moved) >= kSnapShare && target == std::round(dragStartPosition_))
            target += moved > 0 ? 1 : -1;
        manualMove(target);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const int index = slideAt(event->position());
    if (index >= 0)
        openHotDetail(slides_[index].item);
}

} // namespace mofan
