/*
 * Lays pages out side by side from one fractional page position. Drags, animated moves, jumps and
 * resizes all end in place(), which builds, positions and hides the pages for that number. A press
 * or a new move drops the running animation before the position changes again. An animated move
 * ends in settle(), which calls onPageChanged when the page differs from the last one reported.
 * The dots widget keeps its own index and has to be told of a change through setCurrent().
 */
#include "studio_tasks/views/knowledge/version_pager.h"

#include "kit/animation/clock_animation.h"
#include "kit/theme/palettes/studio_task_palette.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr qint64 kPagerMoveMs = 300;
constexpr qint64 kDotsChangeMs = 200;
constexpr double kPagerTurnShare = 0.25;
constexpr int kDotHeight = 8;
constexpr int kDotWide = 24;
constexpr int kDotNarrow = 8;
constexpr int kDotMargin = 4;
constexpr int kDotsRoom = 16; // above and below the dots together

} // namespace

VersionPager::VersionPager(int pageCount, int initialPage, PageBuilder build, QWidget* parent)
    : QWidget(parent), build_(std::move(build)), position_(std::clamp(initialPage, 0, std::max(0, pageCount - 1)))
{
    for (int i = 0; i < pageCount; ++i)
        pages_.append(nullptr);
    // The starting page counts as already reported, so a drag that falls back to it stays silent.
    reported_ = currentPage();
    setObjectName(QStringLiteral("versionPager"));
}

VersionPager::~VersionPager() = default;

int VersionPager::currentPage() const
{
    // Halves round away from zero: 1.4 gives page 1, 1.5 gives page 2.
    return static_cast<int>(std::lround(position_));
}

QWidget* VersionPager::pageAt(int index) const
{
    return index >= 0 && index < pages_.size() ? pages_[index] : nullptr;
}

int VersionPager::builtPageCount() const
{
    return static_cast<int>(std::count_if(pages_.begin(), pages_.end(), [](QWidget* page) { return page; }));
}

void VersionPager::moveTo(int index, bool animated)
{
    if (index < 0 || index >= pages_.size())
        return;
    // A running move would keep writing position_ from its ticks, so it is dropped before anything
    // else.
    move_.reset();
    if (!animated) {
        position_ = index;
        // A jump is recorded as reported here, so a later settle on the same page does not call
        // onPageChanged.
        reported_ = index;
        place();
        return;
    }
    // The start may lie between two pages, as after a drag, so the move continues from where the
    // pages stand.
    moveFrom_ = position_;
    moveTo_ = index;
    move_ = std::make_unique<ClockAnimation>(kPagerMoveMs);
    move_->setOnTick([this] {
        const double t = ClockAnimation::easeInOut().valueForProgress(move_->value());
        position_ = moveFrom_ + (moveTo_ - moveFrom_) * t;
        place();
    });
    move_->forward([this, index] { settle(index); });
}

void VersionPager::settle(int index)
{
    position_ = index;
    place();
    if (index != reported_) {
        reported_ = index;
        if (onPageChanged)
            onPageChanged(index);
    }
}

void VersionPager::place()
{
    const int w = width();
    for (int i = 0; i < pages_.size(); ++i) {
        const double offset = (i - position_) * w;
        // At a whole position this holds for one page; between two pages it holds for both
        // neighbours. At 1.3 pages 1 and 2 are built, not page 0.
        const bool inView = std::abs(i - position_) < 1.0;
        if (inView && !pages_[i] && build_) {
            pages_[i] = build_(i);
            pages_[i]->setParent(this);
            pages_[i]->installEventFilter(this);
            // Built pages stay shown beside the view and are clipped by it, so
            // their layout is done before they come into view.
            pages_[i]->show();
        }
        if (pages_[i]) {
            // With a width of 400 and position 1.5, page 1 sits at -200 and page 2 at 200.
            pages_[i]->setGeometry(static_cast<int>(std::lround(offset)), 0, w, height());
            pages_[i]->setVisible(std::abs(i - position_) < 1.5);
        }
    }
}

void VersionPager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void VersionPager::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || pages_.size() < 2)
        return QWidget::mousePressEvent(event);
    // A press catches a move in mid-flight, so the drag may start from a fraction such as 0.6.
    move_.reset();
    dragging_ = true;
    dragStartX_ = event->position().x();
    dragStartPosition_ = position_;
}

void VersionPager::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || width() <= 0)
        return QWidget::mouseMoveEvent(event);
    const double moved = (dragStartX_ - event->position().x()) / width();
    // The clamp stops the drag at the first and last page. Dragging left raises the position.
    position_ = std::clamp(dragStartPosition_ + moved, 0.0, static_cast<double>(pages_.size() - 1));
    place();
}

void VersionPager::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_)
        return QWidget::mouseReleaseEvent(event);
    dragging_ = false;
    const double moved = position_ - dragStartPosition_;
    // Short drags return to the page nearest the start. At a width of 400, 80 px is 0.2 and falls
    // back; 120 px from page 1 reaches 1.3 and goes on to page 2.
    int target = static_cast<int>(std::lround(dragStartPosition_));
    if (moved > kPagerTurnShare)
        target = static_cast<int>(std::ceil(position_));
    else if (moved < -kPagerTurnShare)
        target = static_cast<int>(std::floor(position_));
    target = std::clamp(target, 0, static_cast<int>(pages_.size()) - 1);
    moveTo(target, true);
}

// A drag that starts on a page (outside its selectable text) turns it too.
bool VersionPager::eventFilter(QObject* watched, QEvent* event)
{
    Q_UNUSED(watched);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
        || event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* widget = static_cast<QWidget*>(watched);
        // The page moves along with the drag, so its own coordinates would hide the movement. The
        // position is mapped to the pager, which stands still.
        QMouseEvent mapped(mouse->type(), mapFromGlobal(widget->mapToGlobal(mouse->position())),
                           mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers());
        if (event->type() == QEvent::MouseButtonPress)
            mousePressEvent(&mapped);
        else if (event->type() == QEvent::MouseMove)
            mouseMoveEvent(&mapped);
        else
            mouseReleaseEvent(&mapped);
        // The event ends here, so the page's own mouse handlers do not run.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

VersionDots::VersionDots(int count, int current, QColor accent, QColor idle, QWidget* parent)
    : QWidget(parent), count_(count), current_(current), accent_(accent), idle_(idle)
{
    setObjectName(QStringLiteral("versionDots"));
    setFixedHeight(kDotHeight + kDotsRoom);
}

VersionDots::~VersionDots() = default;

void VersionDots::setCurrent(int index)
{
    if (index == current_)
        return;
    // The dot being left is remembered so that it can shrink while the new one grows.
    previous_ = current_;
    current_ = index;
    change_ = std::make_unique<ClockAnimation>(kDotsChangeMs);
    change_->setOnTick([this] { update(); });
    change_->forward([this] { update(); });
}

double VersionDots::dotWidth(int index) const
{
    // Without an animation the change counts as finished. During one, both widths add up to 32 at
    // any t (16 and 16 halfway), so the row keeps its length and the other dots stay put.
    const double t = change_ ? change_->value() : 1.0;
    if (index == current_)
        return kDotNarrow + (kDotWide - kDotNarrow) * t;
    if (index == previous_)
        return kDotWide - (kDotWide - kDotNarrow) * t;
    return kDotNarrow;
}

QSize VersionDots::sizeHint() const
{
    // Three dots ask for 72 px and paint 64, which leaves 8 px to spare.
    return {count_ * (kDotNarrow + 2 * kDotMargin) + kDotWide, kDotHeight + 16};
}

void VersionDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    double total = 0;
    for (int i = 0; i < count_; ++i)
        total += dotWidth(i) + 2 * kDotMargin;
    double x = (width() - total) / 2;
    const double y = (height() - kDotHeight) / 2.0;
    const double t = change_ ? change_->value() : 1.0;
    for (int i = 0; i < count_; ++i) {
        x += kDotMargin;
        const double w = dotWidth(i);
        QColor colour = withAlpha(idle_, 0.3);
        // The new dot's opacity rises from 0.3 to 1 while the old one's falls from 1 to 0.3, where
        // the idle colour takes over.
        if (i == current_)
            colour = t >= 1.0 ? accent_ : QColor::fromRgbF(accent_.redF(), accent_.greenF(), accent_.blueF(),
                                                           static_cast<float>(0.3 + 0.7 * t));
        else if (i == previous_ && t < 1.0)
            colour = QColor::fromRgbF(accent_.redF(), accent_.greenF(), accent_.blueF(), static_cast<float>(1.0 - 0.7 * t));
        painter.setBrush(colour);
        painter.drawRoundedRect(QRectF(x, y, w, kDotHeight), kDotHeight / 2.0, kDotHeight / 2.0);
        x += w + kDotMargin;
    }
}

} // namespace mofan
