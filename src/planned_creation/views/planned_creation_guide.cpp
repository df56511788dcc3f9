/*
 * Builds a five-page, swipeable introduction to planned creation, drawn as a panel that is closed
 * as a modal dialog. A static list describes the pages; the guide makes one view per entry and
 * hands them to a pager, which slides them sideways by one fractional position. When that position
 * comes nearest to another page, the pager reports it, and the guide then updates its floating
 * buttons and dots. A page with several pictures holds a second, smaller pager of the same kind,
 * with its own arrows, dots and caption. Page content is built on the first resize and again when
 * the window crosses the wide limit, so pointers into it last only until the next build.
 */
#include "planned_creation/views/planned_creation_guide.h"

#include "kit/theme/palettes/planned_creation_palette.h"
#include "scheduled_tasks/views/task_execution_views.h"

#include "core/config/asset_path.h"
#include "kit/animation/clock_animation.h"
#include "kit/dialogs/parent_size_follower.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr int kGuideEdge = spaceStep::kXl;
constexpr int kGuideMargin = spaceStep::k2xl;
constexpr int kGuideMaxWidth = 1200;
constexpr int kGuideMaxHeight = 820;
// Page content keeps this much space above and below, because the Skip button floats over the top
// and the navigation row over the bottom instead of taking part in the page layout.
constexpr int kGuideTopRoom = spaceStep::k6xl;
constexpr int kGuideBottomRoom = spaceStep::k6xl + spaceStep::kLg;
constexpr int kGuideSideRoom = spaceStep::k4xl;
constexpr int kGuideInfoWidth = 380;
constexpr int kGuideCardRadius = spaceStep::kLg;
constexpr int kGuideCardPadding = spaceStep::k2xl;
constexpr int kGuideHeaderIconBox = spaceStep::k5xl;
constexpr int kGuideHeaderIcon = spaceStep::k2xl;
constexpr int kGuideClosingIconBox = 96;
constexpr int kGuideClosingIcon = spaceStep::k5xl;
constexpr int kGuideNarrowImageOne = 220;
constexpr int kGuideNarrowImageMany = 340;
constexpr int kGuideButtonHeight = spaceStep::k4xl;
constexpr int kGuideButtonIcon = spaceStep::kLgXl;
constexpr int kGuideArrow = spaceStep::k4xl;
constexpr int kGuideDot = spaceStep::kSm;
constexpr int kGuideDotWide = spaceStep::k2xl;
constexpr int kGuideImageDot = spaceStep::kXsSm;
constexpr int kGuideImageDotLarge = spaceStep::kSmMd;
constexpr double kGuidePatternOpacity = 0.06;
// Share of the pager's width a drag must exceed to turn the page: in a pager 800 wide, 161 pixels
// turn it, while 160 fall back to the nearest page.
constexpr double kGuideSwipeShare = 0.2;

// The ease-out cubic curve of the picture moves (0.215, 0.61, 0.355, 1).
double guideEaseOutCubic(double t)
{
    // Built once on first use, since this is evaluated on each animation tick. The spline's
    // segment has to end at (1, 1), so the last point is given beside the two control points.
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    return curve.valueForProgress(t);
}

double guideEaseInOut(double t)
{
    static const QEasingCurve curve = ClockAnimation::easeInOut();
    return curve.valueForProgress(t);
}

// The colour is a plain value settled by the caller when the text is made. Text that should take
// its colour from a theme role goes through guideThemedText instead.
GeneralText* guideText(const QString& text, int size, int weight, QColor color, QWidget* parent,
                        Qt::Alignment align = Qt::AlignLeft)
{
    return new GeneralText({.text = text, .fontSize = double(size), .fontWeight = weight, .color = color,
                            .textAlign = align},
                           parent);
}

// A text in a role of the theme, read again when the theme changes.
TaskThemedText* guideThemedText(const QString& text, int size, int weight, QColor AppThemeColors::*role,
                                QWidget* parent, Qt::Alignment align = Qt::AlignLeft)
{
    return new TaskThemedText({.text = text, .fontSize = double(size), .fontWeight = weight, .textAlign = align}, role,
                              parent);
}

// A rounded box tinted with a colour, or the theme's surface when invalid.
class GuideBox : public QWidget {
public:
    // The opacity applies to a valid tint only; with a default-constructed colour the box is
    // painted as an outlined surface and the opacity has no effect.
    GuideBox(QColor tint, double opacity, int radius, QWidget* parent)
        : QWidget(parent), tint_(std::move(tint)), opacity_(opacity), radius_(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const AppThemeColors& colors = themeColorsOf(this);
        if (tint_.isValid()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(withOpacity(tint_, opacity_));
        } else {
            painter.setPen(QPen(withOpacity(colors.shader4, 0.25), 1));
            painter.setBrush(colors.surface);
        }
        // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside
        // the widget; on the bare rectangle half of the line would be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius_, radius_);
    }

private:
    QColor tint_;
    double opacity_;
    int radius_;
};

// An icon centred in a circle of its colour at low alpha.
QWidget* guideIconCircle(int icon, int box, int size, const QColor& color, QWidget* parent)
{
    // A radius of half the side turns the square box into a circle: the closing page's box of 96
    // gets a radius of 48.
    auto* circle = new GuideBox(color, 0.14, box / 2, parent);
    circle->setFixedSize(box, box);
    auto* layout = new QHBoxLayout(circle);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(materialIcon(icon, size, color, circle), 0, Qt::AlignCenter);
    return circle;
}

// A picture of the assets scaled to fit its frame whole.
class GuideImageFrame : public QWidget {
public:
    // The picture is read once here, not on each paint. If it can't be read, the image stays null
    // and paintEvent draws just the frame.
    GuideImageFrame(const QString& path, bool framed, QWidget* parent)
        : QWidget(parent), path_(path), image_(assetFilePath(path)), framed_(framed)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumHeight(spaceStep::k6xl);
    }
    QString path() const { return path_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const AppThemeColors& colors = themeColorsOf(this);
        QRectF area(rect());
        if (framed_) {
            painter.setPen(QPen(withOpacity(colors.primary, 0.25), 1));
            painter.setBrush(withOpacity(colors.primary, 0.04));
            painter.drawRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), spaceStep::kMd, spaceStep::kMd);
            // The picture's area shrinks by the frame's corner radius on each side, so the picture
            // stays clear of the border.
            area.adjust(spaceStep::kMd, spaceStep::kMd, -spaceStep::kMd, -spaceStep::kMd);
        }
        // Leaves before the scaling and centring below, which need a real picture and an area with
        // some size; a very small widget can have none left after the inset.
        if (image_.isNull() || area.isEmpty())
            return;
        // Keeps the proportions and centres the result: a 1600 x 900 picture in an 800 x 600 area
        // becomes 800 x 450, with 75 free above and below. A picture smaller than the area is
        // enlarged in the same way.
        QSizeF fitted = QSizeF(image_.size()).scaled(area.size(), Qt::KeepAspectRatio);
        const QRectF target(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
        // The clip follows the fitted picture and not the area, so the picture's own corners are
        // rounded even where empty bands lie beside it.
        QPainterPath clip;
        clip.addRoundedRect(target, spaceStep::kSm, spaceStep::kSm);
        painter.setClipPath(clip);
        painter.drawImage(target, image_);
    }

private:
    QString path_;
    QImage image_;
    bool framed_;
};

} // namespace

// A pill button of the guide: its text with an icon before or after it,
// filled with its colour or outlined on a see-through ground.
class GuideButton : public TapArea {
public:
    // An icon of 0 or an empty text means that the part is not made at all. The colour matters for
    // a filled button only; an outlined one is painted from the theme.
    struct Look {
        QString text {};
        int leadingIcon = 0;
        int trailingIcon = 0;
        bool filled = false;
        QColor color {}; // invalid: the theme's primary
        bool round = false; // a circle holding only its icon
    };

    GuideButton(Look look, std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent), look_(std::move(look))
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(look_.round ? 0 : spaceStep::kXl, 0, look_.round ? 0 : spaceStep::kXl, 0);
        row->setSpacing(spaceStep::kSm);
        // A part that isn't wanted leaves its pointer null, which sizeHint, setLook and
        // applyColors test before use. The parts are added in reading order: icon, text, icon.
        if (look_.leadingIcon)
            row->addWidget(leading_ = materialIcon(look_.leadingIcon, kGuideButtonIcon, QColor(), this), 0,
                           Qt::AlignVCenter);
        if (!look_.text.isEmpty())
            row->addWidget(text_ = new GeneralText({.text = look_.text, .fontSize = double(typeStep::kBody),
                                                    .fontWeight = 600, .maxLines = 1},
                                                   this),
                           0, Qt::AlignVCenter);
        if (look_.trailingIcon)
            row->addWidget(trailing_ = materialIcon(look_.trailingIcon, kGuideButtonIcon, QColor(), this), 0,
                           Qt::AlignVCenter);
        if (look_.round)
            row->setAlignment(Qt::AlignCenter);
        // The label and icons cover much of the button. Letting the mouse through them makes hover
        // and presses reach the TapArea itself.
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(look_.round ? kGuideArrow : kGuideButtonHeight);
        if (look_.round)
            setFixedWidth(kGuideArrow);
        // The icons were made with an invalid colour and the text with none, so they get their
        // real colour here, once all of them exist.
        applyColors();
    }
    QString text() const { return look_.text; }
    // Measured now, in the font the text has now: a cached layout hint may
    // still hold the size from before the window's font reached it.
    QSize sizeHint() const override
    {
        if (look_.round)
            return {kGuideArrow, kGuideArrow};
        // Adds up the same paddings and gaps as the row layout in the constructor, and must change
        // with it. A text with one icon gives two kXl paddings, the text's width, one icon width
        // and one kSm gap, as two parts have one gap between them.
        int width = 2 * spaceStep::kXl;
        int parts = 0;
        for (const QWidget* part : {static_cast<const QWidget*>(leading_), static_cast<const QWidget*>(text_),
                                    static_cast<const QWidget*>(trailing_)}) {
            if (!part)
                continue;
            width += part == text_ ? text_->sizeHint().width() : kGuideButtonIcon;
            ++parts;
        }
        width += std::max(0, parts - 1) * spaceStep::kSm;
        return {width, kGuideButtonHeight};
    }
    // Changes only parts that the constructor made: a button built without text or without a
    // trailing icon doesn't gain one here, and an icon of 0 keeps the present one. The owner must
    // place the button again afterwards, because the new text can alter sizeHint.
    void setLook(const QString& text, int trailingIcon)
    {
        look_.text = text;
        if (text_)
            text_->setText(text);
        if (trailing_ && trailingIcon) {
            auto* layout = static_cast<QHBoxLayout*>(this->layout());
            auto* icon = materialIcon(trailingIcon, kGuideButtonIcon, QColor(), this);
            // The constructor's pass over the children ran before this icon existed, so it needs
            // the attribute set again or it would take the mouse from the button.
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            layout->replaceWidget(trailing_, icon);
            delete trailing_;
            trailing_ = icon;
        }
        // The new icon carries an invalid colour until this call.
        applyColors();
        updateGeometry();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        TapArea::changeEvent(event);
        // A palette change is taken as the sign of a new theme. The text and icons hold colours
        // set earlier, so they are given fresh ones; the ground reads the theme on each paint.
        if (event->type() == QEvent::PaletteChange)
            applyColors();
    }
    void paintEvent(QPaintEvent*) override
    {
        const AppThemeColors& colors = themeColorsOf(this);
        const QColor color = look_.color.isValid() ? look_.color : colors.primary;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        // Half the height as radius gives the pill its round ends. A round button is as wide as it
        // is high, so the same drawing yields a circle.
        const double radius = box.height() / 2;
        if (look_.filled) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(isHovered() ? color.lighter(110) : color);
        } else {
            painter.setPen(QPen(withOpacity(colors.text, 0.35), 1));
            // An outlined button lets what lies beneath show through, and hovering makes it more
            // solid, from 0.7 to 0.95. A filled one becomes 10 percent lighter instead.
            painter.setBrush(withOpacity(colors.surface, isHovered() ? 0.95 : 0.7));
        }
        painter.drawRoundedRect(box, radius, radius);
    }

private:
    void applyColors()
    {
        const AppTheme& theme = themeOf(this);
        // On a fill the text takes the theme's fixed colour for filled grounds; on the see-through
        // ground it takes the ordinary text colour.
        const QColor fore = look_.filled ? theme.fixedColors.onFill : theme.appColors.text;
        if (text_)
            text_->setColor(fore);
        if (leading_)
            leading_->setColor(fore);
        if (trailing_)
            trailing_->setColor(fore);
    }

    Look look_;
    GeneralText* text_ = nullptr;
    SvgIcon* leading_ = nullptr;
    SvgIcon* trailing_ = nullptr;
};

// The list is built on the first call and shared from then on. Its order is the order of the
// pages. The accent is stored as a pointer to a palette member, not as a colour, so a view looks
// it up in the palette that applies when it builds or paints.
const QList<GuidePage>& plannedGuidePages()
{
    static const QList<GuidePage> pages = [] {
        const QString dir = QStringLiteral("assets/images/planned/");
        QList<GuidePage> list;
        list.append({QStringLiteral("欢迎使用计划创作"),
                     QStringLiteral("提升创作效率的全自动内容助手"),
                     material::kAutoAwesome,
                     {dir + QStringLiteral("1-1.png")},
                     {QStringLiteral("一键设置自动创作任务，让AI为您高效创作内容并智能发布到多平台")},
                     std::nullopt,
                     std::nullopt,
                     false,
                     &PlannedCreationPalette::guideBlue});
        // Pictures and features pair up by position in the carousel: the second feature is the
        // caption of the second picture. Insert or move both together.
        list.append({QStringLiteral("日历视图"),
                     QStringLiteral("直观规划创作计划，掌控执行进度"),
                     material::kEvent,
                     {dir + QStringLiteral("1-1.png"), dir + QStringLiteral("1-2.png"), dir + QStringLiteral("1-3.png")},
                     {QStringLiteral("日历网格视图：直观呈现任务分布，点击日期格添加或查看任务详情"),
                      QStringLiteral("任务预览：查看任务详情，包括任务标题、平台、发布时间、状态等"),
                      QStringLiteral("任务指示器：查看当天所有的任务及状态")},
                     std::nullopt,
                     std::nullopt,
                     false,
                     &PlannedCreationPalette::guideOrange});
        list.append({QStringLiteral("任务创建"),
                     QStringLiteral("三步完成AI创作与发布流程"),
                     material::kAssignment,
                     {dir + QStringLiteral("2-1.png"), dir + QStringLiteral("2-2.png")},
                     {QStringLiteral("多平台发布：一键选择并发布到多个自媒体平台，省时省力"),
                      QStringLiteral("任务配置：灵活设置执行时间和创作参数，智能复用最近的创作配置")},
                     QStringList{QStringLiteral("选择日期创建任务"), QStringLiteral("设置标题和平台"),
                                 QStringLiteral("调整参数完成创建")},
                     std::nullopt,
                     false,
                     &PlannedCreationPalette::guideBlue});
        list.append({QStringLiteral("执行面板"),
                     QStringLiteral("集中监控与管理创作任务"),
                     material::kDashboard,
                     {dir + QStringLiteral("3-1.png"), dir + QStringLiteral("3-3.png"), dir + QStringLiteral("3-2.png"),
                      dir + QStringLiteral("3-4.png")},
                     {QStringLiteral("控制中心：实时监控所有任务的执行状态和进度"),
                      QStringLiteral("便捷操作：快速启动、暂停或取消任务"),
                      QStringLiteral("任务运行: 任务运行时，可以查看实时创作进度"),
                      QStringLiteral("结果预览：即时查看创作成果，以及运行日志")},
                     std::nullopt,
                     std::nullopt,
                     false,
                     &PlannedCreationPalette::guideIndigo});
        // With the closing flag set, the view uses the centred closing layout, which shows neither
        // pictures nor steps, and the action text adds the button that ends the guide.
        list.append({QStringLiteral("开始创作之旅"),
                     QStringLiteral("了解核心功能，立即体验智能创作"),
                     material::kFlag,
                     {},
                     {QStringLiteral("创建第一个自动任务，设置时间和发布平台"),
                      QStringLiteral("监控创作进度和成果，享受AI高效创作体验")},
                     std::nullopt,
                     QStringLiteral("立即开始计划创作"),
                     true,
                     &PlannedCreationPalette::guideBlue});
        return list;
    }();
    return pages;
}

// ---- pager ----

GuidePager::GuidePager(QList<QWidget*> pages, qint64 moveMs, std::function<double(double)> curve, QWidget* parent)
    : QWidget(parent), pages_(std::move(pages)), move_(std::make_unique<ClockAnimation>(moveMs)),
      curve_(std::move(curve))
{
    // The pager becomes the parent of the pages, so callers may pass widgets without one, and Qt
    // deletes them along with the pager. No layout manages them; place() sets their geometry.
    for (QWidget* page : pages_)
        page->setParent(this);
    // Each tick turns the clock's progress into an eased share of the way from the start to the
    // target. Moving from page 1 to page 2 with an eased value of 0.5 gives position 1.5, half of
    // each page in view.
    move_->setOnTick([this] {
        const double t = curve_ ? curve_(move_->value()) : move_->value();
        position_ = from_ + (target_ - from_) * t;
        place();
    });
}

GuidePager::~GuidePager() = default;

bool GuidePager::isMoving() const
{
    return move_->isAnimating();
}

void GuidePager::animateToPage(int index)
{
    // An index off either end is ignored, so a caller may ask for the page after the last without
    // a check of its own.
    if (index < 0 || index >= count())
        return;
    // The move starts from the present position, even between two pages, so a new target during a
    // move carries on from there without a jump. Both ends are set before the animation starts,
    // since its tick reads them.
    from_ = position_;
    target_ = index;
    move_->setValue(0);
    move_->forward([this, index] { settle(index); });
}

void GuidePager::settle(int index)
{
    // Lands on the exact page number, so no rounding left by the curve keeps the page a fraction
    // off its place.
    position_ = index;
    place();
}

// Turns the position into geometry and reports a change of page. The position counts in pages: at
// 1.25 in a pager 800 wide, page 0 lies at -1000, page 1 at -200 and page 2 at 600.
void GuidePager::place()
{
    for (int i = 0; i < count(); ++i) {
        QWidget* page = pages_.at(i);
        const double left = (i - position_) * width();
        // Pages out of view lie beside it, clipped by the pager, so each is
        // laid out before it slides in.
        page->setGeometry(int(std::round(left)), 0, width(), height());
    }
    // The page told is the one nearest the middle, as it passes halfway.
    const int nearest = std::clamp(int(std::lround(position_)), 0, std::max(0, count() - 1));
    // Reports changes only, and may do so in the middle of a move: sliding from page 0 to page 2
    // reports page 1 at about 0.5 and page 2 at about 1.5. The starting page is not reported by a
    // mere resize.
    if (nearest != current_) {
        current_ = nearest;
        // Calls a copy of the callback, so the one running stays alive even if the handler sets
        // another.
        if (auto changed = onChanged_)
            changed(current_);
    }
}

void GuidePager::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The offsets are multiples of the width, so they are worked out again; the position itself
    // doesn't change and the same page stays in view.
    place();
}

void GuidePager::mousePressEvent(QMouseEvent* event)
{
    // An ignored press goes on to the parent widget. A pager without width can't be dragged, since
    // the move handler divides by the width.
    if (event->button() != Qt::LeftButton || width() <= 0) {
        event->ignore();
        return;
    }
    // Catches a running slide where it is. The position stored for the drag can therefore lie
    // between two pages, which the release handler allows for.
    move_->stop();
    dragging_ = true;
    pressX_ = event->position().x();
    pressPosition_ = position_;
    event->accept();
}

void GuidePager::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_) {
        event->ignore();
        return;
    }
    const double dx = event->position().x() - pressX_;
    // Dragging left makes dx negative and raises the position: 200 pixels left from page 1 in a
    // pager 800 wide gives 1.25. The clamp stops the drag at the first and last pages. The sum
    // starts from the press and not from the last event, so errors don't build up.
    position_ = std::clamp(pressPosition_ - dx / width(), 0.0, double(std::max(0, count() - 1)));
    place();
    event->accept();
}

void GuidePager::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_) {
        event->ignore();
        return;
    }
    dragging_ = false;
    const double dx = event->position().x() - pressX_;
    // A swipe counts from the page nearest to where the press caught the pager, and moves one page
    // from there however far it went. A shorter drag goes to the page now nearest: caught at 1.4
    // and pulled left by 0.15 of the width, it stands at 1.55 and goes on to page 2.
    const int from = int(std::lround(pressPosition_));
    int target = int(std::lround(position_));
    if (std::abs(dx) > width() * kGuideSwipeShare)
        target = dx < 0 ? from + 1 : from - 1;
    // The clamp matters for a swipe beyond an end. Caught at 0.4 and pulled right by a quarter of
    // the width, the pager stands at 0.15 with a target of -1; animateToPage would ignore that and
    // leave it between pages, so it is sent to 0.
    animateToPage(std::clamp(target, 0, count() - 1));
    event->accept();
}

// ---- carousel ----

class GuideCarousel::ImageDots : public QWidget {
public:
    ImageDots(int count, std::function<void(int)> onTap, QWidget* parent)
        : QWidget(parent), count_(count), onTap_(std::move(onTap))
    {
        setFixedHeight(kGuideImageDotLarge + spaceStep::kSm);
        setCursor(Qt::PointingHandCursor);
    }
    void setCurrent(int index)
    {
        current_ = index;
        update();
    }
    // Each dot has a slot of this fixed width, sized for the larger current dot, so changing the
    // current one doesn't shift its neighbours.
    static constexpr double kPitch = kGuideImageDotLarge + spaceStep::kSm;
    // Where the row of dots starts: centred in the width.
    double rowLeft() const { return (width() - kPitch * count_) / 2; }
    QRectF dotBox(int index) const
    {
        const double size = index == current_ ? kGuideImageDotLarge : kGuideImageDot;
        // Centres the dot within its slot in both directions, whichever of the two sizes it has.
        return QRectF(rowLeft() + index * kPitch + (kPitch - size) / 2, (height() - size) / 2, size, size);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppThemeColors& colors = themeColorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        for (int i = 0; i < count_; ++i) {
            painter.setBrush(i == current_ ? colors.primary : withOpacity(colors.shader4, 0.6));
            painter.drawEllipse(dotBox(i));
        }
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // The whole slot answers a press, not just the painted dot. Rounding down matters to the
        // left of the row: -0.3 becomes -1 and is rejected, where plain truncation would make it 0
        // and pick the first dot.
        const int index = int(std::floor((event->position().x() - rowLeft()) / kPitch));
        if (index >= 0 && index < count_ && onTap_)
            onTap_(index);
        // Accepts presses beside the dots too, so that one on this strip doesn't travel up to the
        // guide's own pager and start dragging the page.
        event->accept();
    }

private:
    int count_;
    int current_ = 0;
    std::function<void(int)> onTap_;
};

GuideCarousel::GuideCarousel(const GuidePage& page, QWidget* parent) : QWidget(parent), page_(page)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spaceStep::kMd);
    QList<QWidget*> frames;
    // The frames are made without a parent because the pager's constructor adopts them.
    for (const QString& image : page_.images)
        frames << new GuideImageFrame(image, true, nullptr);
    pager_ = new GuidePager(frames, PlannedCreationGuide::kImageMoveMs, guideEaseOutCubic, this);
    pager_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    pager_->setMinimumHeight(spaceStep::k6xl * 2);
    pager_->setOnPageChanged([this](int) { refresh(); });
    column->addWidget(pager_, 1);

    // The arrows lie over the pictures, at their middle.
    previous_ = new GuideButton({.leadingIcon = material::kChevronLeft, .round = true},
                                [this] { moveTo(currentIndex() - 1); }, pager_);
    next_ = new GuideButton({.leadingIcon = material::kChevronRight, .round = true},
                            [this] { moveTo(currentIndex() + 1); }, pager_);
    dots_ = new ImageDots(int(page_.images.size()), [this](int index) { moveTo(index); }, this);
    column->addWidget(dots_);

    auto* caption = new GuideBox(themeColorsOf(this).primary, 0.06, spaceStep::kMd, this);
    auto* captionColumn = new QVBoxLayout(caption);
    captionColumn->setContentsMargins(spaceStep::kLg, spaceStep::kMd, spaceStep::kLg, spaceStep::kMd);
    captionColumn->setSpacing(spaceStep::kXs);
    heading_ = guideThemedText(QString(), typeStep::kBodySmall, 700, &AppThemeColors::primary, caption);
    captionColumn->addWidget(heading_);
    caption_ = guideThemedText(QString(), typeStep::kBody, 400, &AppThemeColors::text, caption);
    captionColumn->addWidget(caption_);
    column->addWidget(caption);
    // The pager knows nothing of the arrows lying on it, so its resizes are watched from here to
    // keep them in place.
    pager_->installEventFilter(this);
    // Fills in the first picture's caption, as the pager reports only later changes. It touches
    // the texts, arrows and dots, so it must come after all of them are made.
    refresh();
}

GuideCarousel::~GuideCarousel() = default;

int GuideCarousel::currentIndex() const
{
    return pager_->currentPage();
}

QString GuideCarousel::imageAt(int index) const
{
    // An index outside the list gives an empty string.
    return page_.images.value(index);
}

QString GuideCarousel::currentImage() const
{
    return imageAt(currentIndex());
}

QString GuideCarousel::captionHeading() const
{
    return heading_->text();
}

QString GuideCarousel::captionText() const
{
    return caption_->text();
}

TapArea* GuideCarousel::previousArrow() const
{
    return previous_;
}

TapArea* GuideCarousel::nextArrow() const
{
    return next_;
}

void GuideCarousel::moveTo(int index)
{
    // Keeps a step past either end on the last picture there. A carousel is made only for two or
    // more pictures, so the upper bound can't fall below the lower one.
    pager_->animateToPage(std::clamp(index, 0, int(page_.images.size()) - 1));
}

// Brings the heading, caption, arrows and dots in line with the pager's page. It runs whenever the
// pager reports a change, so after an arrow, a dot or a drag alike, and halfway through the slide.
void GuideCarousel::refresh()
{
    const int index = currentIndex();
    const int count = int(page_.images.size());
    // The index counts from 0 and the heading from 1: the second of four pictures reads 2/4.
    heading_->setText(QStringLiteral("功能说明 %1/%2").arg(index + 1).arg(count));
    // Fewer features than pictures: the later pictures show the last one.
    const QString feature =
        page_.features.isEmpty() ? QString() : page_.features.value(std::min<int>(index, page_.features.size() - 1));
    caption_->setText(feature);
    // The arrow that would lead past an end is hidden: the first picture has no arrow back and the
    // last has none onward.
    previous_->setVisible(index >= 1);
    next_->setVisible(index < count - 1);
    placeArrows();
    dots_->setCurrent(index);
}

void GuideCarousel::placeArrows()
{
    const int middle = (pager_->height() - kGuideArrow) / 2;
    previous_->move(spaceStep::kSm, middle);
    next_->move(pager_->width() - kGuideArrow - spaceStep::kSm, middle);
    // The arrows share their parent with the pictures, so they are brought to the front to stay
    // visible and take the presses.
    previous_->raise();
    next_->raise();
}

bool GuideCarousel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pager_ && event->type() == QEvent::Resize)
        placeArrows();
    // The resize is only observed; passing it to the base class lets the pager handle it as usual.
    return QWidget::eventFilter(watched, event);
}

// ---- page ----

GuidePageView::GuidePageView(const GuidePage& page, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), page_(page), onClose_(std::move(onClose))
{
    // Only an empty layout is made here. Which content fits depends on the window's width, so
    // building waits for the first resize.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

GuidePageView::~GuidePageView() = default;

QString GuidePageView::shownImage() const
{
    // Without a carousel this is the single picture's path, which stays empty on a page that shows
    // no picture.
    return carousel_ ? carousel_->currentImage() : singleImage_;
}

TapArea* GuidePageView::actionButton() const
{
    return action_;
}

void GuidePageView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Measures the whole window and not this view, which is narrower by the guide's margins and
    // capped in width. Content is rebuilt only when the answer changes; other resizes are left to
    // the layouts. A rebuild starts the carousel at its first picture again.
    const bool wide = window()->width() >= PlannedCreationGuide::kWideMinWidth;
    if (!built_ || wide != wide_)
        build(wide);
}

// Replaces the page's content with one of three layouts: the centred closing page, the card beside
// the pictures, or the pictures stacked above the card.
void GuidePageView::build(bool wide)
{
    built_ = true;
    wide_ = wide;
    if (content_) {
        // The old content leaves the layout at once but is deleted later from the event loop,
        // because this runs in the middle of resize handling.
        layout()->removeWidget(content_);
        content_->deleteLater();
    }
    // These point into the content just given up and must not outlive it. The new layout sets
    // those it uses; the others stay null, which shownImage() relies on to tell a carousel from a
    // single picture.
    info_ = nullptr;
    images_ = nullptr;
    carousel_ = nullptr;
    action_ = nullptr;
    singleImage_.clear();
    singleCaption_.clear();

    auto* content = new QWidget(this);
    if (page_.isClosingPage) {
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        auto* inner = buildClosing(nullptr);
        column->addWidget(plainScrollArea(inner));
    } else if (wide) {
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(kGuideSideRoom, kGuideTopRoom, kGuideSideRoom, kGuideBottomRoom);
        row->setSpacing(spaceStep::k3xl);
        auto* card = buildInfoCard(nullptr);
        auto* scroll = plainScrollArea(card);
        scroll->setParent(content);
        // The card keeps a fixed width and scrolls on its own, while the pictures take the rest of
        // the row.
        scroll->setFixedWidth(kGuideInfoWidth);
        row->addWidget(scroll);
        if (!page_.images.isEmpty())
            row->addWidget(buildImageArea(content, true), 1);
        else
            row->addStretch(1);
    } else {
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        auto* inner = new QWidget;
        auto* stack = new QVBoxLayout(inner);
        stack->setContentsMargins(kGuideEdge, kGuideTopRoom, kGuideEdge, kGuideBottomRoom);
        stack->setSpacing(spaceStep::kXl);
        if (!page_.images.isEmpty()) {
            QWidget* area = buildImageArea(inner, false);
            // Inside a scrolled column there is no given height for the pictures to expand into,
            // so it is fixed here: 220 for one picture, 340 for several, whose carousel must also
            // fit its dots.
            area->setFixedHeight(page_.images.size() > 1 ? kGuideNarrowImageMany : kGuideNarrowImageOne);
            stack->addWidget(area);
        }
        stack->addWidget(buildInfoCard(inner));
        stack->addStretch(1);
        column->addWidget(plainScrollArea(inner));
    }
    content_ = content;
    layout()->addWidget(content_);
}

QWidget* GuidePageView::buildInfoCard(QWidget* parent)
{
    // The member access binds first: this reads page_.accent, a pointer to a palette member, and
    // applies it to the palette in force for this widget.
    const QColor accent = PlannedCreationPalette::of(this).*page_.accent;
    // The invalid colour selects the box's plain surface look with an outline.
    auto* card = new GuideBox(QColor(), 1.0, kGuideCardRadius, parent);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kGuideCardPadding, kGuideCardPadding, kGuideCardPadding, kGuideCardPadding);
    column->setSpacing(spaceStep::kMd);

    auto* band = new QHBoxLayout;
    band->setSpacing(spaceStep::kMd);
    band->addWidget(guideIconCircle(page_.icon, kGuideHeaderIconBox, kGuideHeaderIcon, accent, card));
    band->addWidget(guideText(page_.title, typeStep::kHeadlineSmall, 700, accent, card), 1, Qt::AlignVCenter);
    column->addLayout(band);
    column->addWidget(guideThemedText(page_.subtitle, typeStep::kBody, 400, &AppThemeColors::hint, card));

    // Adds a heading and a tinted box with one row per line to the card's column. The lines carry
    // either a check mark or a number counted from 1, so three steps show 1, 2 and 3.
    auto section = [&](const QString& heading, const QStringList& lines, bool numbered) {
        column->addSpacing(spaceStep::kXs);
        column->addWidget(guideText(heading, typeStep::kBodyLarge, 700, accent, card));
        auto* box = new GuideBox(accent, 0.07, spaceStep::kMd, card);
        auto* rows = new QVBoxLayout(box);
        rows->setContentsMargins(spaceStep::kLg, spaceStep::kMd, spaceStep::kLg, spaceStep::kMd);
        rows->setSpacing(spaceStep::kSmMd);
        for (int i = 0; i < lines.size(); ++i) {
            auto* row = new QHBoxLayout;
            row->setSpacing(spaceStep::kSmMd);
            if (numbered) {
                auto* number = new GuideBox(accent, 1.0, spaceStep::kSmMd, box);
                number->setFixedSize(spaceStep::kXl, spaceStep::kXl);
                auto* centre = new QHBoxLayout(number);
                centre->setContentsMargins(0, 0, 0, 0);
                centre->addWidget(guideText(QString::number(i + 1), typeStep::kCaption, 700,
                                            themeOf(this).fixedColors.onFill, number, Qt::AlignCenter));
                // Aligned to the top so that the number stays beside the first line when the text
                // wraps.
                row->addWidget(number, 0, Qt::AlignTop);
            } else {
                row->addWidget(materialIcon(material::kCheckCircle, spaceStep::kLgXl, accent, box), 0, Qt::AlignTop);
            }
            row->addWidget(guideThemedText(lines.at(i), typeStep::kBodySmall, 400, &AppThemeColors::text, box), 1);
            rows->addLayout(row);
        }
        column->addWidget(box);
    };
    if (!page_.features.isEmpty())
        section(QStringLiteral("主要功能"), page_.features, false);
    // Steps are optional, so their presence is tested before the list is read. An absent or empty
    // list leaves out the heading as well as the box.
    if (page_.steps && !page_.steps->isEmpty())
        section(QStringLiteral("使用步骤"), *page_.steps, true);
    column->addStretch(1);
    info_ = card;
    return card;
}

// Needs at least one picture, which build() checks before calling, since the single-picture path
// takes the first entry of the list. Two or more pictures get a carousel; one gets a plain frame
// and a caption. The wide flag doesn't alter the result.
QWidget* GuidePageView::buildImageArea(QWidget* parent, bool wide)
{
    Q_UNUSED(wide);
    if (page_.images.size() >= 2) {
        carousel_ = new GuideCarousel(page_, parent);
        images_ = carousel_;
        return carousel_;
    }
    auto* area = new QWidget(parent);
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spaceStep::kMd);
    singleImage_ = page_.images.first();
    column->addWidget(new GuideImageFrame(singleImage_, true, area), 1);
    // A single picture has no paging, so its caption shows the first feature alone; the info card
    // lists them in full.
    if (!page_.features.isEmpty()) {
        auto* caption = new GuideBox(themeColorsOf(this).primary, 0.06, spaceStep::kMd, area);
        auto* captionColumn = new QVBoxLayout(caption);
        captionColumn->setContentsMargins(spaceStep::kLg, spaceStep::kMd, spaceStep::kLg, spaceStep::kMd);
        captionColumn->setSpacing(spaceStep::kXs);
        captionColumn->addWidget(
            guideThemedText(QStringLiteral("功能说明"), typeStep::kBodySmall, 700, &AppThemeColors::primary, caption));
        captionColumn->addWidget(
            guideThemedText(page_.features.first(), typeStep::kBody, 400, &AppThemeColors::text, caption));
        column->addWidget(caption);
        // Holds in one string what the screen shows as two texts, the heading and the feature.
        singleCaption_ = QStringLiteral("功能说明 ") + page_.features.first();
    }
    images_ = area;
    return area;
}

QWidget* GuidePageView::buildClosing(QWidget* parent)
{
    const QColor accent = PlannedCreationPalette::of(this).*page_.accent;
    auto* inner = new QWidget(parent);
    auto* outer = new QVBoxLayout(inner);
    outer->setContentsMargins(kGuideEdge, kGuideTopRoom, kGuideEdge, kGuideBottomRoom);
    // This stretch and the one at the end share the spare height equally and centre the column.
    // When there is none to spare, the scroll area around it takes over.
    outer->addStretch(1);
    auto* column = new QVBoxLayout;
    column->setSpacing(spaceStep::kLg);
    column->addWidget(guideIconCircle(page_.icon, kGuideClosingIconBox, kGuideClosingIcon, accent, inner), 0,
                      Qt::AlignHCenter);
    column->addWidget(guideText(page_.title, typeStep::kDisplay, 700, accent, inner, Qt::AlignHCenter));
    column->addWidget(guideThemedText(page_.subtitle, typeStep::kSubtitle, 400, &AppThemeColors::hint, inner,
                                      Qt::AlignHCenter));
    auto* box = new GuideBox(accent, 0.07, spaceStep::kLg, inner);
    box->setMaximumWidth(520);
    auto* rows = new QVBoxLayout(box);
    rows->setContentsMargins(spaceStep::k2xl, spaceStep::kLg, spaceStep::k2xl, spaceStep::kLg);
    rows->setSpacing(spaceStep::kMd);
    rows->addWidget(guideText(QStringLiteral("推荐使用方式"), typeStep::kBodyLarge, 700, accent, box, Qt::AlignHCenter));
    for (const QString& feature : page_.features) {
        auto* line = new QHBoxLayout;
        line->setSpacing(spaceStep::kSm);
        // The stretches on both sides centre the check mark and its text as a pair.
        line->addStretch(1);
        line->addWidget(materialIcon(material::kCheckCircle, spaceStep::kLgXl, accent, box));
        line->addWidget(guideThemedText(feature, typeStep::kBody, 400, &AppThemeColors::text, box));
        line->addStretch(1);
        rows->addLayout(line);
    }
    column->addWidget(box, 0, Qt::AlignHCenter);
    if (page_.actionText) {
        // The button exists only if the page has an action text; otherwise actionButton() returns
        // null. Its handler keeps its own copy of the close callback, so it doesn't reach back
        // into this view when tapped.
        action_ = new GuideButton({.text = *page_.actionText, .trailingIcon = material::kArrowForward, .filled = true,
                                   .color = accent},
                                  [onClose = onClose_] {
                                      if (onClose)
                                          onClose();
                                  },
                                  inner);
        column->addSpacing(spaceStep::kSm);
        column->addWidget(action_, 0, Qt::AlignHCenter);
    }
    outer->addLayout(column);
    outer->addStretch(1);
    return inner;
}

void GuidePageView::paintEvent(QPaintEvent*)
{
    // A faint pattern in the page's accent: a grid of dots and two soft rings.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = PlannedCreationPalette::of(this).*page_.accent;
    painter.setPen(Qt::NoPen);
    // The opacities are multiples of one base of 0.06: 0.09 for the dots and the lower ring, 0.12
    // for the upper ring.
    painter.setBrush(withOpacity(accent, kGuidePatternOpacity * 1.5));
    const int pitch = spaceStep::k2xl;
    // Starting half a step in keeps the first row and column of dots off the edges.
    for (int y = pitch / 2; y < height(); y += pitch)
        for (int x = pitch / 2; x < width(); x += pitch)
            painter.drawEllipse(QPointF(x, y), 1.2, 1.2);
    // Without a brush the ellipses below are drawn as bare outlines, and the broad pen makes them
    // rings.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(withOpacity(accent, kGuidePatternOpacity * 2), 18));
    // The ring is placed in shares of the size and runs off the top right corner. In a view of
    // 1200 x 820 its centre is at (1104, 82) with a radius of about 230, so the widget's edges cut
    // it. The second one does the same at the bottom left.
    painter.drawEllipse(QPointF(width() * 0.92, height() * 0.1), height() * 0.28, height() * 0.28);
    painter.setPen(QPen(withOpacity(accent, kGuidePatternOpacity * 1.5), 12));
    painter.drawEllipse(QPointF(width() * 0.05, height() * 0.95), height() * 0.22, height() * 0.22);
}

// ---- guide ----

class PlannedCreationGuide::Dots : public QWidget {
public:
    Dots(int count, QWidget* parent) : QWidget(parent), count_(count)
    {
        // One dot is wide and the others are small, so the row is equally long on each page and
        // the size can be fixed. The sum allows for a full set of small dots plus the wide one,
        // slightly more than is painted.
        setFixedSize(count * (kGuideDot + spaceStep::kSm) + kGuideDotWide, kGuideDot + spaceStep::kSm);
        // The dots only show the page. Letting the mouse through means that a drag begun on them
        // still reaches the pager below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setCurrent(int index)
    {
        current_ = index;
        update();
    }
    int current() const { return current_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppThemeColors& colors = themeColorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        double x = 0;
        const double top = (height() - kGuideDot) / 2.0;
        for (int i = 0; i < count_; ++i) {
            const double w = i == current_ ? kGuideDotWide : kGuideDot;
            painter.setBrush(i == current_ ? colors.primary : withOpacity(colors.shader4, 0.6));
            painter.drawRoundedRect(QRectF(x, top, w, kGuideDot), kGuideDot / 2.0, kGuideDot / 2.0);
            // Each dot starts where the one before ended, so those after the wide current dot move
            // right by the extra width.
            x += w + spaceStep::kSm;
        }
    }

private:
    int count_;
    int current_ = 0;
};

PlannedCreationGuide::PlannedCreationGuide(QWidget* parent) : QWidget(parent)
{
    const QList<GuidePage>& pages = plannedGuidePages();
    QList<QWidget*> views;
    for (const GuidePage& page : pages) {
        // The views have no parent yet; the pager adopts them. They are kept in two lists, one
        // with their own type for pageView() and one of plain widgets for the pager.
        auto* view = new GuidePageView(page, [this] { closeGuide(); });
        views_ << view;
        views << view;
    }
    pager_ = new GuidePager(views, kPageMoveMs, guideEaseInOut, this);
    pager_->setOnPageChanged([this](int index) { showPage(index); });

    skip_ = new GuideButton({.text = kSkipText}, [this] { closeGuide(); }, this);
    previous_ = new GuideButton({.text = kPreviousText, .leadingIcon = material::kArrowBack},
                                [this] { previousPage(); }, this);
    main_ = new GuideButton({.text = kNextText, .trailingIcon = material::kArrowForward, .filled = true},
                            [this] {
                                // Decided when tapped and not when made, so one button serves the
                                // whole guide: it turns the page until the last one and closes the
                                // guide there.
                                if (currentPage_ >= int(views_.size()) - 1)
                                    closeGuide();
                                else
                                    nextPage();
                            },
                            this);
    dots_ = new Dots(int(pages.size()), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Only the pager is in the layout and fills the guide. The buttons and dots float above it and
    // are positioned by placeControls().
    layout->addWidget(pager_);
    // The pager reports changes only, so the first page is set up by hand. This uses the buttons
    // and dots and must come after they are made.
    showPage(0);
    // The guide fills what it is shown on (the dialog's barrier over the
    // window) but for a margin, up to a comfortable size.
    ParentSizeFollower::attach(this, [](QWidget* guide, QSize room) {
        // A room larger than the limit plus margins gives the full 1200 x 820. In a room smaller
        // than the two margins the subtraction goes below zero, and the clamp makes it 0.
        guide->setFixedSize(std::clamp(room.width() - 2 * kGuideMargin, 0, kGuideMaxWidth),
                            std::clamp(room.height() - 2 * kGuideMargin, 0, kGuideMaxHeight));
    });
}

PlannedCreationGuide::~PlannedCreationGuide() = default;

GuidePageView* PlannedCreationGuide::pageView(int index) const
{
    // An index outside the list gives a null pointer.
    return views_.value(index);
}

TapArea* PlannedCreationGuide::skipButton() const
{
    return skip_;
}

TapArea* PlannedCreationGuide::previousButton() const
{
    return previous_;
}

TapArea* PlannedCreationGuide::mainButton() const
{
    return main_;
}

QString PlannedCreationGuide::mainButtonText() const
{
    return main_->text();
}

int PlannedCreationGuide::highlightedDot() const
{
    return dots_->current();
}

void PlannedCreationGuide::nextPage()
{
    // The current page switches halfway through a slide. A second call at 0.3 on the way from page
    // 0 to page 1 therefore aims at page 1 again, while one at 0.6 goes on to page 2. Past the
    // last page the pager ignores the request.
    pager_->animateToPage(currentPage_ + 1);
}

void PlannedCreationGuide::previousPage()
{
    pager_->animateToPage(currentPage_ - 1);
}

void PlannedCreationGuide::closeGuide()
{
    // The Skip button, the main button on the last page and the closing page's own button end the
    // guide through this one call.
    closeModalDialog(this);
}

// Fits the controls to the page. The pager calls this as a page passes the middle, so the buttons
// change during the slide. Placing comes last, because the main button's new text can alter its
// width and it is anchored at the right.
void PlannedCreationGuide::showPage(int index)
{
    currentPage_ = index;
    const bool last = index >= int(views_.size()) - 1;
    skip_->setVisible(!last);
    previous_->setVisible(index > 0);
    main_->setLook(last ? kStartText : kNextText, last ? material::kCheck : material::kArrowForward);
    dots_->setCurrent(index);
    placeControls();
}

void PlannedCreationGuide::placeControls()
{
    // The controls float over the pager.
    const QSize skipSize = skip_->sizeHint();
    // Each button's width is asked for afresh, since it depends on the text and font. Skip and the
    // main button are placed from the right edge and so grow leftwards.
    skip_->setGeometry(width() - kGuideEdge - skipSize.width(), kGuideEdge, skipSize.width(), skipSize.height());
    const int bottom = height() - kGuideEdge - kGuideButtonHeight;
    const QSize previousSize = previous_->sizeHint();
    previous_->setGeometry(kGuideEdge, bottom, previousSize.width(), kGuideButtonHeight);
    const QSize mainSize = main_->sizeHint();
    main_->setGeometry(width() - kGuideEdge - mainSize.width(), bottom, mainSize.width(), kGuideButtonHeight);
    // Centred across the guide, and on the same middle line as the two buttons.
    dots_->move((width() - dots_->width()) / 2, bottom + (kGuideButtonHeight - dots_->height()) / 2);
    // The pager fills the same area, so the controls are lifted above it to be seen and to receive
    // presses.
    skip_->raise();
    previous_->raise();
    main_->raise();
    dots_->raise();
}

// setFixedSize also sets the maximum, which is why it can be read back here: after fixing 900 x
// 600 the hint is 900 x 600. Before any size is fixed, Qt's very large default maximum is cut to
// 1200 x 820.
QSize PlannedCreationGuide::sizeHint() const
{
    // The room the size follower gave; a barrier that lowers the least
    // width must not shrink the guide to its content.
    return maximumSize().boundedTo(QSize(kGuideMaxWidth, kGuideMaxHeight));
}

void PlannedCreationGuide::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The controls are in no layout, so a new size doesn't move them by itself.
    placeControls();
}

void PlannedCreationGuide::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The buttons know their size once shown in the window's font.
    placeControls();
}

void PlannedCreationGuide::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), PlannedCreationPalette::of(this).guideGround);
}

void PlannedCreationGuide::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
    // Another font or style can change the width of the button texts, and with it the places
    // worked out from their size hints.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        placeControls();
}

} // namespace mofan
