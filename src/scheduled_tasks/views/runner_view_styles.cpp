/*
 * Turns task statuses and run steps into labels, colours and icons, and paints the small boxes and
 * badges around them. Glyphs start as SVG text, which SvgIcon renders at a square size in one
 * tint. Colours arrive in two ways: some are passed in as fixed values and stay until a setter
 * replaces them, others are looked up from the theme at paint time or at a palette change. A
 * caller that passes a fixed colour therefore has to pass a new one when the theme changes.
 */
#include "scheduled_tasks/views/runner_view_styles.h"

#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/palettes/scheduled_tasks_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QPainter>

namespace mofan {

namespace {

constexpr int kTaskFrameBoxRadius = spaceStep::kSmMd;
constexpr double kTaskFrameTintOpacity = 0.08;
constexpr double kTaskFrameTintBorderOpacity = 0.3;
constexpr double kTaskGlyphBadgeTintOpacity = 0.12;
// The glyph fills this share of its badge.
constexpr double kTaskGlyphBadgeGlyphShare = 0.5;

// Line pictures on a 24 grid, stroked; SvgIcon tints them.
QByteArray runnerLineSvg(const char* body)
{
    // Nothing is filled under this root, so the solid shape in play() writes a root of its own;
    // under this one it would also gain an outline 1.8 wide.
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\" "
                      "fill=\"none\" stroke=\"#000\" stroke-width=\"1.8\" stroke-linecap=\"round\" "
                      "stroke-linejoin=\"round\">")
        + body + "</svg>";
}

} // namespace

// Paused and cancelled share the neutral colour, so the label or the glyph has to tell them apart.
// The switch has no default, which lets a compiler warn about a status added to the enum but not
// handled here.
TaskStatusStyle taskStatusStyleOf(TaskStatus status, const AppTheme& theme)
{
    const StatusColors& colors = theme.status;
    switch (status) {
    case TaskStatus::scheduled:
        return {QStringLiteral("计划中"), colors.info};
    case TaskStatus::inProgress:
        return {QStringLiteral("进行中"), colors.warning};
    case TaskStatus::completed:
        return {QStringLiteral("已完成"), colors.success};
    case TaskStatus::failed:
        return {QStringLiteral("失败"), colors.danger};
    case TaskStatus::paused:
        return {QStringLiteral("已暂停"), colors.neutral};
    case TaskStatus::timeout:
        // This colour comes from ScheduledTasksPalette, not from StatusColors; the run step of the
        // same name takes status.warning, so the two need not look alike.
        return {QStringLiteral("已超时"), ScheduledTasksPalette::of(theme).timedOut};
    case TaskStatus::cancelled:
        return {QStringLiteral("已取消"), colors.neutral};
    }
    // Reached only by a value outside the listed statuses, such as an integer cast to the enum; it
    // then reads as scheduled.
    return {QStringLiteral("计划中"), colors.info};
}

QByteArray taskStatusGlyphSvg(TaskStatus status)
{
    switch (status) {
    case TaskStatus::scheduled: // a clock face
        return runnerLineSvg("<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M12 7v5l3.5 2\"/>");
    case TaskStatus::inProgress: // turning arrows
        return runnerLineSvg("<path d=\"M19.5 12a7.5 7.5 0 0 1-13.2 4.9M4.5 12a7.5 7.5 0 0 1 13.2-4.9\"/>"
                             "<path d=\"M18 3.5v3.8h-3.8M6 20.5v-3.8h3.8\"/>");
    case TaskStatus::completed: // a tick in a circle
        return runnerLineSvg("<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M8 12.3l2.7 2.7L16.2 9.5\"/>");
    case TaskStatus::failed: // a cross in a circle
        return runnerLineSvg("<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M9 9l6 6M15 9l-6 6\"/>");
    case TaskStatus::paused: // two bars in a circle
        return runnerLineSvg("<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M10 8.5v7M14 8.5v7\"/>");
    case TaskStatus::timeout: // an hourglass
        return runnerLineSvg("<path d=\"M7 3.5h10M7 20.5h10\"/>"
                             "<path d=\"M8 3.5c0 4 4 5.5 4 8.5s-4 4.5-4 8.5M16 3.5c0 4-4 5.5-4 8.5s4 4.5 4 8.5\"/>");
    case TaskStatus::cancelled: // a barred circle
        return runnerLineSvg("<circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M5.7 18.3L18.3 5.7\"/>");
    }
    // The same stray value gets a bare circle here, whereas taskStatusStyleOf labels it as
    // scheduled.
    return runnerLineSvg("<circle cx=\"12\" cy=\"12\" r=\"9\"/>");
}

SvgIcon* taskStatusGlyph(TaskStatus status, int size, QColor color, QWidget* parent)
{
    // The pictures use a square 24 by 24 view box, so one side length is enough and keeps their
    // proportions.
    return SvgIcon::fromData(taskStatusGlyphSvg(status), QSize(size, size), color, parent);
}

namespace taskGlyph {

QByteArray clock()
{
    return runnerLineSvg("<circle cx=\"12\" cy=\"13\" r=\"8\"/><path d=\"M12 9v4.2l2.8 1.8M9 2.5h6\"/>");
}

QByteArray play()
{
    return QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 24\">"
                      "<path d=\"M8 5.2v13.6a.8.8 0 0 0 1.2.7l10.6-6.8a.8.8 0 0 0 0-1.4L9.2 4.5A.8.8 0 0 0 8 5.2z\" "
                      "fill=\"#000\"/></svg>");
}

QByteArray close()
{
    return runnerLineSvg("<path d=\"M6.5 6.5l11 11M17.5 6.5l-11 11\"/>");
}

QByteArray eye()
{
    return runnerLineSvg("<path d=\"M2.5 12s3.5-6.5 9.5-6.5 9.5 6.5 9.5 6.5-3.5 6.5-9.5 6.5S2.5 12 2.5 12z\"/>"
                         "<circle cx=\"12\" cy=\"12\" r=\"3\"/>");
}

QByteArray calendarTime()
{
    return runnerLineSvg("<rect x=\"3.5\" y=\"5\" width=\"17\" height=\"15.5\" rx=\"2\"/><path d=\"M3.5 10h17M8 3v4M16 "
                         "3v4\"/><path d=\"M12 13v2.5h2.5\"/>");
}

QByteArray logEmpty()
{
    return runnerLineSvg("<rect x=\"5\" y=\"3.5\" width=\"14\" height=\"17\" rx=\"2\"/><path d=\"M8.5 8.5h7M8.5 "
                         "12h7M8.5 15.5h4\"/>");
}

} // namespace taskGlyph

SvgIcon* taskGlyphIcon(const QByteArray& svg, int size, QColor color, QWidget* parent)
{
    return SvgIcon::fromData(svg, QSize(size, size), color, parent);
}

namespace {

// Retints its icon with a theme role at every change of theme.
class TaskGlyphThemeFollower : public QObject {
public:
    // The icon is also the parent, so the follower is deleted with it and needs no other owner.
    TaskGlyphThemeFollower(SvgIcon* icon, QColor AppThemeColors::*role) : QObject(icon), icon_(icon), role_(role)
    {
        icon->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The member pointer says which colour to take, not its value, so the lookup yields the
        // colour of the theme now in force.
        if (watched == icon_ && event->type() == QEvent::PaletteChange)
            icon_->setColor(themeColorsOf(icon_).*role_);
        // The base returns false, so the icon still receives the event after the retint.
        return QObject::eventFilter(watched, event);
    }

private:
    SvgIcon* icon_;
    QColor AppThemeColors::*role_;
};

} // namespace

SvgIcon* taskThemedGlyphIcon(const QByteArray& svg, int size, QColor AppThemeColors::*role, QWidget* parent)
{
    // The first tint is read through the parent because the icon does not exist yet; later ones
    // are read through the icon itself.
    auto* icon = SvgIcon::fromData(svg, QSize(size, size), themeColorsOf(parent).*role, parent);
    new TaskGlyphThemeFollower(icon, role);
    return icon;
}

// Timeout shares the calendar icon with none and the warning colour with creating, so neither
// alone identifies it.
RunnerStepStyle runnerStepStyleOf(TaskExecutionStep step, const AppTheme& theme)
{
    const StatusColors& status = theme.status;
    const ScheduledTasksPalette palette = ScheduledTasksPalette::of(theme);
    const QString dir = QStringLiteral("assets/icons/24x/");
    switch (step) {
    case TaskExecutionStep::none:
        return {dir + QStringLiteral("calendar.svg"), QStringLiteral("执行中"), QColor()};
    case TaskExecutionStep::starting:
        return {dir + QStringLiteral("search.svg"), QStringLiteral("分析中"), QColor()};
    case TaskExecutionStep::executing:
        return {dir + QStringLiteral("ai_icon.svg"), QStringLiteral("生成中"), palette.stepGenerating};
    case TaskExecutionStep::completed:
        return {dir + QStringLiteral("check.svg"), QStringLiteral("已完成"), status.success};
    case TaskExecutionStep::failed:
        return {dir + QStringLiteral("danger-circle.svg"), QStringLiteral("执行失败"), palette.stepFailed};
    case TaskExecutionStep::timeout:
        return {dir + QStringLiteral("calendar.svg"), QStringLiteral("已超时"), status.warning};
    case TaskExecutionStep::creating:
        return {dir + QStringLiteral("add.svg"), QStringLiteral("创建中"), status.warning};
    }
    return {dir + QStringLiteral("calendar.svg"), QStringLiteral("执行中"), QColor()};
}

QColor runnerStepColor(TaskExecutionStep step, const AppTheme& theme)
{
    // Asking the style table keeps the colours in one place: starting has none and yields primary,
    // completed yields status.success.
    const QColor own = runnerStepStyleOf(step, theme).color;
    return own.isValid() ? own : theme.colors.primary;
}

TaskFrameBox::TaskFrameBox(Look look, QColor accent, QWidget* parent)
    : QWidget(parent), look_(look), accent_(accent), radius_(kTaskFrameBoxRadius)
{
}

// An invalid colour puts the box back to its look's default: the grey frame when framed, the
// primary colour when tinted. A filled box ignores the accent.
void TaskFrameBox::setAccent(const QColor& accent)
{
    accent_ = accent;
    update();
}

void TaskFrameBox::setRadius(int radius)
{
    radius_ = radius;
    update();
}

void TaskFrameBox::paintEvent(QPaintEvent*)
{
    const AppThemeColors& colors = themeColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 pixel wide is centred on its path, so the half-pixel inset keeps the whole stroke
    // inside the widget. In a box 100 wide the path runs from 0.5 to 99.5 and the frame covers the
    // outermost pixel on each side.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    switch (look_) {
    case Look::framed:
        painter.setBrush(colors.surface);
        painter.setPen(QPen(accent_.isValid() ? accent_ : withOpacity(colors.shader4, 0.6), 1));
        break;
    case Look::filled:
        painter.setBrush(colors.hoverBG3);
        painter.setPen(Qt::NoPen);
        break;
    case Look::tinted: {
        const QColor accent = accent_.isValid() ? accent_ : colors.primary;
        painter.setBrush(withOpacity(accent, kTaskFrameTintOpacity));
        painter.setPen(QPen(withOpacity(accent, kTaskFrameTintBorderOpacity), 1));
        break;
    }
    }
    painter.drawRoundedRect(box, radius_, radius_);
}

TaskGlyphBadge::TaskGlyphBadge(const QByteArray& glyphSvg, QColor color, int diameter, QWidget* parent)
    : QWidget(parent), color_(color)
{
    setFixedSize(diameter, diameter);
    // Both divisions round down: a diameter of 28 gives a glyph of 14 placed at 7, while 25 gives
    // 12 placed at 6, with the spare pixel at the right and bottom.
    const int glyph = static_cast<int>(diameter * kTaskGlyphBadgeGlyphShare);
    glyph_ = taskGlyphIcon(glyphSvg, glyph, color, this);
    glyph_->setGeometry((diameter - glyph) / 2, (diameter - glyph) / 2, glyph, glyph);
}

// The glyph keeps its own tint, so both must change together or the picture would stand on a
// circle of the old colour.
void TaskGlyphBadge::setColor(const QColor& color)
{
    color_ = color;
    glyph_->setColor(color);
    update();
}

void TaskGlyphBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(color_, kTaskGlyphBadgeTintOpacity));
    painter.drawEllipse(rect());
}

} // namespace mofan
