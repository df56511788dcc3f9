/*
 * Lays fixed-size items side by side in a horizontal scroll area and creates an item when the
 * viewport reaches it. Scroll moves, range changes, resizes and showing the strip all end in
 * onScrollChanged, which builds what is in view and then sets the edge arrows. An arrow press
 * records a start and a target and runs the animation, whose ticks move the scroll bar, so an
 * animated step takes the same path as any other scroll. An item's place follows from its index
 * alone, so building a later one never shifts its neighbours.
 */
#include "article_templates/views/template_strip.h"

#include "kit/animation/clock_animation.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kTemplateStripArrowIcon = 18;
constexpr double kTemplateStripArrowOpacity = 0.92;
// The round button in the middle of the arrow's edge column; the rest of the
// column stays the cards', so no icon or button under it is hidden.
constexpr int kTemplateStripArrowButton = 36;

// An arrow over the strip's edge: a round button of the surface, slightly
// see-through, with a chevron pointing where the strip goes. Only the button
// is drawn and takes the pointer.
class TemplateStripArrow : public TapArea {
public:
    TemplateStripArrow(bool forward, std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent)
    {
        setObjectName(forward ? QStringLiteral("scrollRight") : QStringLiteral("scrollLeft"));
        setAccessibleName(forward ? QStringLiteral("向右滚动") : QStringLiteral("向左滚动"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* icon = materialIcon(forward ? material::kArrowForwardIos : material::kArrowBackIosNew,
                                  kTemplateStripArrowIcon);
        // The icon lets the pointer through, so a press on the chevron reaches the arrow itself.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(icon, 0, Qt::AlignCenter);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        TapArea::resizeEvent(event);
        // A square mask around the button keeps its rounded edge smooth.
        setMask(QRegion(buttonSquare()));
    }

    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = isHovered() ? theme.colors.hoverBG3 : theme.colorScheme().surface;
        fill.setAlphaF(kTemplateStripArrowOpacity);
        p.setPen(QPen(theme.colors.shader5, 1));
        p.setBrush(fill);
        const QRectF square(buttonSquare());
        // In a 40 by 230 column the square is 40 wide at y 95 and the circle 36 wide at (2, 97),
        // which leaves 2 px inside the mask for its smoothed edge. The half pixel taken off below
        // keeps the 1 px outline within those 36.
        const QRectF button(square.center().x() - kTemplateStripArrowButton / 2.0,
                            square.center().y() - kTemplateStripArrowButton / 2.0, kTemplateStripArrowButton,
                            kTemplateStripArrowButton);
        p.drawEllipse(button.adjusted(0.5, 0.5, -0.5, -0.5));
    }

private:
    QRect buttonSquare() const
    {
        const int side = std::min(width(), height());
        return QRect((width() - side) / 2, (height() - side) / 2, side, side);
    }
};

} // namespace

TemplateStrip::TemplateStrip(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), pendingOffset_(std::max(0, params_.initialOffset))
{
    setObjectName(QStringLiteral("templateStrip"));
    setFixedHeight(kHeight);
    // One empty slot per item; a negative count is taken as none.
    items_.resize(std::size_t(std::max(0, params_.count)));

    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("templateStripItems"));
    content_->setFixedSize(std::max(0, params_.count) * kItemExtent, kHeight);
    scroll_ = plainScrollArea(content_, Qt::Horizontal);
    // The content keeps its full width, which gives the bar its range: 10 items are 2960 px, so a
    // viewport of 900 scrolls from 0 to 2060.
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setParent(this);

    QScrollBar* bar = scroll_->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] {
        onScrollChanged();
        if (params_.onScrolled)
            params_.onScrolled(scroll_->horizontalScrollBar()->value());
    });
    connect(bar, &QScrollBar::rangeChanged, this, [this] {
        QScrollBar* scrollBar = scroll_->horizontalScrollBar();
        // The bar cuts a value down to its current maximum, so the start offset stays pending
        // until the range can hold it. With 1000 pending and a maximum of 500 the strip goes to
        // 500 for now; once the maximum is 1200 it goes to 1000 and the offset is cleared, so
        // later range changes leave the position alone.
        if (pendingOffset_ > 0) {
            scrollBar->setValue(pendingOffset_);
            if (scrollBar->maximum() >= pendingOffset_)
                pendingOffset_ = 0;
        }
        onScrollChanged();
    });

    leftArrow_ = new TemplateStripArrow(false, [this] { scrollByItem(false); }, this);
    rightArrow_ = new TemplateStripArrow(true, [this] { scrollByItem(true); }, this);
    leftArrow_->hide();
    rightArrow_->hide();

    scrollAnimation_ = std::make_unique<ClockAnimation>(kScrollMs);
    scrollAnimation_->setOnTick([this] {
        const double progress = ClockAnimation::easeInOut().valueForProgress(scrollAnimation_->value());
        // Counting from the recorded start, not from the bar's present value, keeps rounding
        // errors from adding up over the ticks.
        scroll_->horizontalScrollBar()->setValue(scrollFrom_ + qRound((scrollTo_ - scrollFrom_) * progress));
    });
}

// Defined here because the header only forward-declares ClockAnimation, and destroying the
// unique_ptr needs the complete type.
TemplateStrip::~TemplateStrip() = default;

QWidget* TemplateStrip::builtItem(int index) const
{
    if (index < 0 || std::size_t(index) >= items_.size())
        return nullptr;
    return items_[std::size_t(index)];
}

int TemplateStrip::builtCount() const
{
    return int(std::count_if(items_.begin(), items_.end(), [](const QPointer<QWidget>& item) { return !item.isNull(); }));
}

QScrollBar* TemplateStrip::scrollBar() const
{
    return scroll_->horizontalScrollBar();
}

int TemplateStrip::scrollTarget(int position, int maxExtent, bool forward)
{
    // With a maximum of 300, a step forward from 100 stops at 300 instead of 396; a step back from
    // 100 stops at 0.
    if (forward)
        return std::min(position + kItemExtent, maxExtent);
    return std::max(position - kItemExtent, 0);
}

void TemplateStrip::scrollByItem(bool forward)
{
    QScrollBar* bar = scroll_->horizontalScrollBar();
    // Both ends are set before the animation starts, since its ticks read them. A press during a
    // running step counts from the position reached: at 148 on the way to 296 the new target is
    // 444, not 592.
    scrollFrom_ = bar->value();
    scrollTo_ = scrollTarget(scrollFrom_, bar->maximum(), forward);
    if (scrollTo_ == scrollFrom_)
        return;
    scrollAnimation_->setValue(0);
    scrollAnimation_->forward();
}

void TemplateStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scroll_->setGeometry(rect());
    leftArrow_->setGeometry(0, 0, kArrowWidth, height());
    rightArrow_->setGeometry(width() - kArrowWidth, 0, kArrowWidth, height());
    // Runs after the new geometry is set, so that it sees the new viewport width, and also covers
    // a resize that leaves the bar's range unchanged and so brings no signal.
    onScrollChanged();
}

void TemplateStrip::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    onScrollChanged();
}

void TemplateStrip::onScrollChanged()
{
    buildVisibleItems();
    updateArrows();
}

void TemplateStrip::buildVisibleItems()
{
    if (items_.empty() || !params_.buildItem)
        return;
    const int viewport = std::max(0, scroll_->viewport()->width());
    const int position = scroll_->horizontalScrollBar()->value();
    const int first = std::clamp(position / kItemExtent, 0, int(items_.size()) - 1);
    // At the far end of 10 items position plus viewport is 2960, which divides to 10, so the clamp
    // brings it back to the last index, 9. At position 300 with a viewport of 900 the items 1 to 4
    // are built.
    const int last = std::clamp((position + viewport) / kItemExtent, 0, int(items_.size()) - 1);
    for (int i = first; i <= last; ++i) {
        // The slot is a QPointer, so an item deleted elsewhere reads as null and is built again
        // when next in view. A builder that returns null is likewise asked again on the next pass.
        QPointer<QWidget>& item = items_[std::size_t(i)];
        if (item)
            continue;
        item = params_.buildItem(i);
        if (!item)
            continue;
        item->setParent(content_);
        item->setGeometry(i * kItemExtent, 0, kItemWidth, kHeight);
        // A child added to a parent that is already visible stays hidden until it is shown.
        item->show();
    }
}

void TemplateStrip::updateArrows()
{
    const QScrollBar* bar = scroll_->horizontalScrollBar();
    canScrollLeft_ = bar->value() > 0;
    canScrollRight_ = bar->value() < bar->maximum();
    leftArrow_->setVisible(canScrollLeft_);
    rightArrow_->setVisible(canScrollRight_);
    leftArrow_->raise();
    rightArrow_->raise();
}

} // namespace mofan
