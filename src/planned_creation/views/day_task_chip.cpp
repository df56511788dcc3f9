/*
 * Paints and measures one day's tasks without child widgets, either as a scrolling column of
 * titled chips or as small status dots with a count badge. DayTaskChip supplies the height and
 * drawing of a chip, and DayTaskChipList builds its scroll range, hit tests and painting on that
 * height, so the three agree. The list's offset_ is clamped again whenever the tasks or the size
 * change. The markers run one layout routine both to report their height and to paint. Taps reach
 * the owner through callbacks that are copied before they run.
 */
#include "planned_creation/views/day_task_chip.h"

#include "planned_creation/models/planned_calendar_month.h"
#include "planned_creation/views/task_detail_styles.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr double kChipPaddingX = 6;
constexpr double kChipPaddingY = 2;
constexpr double kChipRadius = 4;
constexpr double kChipGap = 4;
constexpr double kChipNarrowGap = 2;
constexpr double kChipFont = typeStep::kCaptionSmall;
constexpr double kChipNarrowFont = typeStep::kMicro;
constexpr double kChipFill = 0.1;
constexpr double kChipFrame = 0.3;
constexpr double kChipFrameWidth = 0.5;
constexpr double kChipDarkTitle = 0.9;
constexpr double kChipScrollBar = 2;
constexpr double kMarkersBadgeFont = 8;
constexpr double kMarkersBadgePadding = 2;
constexpr double kMarkersBadgeRadius = 4;
constexpr double kMarkersBoxRadius = 10;
constexpr double kMarkersHoverTint = 0.08;

// The width is a parameter because a chip may be measured for a width the host doesn't have yet,
// as in heightForWidth(). Measuring and painting must both pick the font here, or titles would not
// fit their boxes. A width of exactly 60 still gets the larger size.
QFont chipFont(const QWidget* host, double width)
{
    TextStyle style = themeOf(host).textTheme.bodyMedium;
    style.fontSize = width < DayTaskChip::kNarrowWidth ? kChipNarrowFont : kChipFont;
    style.fontWeight = 400;
    return style.font(host->font());
}

// Chinese titles come from a fallback font that stands taller than the
// font's own line, so the line is as tall as such a glyph.
double chipLineHeight(const QFont& font)
{
    // The larger of the font's own line height and the sample glyphs' bounds is taken, then
    // rounded up to whole pixels.
    const QFontMetricsF metrics(font);
    return std::ceil(std::max(metrics.height(), metrics.boundingRect(QStringLiteral("计划任务")).height()));
}

QFont markersBadgeFont(const QWidget* host)
{
    TextStyle style = themeOf(host).textTheme.bodyMedium;
    style.fontSize = kMarkersBadgeFont;
    style.fontWeight = 700;
    return style.font(host->font());
}

} // namespace

double DayTaskChip::height(const QWidget* host, double width)
{
    return chipLineHeight(chipFont(host, width)) + 2 * kChipPaddingY;
}

void DayTaskChip::paint(QPainter& painter, const QRectF& box, const ScheduledTask& task, const QWidget* host)
{
    const QColor color = taskStatusColor(task.status, themeOf(host));
    const bool narrow = box.width() < kNarrowWidth;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(withOpacity(color, kChipFill));
    painter.setPen(QPen(withOpacity(color, kChipFrame), kChipFrameWidth));
    // A stroke is centred on its path, so insetting by half the pen width keeps the whole frame
    // inside `box`.
    const double half = kChipFrameWidth / 2;
    painter.drawRoundedRect(box.adjusted(half, half, -half, -half), kChipRadius, kChipRadius);

    const QRectF inner = box.adjusted(kChipPaddingX, kChipPaddingY, -kChipPaddingX, -kChipPaddingY);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(inner.left(), inner.center().y() - kDot / 2, kDot, kDot));

    // For a box from 0 to 100 the inner area runs from 6 to 94, the dot from 6 to 11, and the
    // title from 15 to 94. A box 50 wide uses the narrow gap, so its title runs from 13 to 44. In
    // a very small box the title's width stops at 0 instead of turning negative.
    const double textLeft = inner.left() + kDot + (narrow ? kChipNarrowGap : kChipGap);
    const QRectF textBox(textLeft, inner.top(), std::max(0.0, inner.right() - textLeft), inner.height());
    const QFont font = chipFont(host, box.width());
    painter.setFont(font);
    painter.setPen(themeOf(host).isDark() ? withOpacity(color, kChipDarkTitle) : color);
    const QString title = QFontMetricsF(font).elidedText(task.title, Qt::ElideRight, textBox.width());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, title);
    // The list paints its chips with one shared painter, so pen, brush and font are put back for
    // the next one.
    painter.restore();
}

DayTaskChipList::DayTaskChipList(TaskAction onTap, TaskAction onLongPress, QWidget* parent)
    : TapArea({}, parent), onTap_(std::move(onTap)), onLongPress_(std::move(onLongPress))
{
    // This handler is empty because the longPress() override does the work, as it has to find the
    // pressed chip first.
    setOnLongPress([] {});
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DayTaskChipList::setTasks(PlannedTaskList tasks)
{
    tasks_ = std::move(tasks);
    // The scroll position is kept where it still fits; a shorter list pulls it back to the new
    // end. The layout is then told, since the preferred height depends on the number of tasks.
    clampOffset();
    updateGeometry();
    update();
}

double DayTaskChipList::pitch() const
{
    return DayTaskChip::height(this, width()) + DayTaskChip::kSpacing;
}

int DayTaskChipList::contentHeightForWidth(int width) const
{
    // The spacing below the last chip counts too: three chips of 18 with 2 below each take 60.
    return int(std::ceil((DayTaskChip::height(this, width) + DayTaskChip::kSpacing) * tasks_.size()));
}

int DayTaskChipList::contentHeight() const
{
    return contentHeightForWidth(width());
}

QRectF DayTaskChipList::chipRect(int index) const
{
    const double step = pitch();
    // The top is negative for a chip scrolled partly or wholly above the list. The index is not
    // checked against the tasks.
    return QRectF(0, index * step - offset_, width(), step - DayTaskChip::kSpacing);
}

int DayTaskChipList::chipAt(const QPoint& pos) const
{
    if (!rect().contains(pos))
        return -1;
    const double step = pitch();
    // Dividing by the pitch finds the slot, and the final check rejects the spacing at its bottom.
    // With chips 18 high and a pitch of 20, an unscrolled y of 25 gives chip 1, while 19 falls in
    // slot 0 but below its chip and gives -1.
    const int index = int(std::floor((pos.y() + offset_) / step));
    if (index < 0 || index >= tasks_.size())
        return -1;
    return chipRect(index).contains(pos) ? index : -1;
}

QSize DayTaskChipList::sizeHint() const
{
    return {int(kChipPaddingX * 4), contentHeight()};
}

int DayTaskChipList::heightForWidth(int width) const
{
    return contentHeightForWidth(width);
}

bool DayTaskChipList::startsTap(const QPoint& pos) const
{
    // Presses between chips or below the last one start no tap.
    return chipAt(pos) >= 0;
}

void DayTaskChipList::tap()
{
    actOnPressedChip(onTap_);
}

void DayTaskChipList::longPress()
{
    actOnPressedChip(onLongPress_);
}

void DayTaskChipList::actOnPressedChip(const TaskAction& action)
{
    // The chip is looked up from where the press began, at the current scroll offset.
    const int index = chipAt(pressPosition());
    if (index < 0 || !action)
        return;
    // The action may close what holds the list: it runs from copies.
    const TaskAction run = action;
    const Ref<ScheduledTask> task = tasks_.at(index);
    run(task);
}

void DayTaskChipList::clampOffset()
{
    // The inner max keeps the upper bound at 0 when all chips fit; std::clamp requires that it is
    // not below the lower bound.
    offset_ = std::clamp(offset_, 0, std::max(0, contentHeight() - height()));
}

void DayTaskChipList::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    // A new width can also switch the chip font and so change the content height, not just the
    // visible part.
    clampOffset();
}

void DayTaskChipList::wheelEvent(QWheelEvent* event)
{
    // How far the content can scroll; when everything fits, the event is left for the parent.
    const int room = contentHeight() - height();
    if (room <= 0) {
        event->ignore();
        return;
    }
    const int before = offset_;
    // Pixel deltas are used as they come. Otherwise a notch of 120 moves one pitch, rounded up:
    // with a pitch of 20, a notch of -120 takes the offset from 30 to 50 if there is that much
    // room.
    const int step = event->pixelDelta().isNull() ? event->angleDelta().y() / 120 * int(std::ceil(pitch()))
                                                  : event->pixelDelta().y();
    offset_ = std::clamp(offset_ - step, 0, room);
    if (offset_ == before) {
        // At its end the list lets the grid scroll on.
        event->ignore();
        return;
    }
    event->accept();
    update();
}

void DayTaskChipList::paintEvent(QPaintEvent*)
{
    if (tasks_.isEmpty())
        return;
    QPainter painter(this);
    painter.setClipRect(rect());
    const double step = pitch();
    // Only chips touching the visible part are painted. With a pitch of 20, offset 30 and height
    // 50, these are chips 1 to 4, or fewer if the day has fewer tasks.
    const int first = std::max(0, int(std::floor(offset_ / step)));
    const int last = std::min<int>(tasks_.size() - 1, int(std::floor((offset_ + height()) / step)));
    for (int i = first; i <= last; ++i)
        DayTaskChip::paint(painter, chipRect(i), *tasks_.at(i), this);
    const int content = contentHeight();
    if (content > height()) {
        // A thin bar shows that more chips lie below or above.
        const double share = double(height()) / content;
        const double barHeight = std::max(8.0, height() * share);
        // The bar's free travel is matched to the scroll range. With content 200 and height 50 the
        // bar is 12.5 high, and at the last offset, 150, its top is 37.5, so it ends exactly at
        // the bottom.
        const double top = (height() - barHeight) * offset_ / double(content - height());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(themeColorsOf(this).shader4, 0.6));
        painter.drawRoundedRect(QRectF(width() - kChipScrollBar, top, kChipScrollBar, barHeight), 1, 1);
    }
}

DayTaskMarkers::DayTaskMarkers(std::function<void(DayTaskMarkers*)> onOpen, QWidget* parent)
    : TapArea({}, parent), onOpen_(std::move(onOpen))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DayTaskMarkers::setTasks(PlannedTaskList tasks)
{
    tasks_ = std::move(tasks);
    updateGeometry();
    update();
}

int DayTaskMarkers::capacity() const
{
    return dayMarkerCapacity(width());
}

QList<QColor> DayTaskMarkers::dotColors() const
{
    QList<QColor> colors;
    const int shown = std::min<int>(tasks_.size(), capacity());
    for (int i = 0; i < shown; ++i)
        colors << taskStatusColor(tasks_.at(i)->status, themeOf(this));
    return colors;
}

QString DayTaskMarkers::badgeText() const
{
    // Five tasks with room for three dots give "+2".
    const int rest = int(tasks_.size()) - capacity();
    return rest > 0 ? QStringLiteral("+%1").arg(rest) : QString();
}

double DayTaskMarkers::badgeWidth(int capacity) const
{
    // With room for one dot only, the badge is a square as wide as it is high, whatever its text
    // measures.
    if (capacity == 1)
        return kBadgeHeight;
    const QString text = QStringLiteral("+%1").arg(std::max<int>(0, int(tasks_.size()) - capacity));
    return std::ceil(QFontMetricsF(markersBadgeFont(this)).horizontalAdvance(text)) + 2 * kMarkersBadgePadding;
}

QList<DayTaskMarkers::Item> DayTaskMarkers::layoutItems(double width) const
{
    QList<Item> items;
    if (tasks_.isEmpty())
        return items;
    const int fit = dayMarkerCapacity(width);
    const int dots = std::min<int>(tasks_.size(), fit);
    const bool badge = tasks_.size() > fit;
    // Items wrap into runs, each run centred in the row.
    const double room = std::max(1.0, width - 2 * kPadding);
    // Starts with one empty run so that last() is valid for the first item.
    QList<QList<Item>> runs(1);
    double runWidth = 0;
    auto place = [&](double w, double h, int task) {
        // An item moves to a new run only if the current one already holds something, so an item
        // wider than the room still gets placed instead of wrapping again.
        if (!runs.last().isEmpty() && runWidth + kGap + w > room) {
            runs.append(QList<Item>());
            runWidth = 0;
        }
        runWidth += (runs.last().isEmpty() ? 0 : kGap) + w;
        runs.last().append({QRectF(0, 0, w, h), task});
    };
    for (int i = 0; i < dots; ++i)
        place(kDot, kDot, i);
    if (badge)
        place(badgeWidth(fit), kBadgeHeight, -1);
    // Within a run the items are centred vertically on the tallest. At width 40 the room is 36:
    // three dots use 22 and start at x 9, and a badge 14 wide would need 38, so it wraps to a run
    // starting at y 10.
    double top = kPadding;
    for (QList<Item>& run : runs) {
        double used = 0;
        double tallest = 0;
        for (const Item& item : run) {
            used += item.box.width();
            tallest = std::max(tallest, item.box.height());
        }
        used += kGap * (run.size() - 1);
        double x = kPadding + std::max(0.0, (room - used) / 2);
        for (Item& item : run) {
            item.box.moveTo(x, top + (tallest - item.box.height()) / 2);
            x += item.box.width() + kGap;
            items.append(item);
        }
        top += tallest + kGap;
    }
    return items;
}

QSize DayTaskMarkers::sizeHint() const
{
    return {int(kDot + 2 * kPadding), heightForWidth(width())};
}

int DayTaskMarkers::heightForWidth(int width) const
{
    // Lays the items out for the asked width, not the current one. In a layout whose lowest item
    // ends at y 22 the result is 24, with the bottom padding; a day without tasks takes no height.
    const QList<Item> items = layoutItems(width);
    double bottom = 0;
    for (const Item& item : items)
        bottom = std::max(bottom, item.box.bottom());
    return items.isEmpty() ? 0 : int(std::ceil(bottom + kPadding));
}

void DayTaskMarkers::tap()
{
    if (onOpen_ && !tasks_.isEmpty()) {
        // The callback runs from a copy, so it stays valid even if it destroys these markers.
        const auto open = onOpen_;
        open(this);
    }
}

void DayTaskMarkers::paintEvent(QPaintEvent*)
{
    if (tasks_.isEmpty())
        return;
    const AppThemeColors& colors = themeColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (isHovered()) {
        painter.setBrush(withOpacity(colors.primary, kMarkersHoverTint));
        painter.drawRoundedRect(QRectF(rect()), kMarkersBoxRadius, kMarkersBoxRadius);
    }
    const QFont badgeFont = markersBadgeFont(this);
    for (const Item& item : layoutItems(width())) {
        // Task indexes mark dots; -1 marks the badge, which alone needs a pen for its text.
        if (item.task >= 0) {
            painter.setBrush(taskStatusColor(tasks_.at(item.task)->status, themeOf(this)));
            painter.drawEllipse(item.box);
            continue;
        }
        painter.setBrush(withOpacity(colors.primary, 0.1));
        painter.drawRoundedRect(item.box, kMarkersBadgeRadius, kMarkersBadgeRadius);
        painter.setPen(colors.primary);
        painter.setFont(badgeFont);
        painter.drawText(item.box, Qt::AlignCenter | Qt::TextDontClip, badgeText());
        painter.setPen(Qt::NoPen);
    }
}

} // namespace mofan
