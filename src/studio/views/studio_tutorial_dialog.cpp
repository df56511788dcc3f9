/*
 * Runs a guide that slides picture pages and a closing page through a frame, with dots, a counter
 * and texts below it. The buttons only start the frame's animation; when another page reaches the
 * middle, the frame reports it, and pageShown records the index and refreshes everything around
 * the frame. The frame's position, not the button press, therefore decides the current page.
 * Skipping and finishing run their own callback and then share close(), which acts once. The
 * closing page replays its entrance each time it is reached.
 */
#include "studio/views/studio_tutorial_dialog.h"

#include "studio/views/guide_navigation_buttons.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/theme_colors_of.h"

#include "core/config/asset_path.h"
#include "kit/animation/clock_animation.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/parent_size_follower.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace mofan {

namespace {

constexpr int kGuideCardRadius = 28;
constexpr int kGuideCardTop = 48;
constexpr int kGuideCardBottom = 24;
constexpr int kGuideCardSide = 16;
constexpr int kGuideAreaSide = 8;
constexpr int kGuideAreaVertical = 12;
// Width over height: a frame 960 wide is 570 high.
constexpr double kGuideFrameAspect = 32.0 / 19.0;
constexpr int kGuideFrameRadius = 16;
constexpr int kGuideFrameShadowDrop = 16;
constexpr int kGuideFrameShadowBlur = 26;
constexpr int kGuideDotsGap = 12;
constexpr int kGuideBarGap = 24;
constexpr int kGuideBarMaxWidth = 1320;
constexpr int kGuideCentreMaxWidth = 900;
constexpr int kGuideCentreMinHeight = 80;
// Shared by the constant format below, which takes sizes and weights but no line limit; limits
// come from guideLines.
constexpr int kGuideDescriptionSize = 17; // between the body and subtitle steps, as the design sets it
constexpr int kGuideDotHeight = 8;
constexpr int kGuideDotWide = 20;
constexpr int kGuideDotNarrow = 8;
constexpr int kGuideDotSpace = 4;
constexpr qint64 kGuideDotMs = 200;
constexpr int kGuideFallbackIcon = 64;
constexpr int kGuideNavTop = 18;
constexpr int kGuideNavRight = 24;
constexpr double kGuideMaxShare = 0.9;
constexpr int kGuideClosingTitleSize = 64;
constexpr int kGuideLineRise = 18;
constexpr int kGuideButtonRise = 16;

constexpr TextFormat kGuideClosingLine{studioRole::text, typeStep::kHeadline, 500};
constexpr TextFormat kGuideCounter{studioRole::secondaryText, typeStep::kSubtitle, 600};
constexpr TextFormat kGuideTitle{studioRole::text, typeStep::kDisplay, 700};
constexpr TextFormat kGuideDescription{studioRole::secondaryText, kGuideDescriptionSize, 500};

const QString kGuideAssetFolder = QStringLiteral("assets/images/ai/");

// An ease-out: it climbs steeply at first and flattens as it reaches 1, so the parts of the
// closing page settle softly.
QEasingCurve closingCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// A line of the guide, cut with an ellipsis after `lines`.
GeneralText::Params guideLines(Qt::Alignment align, int lines, std::optional<double> lineHeight = std::nullopt)
{
    // The text is left empty: refresh() fills the bar's labels later, and the closing page sets
    // its lines before building them.
    return {
        .textAlign = align, .maxLines = lines, .overflow = GeneralText::Overflow::ellipsis, .lineHeight = lineHeight};
}

GeneralButton* guideBlueButton(const QString& text, std::function<void()> onPressed, QWidget* parent)
{
    GeneralButton::Params params;
    params.type = ButtonType::primary;
    params.text = text;
    params.onPressed = std::move(onPressed);
    // Both colours are read from the parent's palette once, when the button is made.
    params.backgroundColor = StudioPalette::of(parent).guideBlue;
    params.textColor = StudioPalette::of(parent).onAccent;
    return new GeneralButton(std::move(params), parent);
}

// The card: its diagonal gradient with rounded corners.
class GuideCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette colours = StudioPalette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(rect().topLeft(), rect().bottomRight());
        fill.setColorAt(0, colours.guideCardFrom);
        fill.setColorAt(1, colours.guideCardTo);
        p.setPen(QPen(colours.border, 1));
        p.setBrush(fill);
        // The half-pixel inset keeps the one-pixel border wholly inside the widget instead of
        // cutting it at the edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kGuideCardRadius, kGuideCardRadius);
    }
};

} // namespace

// The pages side by side inside the picture frame, one in view, moved to a
// page over 360 ms; tells every change of the page in the middle.
class GuidePageFrame : public QWidget {
public:
    explicit GuidePageFrame(QWidget* parent) : QWidget(parent), move_(StudioTutorialDialog::kPageMoveMs)
    {
        // Each tick maps the eased progress onto the way from from_ to target_: between pages 2
        // and 3, an eased 0.25 gives position 2.25.
        move_.setOnTick([this] {
            position_ = from_ + (target_ - from_) * ClockAnimation::easeInOut().valueForProgress(move_.value());
            place();
        });
    }
    // Call it in page order, since the index in pages_ is the page number. The frame becomes the
    // page's parent. At position 0 the middle page stays 0, so adding pages reports no change.
    void addPage(QWidget* page)
    {
        page->setParent(this);
        pages_.append(page);
        place();
    }
    // Starts from wherever the pages stand, so a call during a move goes on without a jump. An
    // index outside the pages is ignored.
    void animateTo(int index)
    {
        if (index < 0 || index >= pages_.size())
            return;
        // Both ends are set before the clock goes back to 0, so a tick at 0 yields the present
        // position and not a point of the previous move.
        from_ = position_;
        target_ = index;
        move_.setValue(0);
        // The end is set to the target itself, so the page rests exactly in the frame.
        move_.forward([this] {
            position_ = target_;
            place();
        });
    }
    void setOnPageChanged(std::function<void(int)> fn) { onChanged_ = std::move(fn); }
    // The nearest whole page. Halves round up here, so going from page 1 to 2 the middle changes
    // at 1.5, half way through the slide.
    int middle() const { return int(std::lround(position_)); }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette colours = StudioPalette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colours.border, 1));
        p.setBrush(colours.guideFrame);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kGuideFrameRadius, kGuideFrameRadius);
    }

private:
    // Lays the pages out around the position and reports a new middle page. It runs on every tick,
    // resize and added page.
    void place()
    {
        // At width 1000 and position 1.25, page 1 stands at x = -250 and page 2 at 750; the
        // widget's bounds clip the rest.
        for (qsizetype i = 0; i < pages_.size(); ++i)
            pages_[i]->setGeometry(int(std::lround((double(i) - position_) * width())), 0, width(), height());
        const int now = middle();
        if (now != shown_) {
            // Recorded before the callback, so that a resize caused by the callback, which comes
            // back to place(), does not report the same page twice.
            shown_ = now;
            if (onChanged_)
                onChanged_(now);
        }
    }

    QList<QWidget*> pages_;
    ClockAnimation move_;
    double position_ = 0;
    double from_ = 0;
    double target_ = 0;
    int shown_ = 0;
    std::function<void(int)> onChanged_;
};

// Fifteen dots; the current one wide and blue, the change animated.
class GuidePageDots : public QWidget {
public:
    explicit GuidePageDots(QWidget* parent) : QWidget(parent), change_(kGuideDotMs)
    {
        setFixedHeight(kGuideDotHeight);
        change_.setOnTick([this] { update(); });
        // Starts at the finished state, so the first dot is wide from the first paint.
        change_.setValue(1);
    }
    // The dialog calls this on each refresh; the early return keeps a repeated index from
    // restarting the animation.
    void setCurrent(int index)
    {
        if (index == current_)
            return;
        previous_ = current_;
        current_ = index;
        change_.setValue(0);
        change_.forward();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette colours = StudioPalette::of(this);
        const double t = change_.value();
        QList<double> widths;
        double total = 0;
        // The current dot grows from 8 to 20 while the previous one shrinks from 20 to 8. At t =
        // 0.5 both are 14; their sum stays 28, so the row keeps its total width and does not
        // shift. With no previous dot yet, t is already 1.
        for (int i = 0; i < StudioTutorialDialog::kPageCount; ++i) {
            double w = kGuideDotNarrow;
            if (i == current_)
                w = kGuideDotNarrow + (kGuideDotWide - kGuideDotNarrow) * t;
            else if (i == previous_)
                w = kGuideDotWide - (kGuideDotWide - kGuideDotNarrow) * t;
            widths.append(w);
            total += w + 2 * kGuideDotSpace;
        }
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        double x = (width() - total) / 2;
        for (int i = 0; i < widths.size(); ++i) {
            // The space is added on both sides of a dot, which puts 8 px between neighbours and
            // matches the total used for centring.
            x += kGuideDotSpace;
            // The colour changes at once; only the widths are animated.
            p.setBrush(i == current_ ? colours.guideBlue : colours.guideDotIdle);
            p.drawRoundedRect(QRectF(x, 0, widths[i], kGuideDotHeight), kGuideDotHeight / 2.0, kGuideDotHeight / 2.0);
            x += widths[i] + kGuideDotSpace;
        }
    }

private:
    ClockAnimation change_;
    int current_ = 0;
    int previous_ = -1;
};

namespace {

// The free height above the dots: the frame at 32:19, as large as fits, on
// its soft shadow.
class GuideImageArea : public QWidget {
public:
    // Takes over a frame that was made without a parent.
    GuideImageArea(GuidePageFrame* frame, QWidget* parent) : QWidget(parent), frame_(frame)
    {
        frame_->setParent(this);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        const QRect room = rect().adjusted(kGuideAreaSide, kGuideAreaVertical, -kGuideAreaSide, -kGuideAreaVertical);
        // Tries the full width first, then falls back to the full height. A room of 1000 by 400
        // would need a height of 594, so the frame becomes 674 by 400.
        int w = room.width();
        int h = int(std::lround(w / kGuideFrameAspect));
        if (h > room.height()) {
            h = room.height();
            w = int(std::lround(h * kGuideFrameAspect));
        }
        // The room goes negative when the area is smaller than its margins; the frame then gets
        // size 0 instead of an invalid size.
        frame_->setGeometry(room.x() + (room.width() - w) / 2, room.y() + (room.height() - h) / 2, std::max(0, w),
                            std::max(0, h));
    }
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette colours = StudioPalette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The shadow sits 8 px lower than the frame. It is painted by the area, so the frame, its
        // child, covers the middle of it.
        const QRectF base = QRectF(frame_->geometry()).translated(0, kGuideFrameShadowDrop / 2.0);
        const int steps = kGuideFrameShadowBlur / 2;
        // Thirteen rounded rectangles lie over each other, the largest first. Ring i has an alpha
        // of 0.04 / i in the dark theme, about 0.003 at 13 px out and 0.04 at 1 px, and the layers
        // add up towards the frame, which gives the soft edge.
        for (int i = steps; i >= 1; --i) {
            QColor ring = colours.shadow;
            // Replaces the alpha of the palette's shadow colour; only its hue is used.
            ring.setAlphaF(float((colours.isDark ? 0.04 : 0.012) / i));
            p.setBrush(ring);
            p.drawRoundedRect(base.adjusted(-i, -i, i, i), kGuideFrameRadius + i, kGuideFrameRadius + i);
        }
    }

private:
    GuidePageFrame* frame_;
};

} // namespace

// Built on the first call and returned by reference afterwards. The row order is the page order,
// so a row moved or added shifts the counter and has to agree with kClosingPage, the number of
// picture pages the dialog makes.
const QList<TutorialPage>& studioTutorialPages()
{
    static const QList<TutorialPage> pages = [] {
        const struct {
            const char* title;
            const char* description;
            const char* image;
        } rows[] = {
            {"AI 工作室主页长这样", "所有工作室和任务都在一个面板里，点哪里都能马上进去操作", "1"},
            {"工作室大总览", "可以了解工作室成员活跃度、创作数据", "2"},
            {"虚拟人随你调度", "挑选系统里的虚拟人塞进不同工作室，想怎么组合就怎么组合", "3"},
            {"TA 的技能库都在这", "一句话、技能说明甚至写作套路都能记下来，虚拟人随时带着走", "4"},
            {"一分钟新增技能", "写个名字带点提示语，这项技能马上就能复用", "5-1"},
            {"技能说明书", "看看示例和用途，立刻知道这项技能能帮你做什么", "5-2"},
            {"把技能塞给虚拟人", "选定虚拟人勾选技能，不管在哪个工作室都能用上", "6-1"},
            {"工作室要用哪些技能？", "在这里挑挑选选，只启用当前工作室真的需要的能力", "6-2"},
            {"任务创建第一步", "写清楚要做什么、怎么做，系统会帮你安排后续流程", "7"},
            {"任务创建第二步", "把任务派给哪个工作室，点击启动就开工", "8"},
            {"任务看板实时追踪", "进度、成员、产出都在这儿，随时查看执行情况", "9"},
            {"创作完成长这样", "创作路径、成果、字数、执行情况一目了然，评估效果更轻松", "10"},
            {"最终稿随时预览", "阅读文稿、对比文稿、快速插入爆文进一步编辑", "11"},
            {"版本对比更直观", "多版本放在一起，高亮差异，看看内容是怎么进化的", "12"},
        };
        QList<TutorialPage> list;
        for (const auto& row : rows) {
            const QString image = QString::fromUtf8(row.image);
            // Each row names a light and a dark picture by one stem: "5-1" becomes 5-1.png and
            // d5-1.png in the same folder.
            list.append({QString::fromUtf8(row.title), QString::fromUtf8(row.description),
                         kGuideAssetFolder + image + QStringLiteral(".png"),
                         kGuideAssetFolder + QStringLiteral("d") + image + QStringLiteral(".png")});
        }
        return list;
    }();
    return pages;
}

GuidePicturePage::GuidePicturePage(TutorialPage page, QWidget* parent) : QWidget(parent), page_(std::move(page))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Shown in the middle of the page whenever no picture could be read.
    fallback_ = materialIcon(material::kImage, kGuideFallbackIcon, StudioPalette::of(this).tertiaryText, this);
    layout->addWidget(fallback_, 0, Qt::AlignCenter);
    load();
}

QString GuidePicturePage::shownImage() const
{
    return themeOf(this).isDark() ? page_.darkImage : page_.image;
}

// Loads the picture of the current theme. The path is remembered before reading, so a palette
// change within the same mode does not decode again, and a failed file is not retried until the
// wanted path changes.
void GuidePicturePage::load()
{
    const QString wanted = shownImage();
    if (wanted == loadedFor_ && !loadedFor_.isEmpty())
        return;
    loadedFor_ = wanted;
    // Dropped first, so a failed load shows the fallback icon and not the other theme's picture.
    picture_ = QImage();
    if (const std::optional<QString> file = bundledAssetFilePath(wanted)) {
        QImageReader reader(*file, "png");
        reader.setDecideFormatFromContent(false);
        picture_ = reader.read();
    }
    fallback_->setVisible(picture_.isNull());
    update();
}

void GuidePicturePage::changeEvent(QEvent* event)
{
    // A switch between light and dark arrives as a palette change and brings in the other picture.
    if (event->type() == QEvent::PaletteChange)
        load();
    QWidget::changeEvent(event);
}

void GuidePicturePage::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), kGuideFrameRadius, kGuideFrameRadius);
    p.setClipPath(clip);
    // Scales the picture to cover the page and centres it, cutting the overflow. A 1600 by 900
    // picture on a 320 by 190 page becomes about 338 by 190, with some 9 px lost at each side.
    const QSizeF cover = QSizeF(picture_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(QPointF((width() - cover.width()) / 2, (height() - cover.height()) / 2), cover), picture_);
}

GuideClosingPage::GuideClosingPage(std::function<void()> onStart, QWidget* parent)
    : QWidget(parent), entrance_(std::make_unique<ClockAnimation>(kEntranceMs))
{
    // The gradient title is painted; the widget holds its place.
    title_ = new QWidget(this);
    QFont titleFont = font();
    titleFont.setPixelSize(kGuideClosingTitleSize);
    titleFont.setWeight(QFont::ExtraBold);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -1);
    title_->setFont(titleFont);
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The order in parts_ matters: the two lines are 0 and 1 and the button is 2, and partOpacity,
    // partShift and place() rely on these indices.
    for (const QString& line :
         {QStringLiteral("这里是你的智能创作中枢"), QStringLiteral("让团队协作与灵感同步流动 ")}) {
        GeneralText::Params params = guideLines(Qt::AlignHCenter, 1, 1.5);
        params.text = line;
        parts_.append(new GeneralText(std::move(params), kGuideClosingLine, this));
    }
    start_ = guideBlueButton(QStringLiteral("开始使用"), std::move(onStart), this);
    parts_.append(start_);
    for (QWidget* part : parts_) {
        // setGraphicsEffect gives the effect to the part; place() finds it again through
        // graphicsEffect(). Opacity 0 keeps the parts hidden until the entrance runs.
        auto* effect = new QGraphicsOpacityEffect(part);
        effect->setOpacity(0);
        part->setGraphicsEffect(effect);
    }
    entrance_->setOnTick([this] { place(); });
}

GuideClosingPage::~GuideClosingPage() = default;

// Places the parts at progress 0 before the clock starts, so the end state of an earlier run is
// not seen at the start of the next.
void GuideClosingPage::replay()
{
    entrance_->setValue(0);
    place();
    entrance_->forward();
}

double GuideClosingPage::partOpacity(int part) const
{
    const double t = entrance_->value();
    const double begin = part < 2 ? 0.18 * part : 0.78;
    const double end = part < 2 ? 0.52 + 0.18 * part : 1.0;
    return closingCurve().valueForProgress(std::clamp((t - begin) / (end - begin), 0.0, 1.0));
}

// Tied to the opacity: an invisible line stands 18 px below its place, the button 16 px, and both
// reach 0 when fully opaque.
double GuideClosingPage::partShift(int part) const
{
    return (1.0 - partOpacity(part)) * (part < 2 ? kGuideLineRise : kGuideButtonRise);
}

void GuideClosingPage::resizeEvent(QResizeEvent*)
{
    place();
}

// Stacks the parts by hand, since a layout would undo the offsets of the entrance. Runs on resize
// and on each tick.
void GuideClosingPage::place()
{
    const int titleHeight = QFontMetrics(title_->font()).height();
    // The factor matches the line height of 1.5 given to these texts in the constructor; change
    // both together.
    const int lineHeight = int(kGuideClosingLine.size * 1.5);
    const QSize button = start_->sizeHint();
    // Has to list the same heights and gaps as the steps of y below, or the block is no longer
    // centred.
    const int total = titleHeight + spaceStep::k3xl + lineHeight + spaceStep::kMd + lineHeight + spaceStep::k3xl
                      + button.height();
    // On a page shorter than the block, the block starts at the top instead of above it.
    int y = std::max(0, (height() - total) / 2);
    title_->setGeometry(0, y, width(), titleHeight);
    y += titleHeight + spaceStep::k3xl;
    const int tops[] = {y, y + lineHeight + spaceStep::kMd};
    for (int i = 0; i < 2; ++i)
        parts_[i]->setGeometry(spaceStep::kLg, tops[i] + int(partShift(i)), std::max(0, width() - 2 * spaceStep::kLg),
                               lineHeight);
    y = tops[1] + lineHeight + spaceStep::k3xl;
    // The shift is added only to the placed part and not to y, so one part's movement does not
    // push another.
    start_->setGeometry((width() - button.width()) / 2, y + int(partShift(2)), button.width(), button.height());
    for (int i = 0; i < parts_.size(); ++i)
        if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(parts_[i]->graphicsEffect()))
            effect->setOpacity(partOpacity(i));
    // The title is drawn by this page at title_'s geometry, so moving that empty widget has to
    // bring a repaint here.
    update();
}

void GuideClosingPage::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(rect().topLeft(), rect().bottomRight());
    QColor from = colours.guideTitleFrom, to = colours.guideTitleTo;
    // The title's two colours, at 8 percent, tint the ground.
    from.setAlphaF(0.08f);
    to.setAlphaF(0.08f);
    ground.setColorAt(0, from);
    ground.setColorAt(1, to);
    p.setPen(QPen(colours.border, 1));
    p.setBrush(ground);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kGuideFrameRadius, kGuideFrameRadius);

    const QString text = QStringLiteral("AI Studio 🎉");
    const QRect box = title_->geometry();
    const int textWidth = QFontMetrics(title_->font()).horizontalAdvance(text);
    // The gradient spans the text and not the page, so the letters show both end colours: on a
    // page 1000 wide, a text of 400 runs from 300 to 700. It is measured with the font it is drawn
    // in.
    QLinearGradient ink(QPointF((width() - textWidth) / 2.0, 0), QPointF((width() + textWidth) / 2.0, 0));
    ink.setColorAt(0, colours.guideTitleFrom);
    ink.setColorAt(1, colours.guideTitleTo);
    p.setFont(title_->font());
    p.setPen(QPen(QBrush(ink), 1));
    // TextDontClip keeps the letters whole where they reach past the title's box.
    p.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
}

StudioTutorialDialog::StudioTutorialDialog(QList<TutorialPage> pages, std::function<void()> onSkip,
                                           std::function<void()> onComplete, QWidget* parent)
    : QWidget(parent), pages_(std::move(pages)), onSkip_(std::move(onSkip)), onComplete_(std::move(onComplete))
{
    card_ = new GuideCard(this);
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(kGuideCardSide, kGuideCardTop, kGuideCardSide, kGuideCardBottom);
    column->setSpacing(0);

    // Has no parent until GuideImageArea adopts it below.
    frame_ = new GuidePageFrame(nullptr);
    // Picture pages come first and the closing page last, so the frame's index equals the page
    // number. A list that is too short gives empty pages, which show the fallback icon.
    for (int i = 0; i < kClosingPage; ++i)
        frame_->addPage(new GuidePicturePage(pages_.value(i), frame_));
    // The start button shares goToNextPage with the bar's button; on the closing page that means
    // finishing.
    closing_ = new GuideClosingPage([this] { goToNextPage(); }, frame_);
    frame_->addPage(closing_);
    frame_->setOnPageChanged([this](int index) { pageShown(index); });
    column->addWidget(new GuideImageArea(frame_, card_), 1);
    column->addSpacing(kGuideDotsGap);
    dots_ = new GuidePageDots(card_);
    column->addWidget(dots_);
    column->addSpacing(kGuideBarGap);

    bar_ = new QWidget(card_);
    bar_->setMaximumWidth(kGuideBarMaxWidth);
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spaceStep::kLg);
    counter_ = new GeneralText(guideLines(Qt::AlignLeft, 1), kGuideCounter, bar_);
    // The counter and the buttons take equal stretch, 2 on each side of the texts' 3, to hold the
    // texts near the middle.
    row->addWidget(counter_, 2, Qt::AlignLeft | Qt::AlignVCenter);
    auto* centre = new QWidget(bar_);
    centre->setMaximumWidth(kGuideCentreMaxWidth);
    centre->setMinimumHeight(kGuideCentreMinHeight);
    auto* texts = new QVBoxLayout(centre);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(spaceStep::kMdLg);
    title_ = new GeneralText(guideLines(Qt::AlignHCenter, 1, 1.1), kGuideTitle, centre);
    QFont titleFont = title_->font();
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.5);
    title_->setFont(titleFont);
    description_ = new GeneralText(guideLines(Qt::AlignHCenter, 4, 1.5), kGuideDescription, centre);
    texts->addWidget(title_);
    texts->addWidget(description_);
    texts->addStretch(1);
    row->addWidget(centre, 3);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(spaceStep::kMd);
    actions->addStretch(1);
    GeneralButton::Params previous;
    previous.type = ButtonType::outline;
    previous.text = QStringLiteral("上一步");
    previous.onPressed = [this] { goToPreviousPage(); };
    previousStep_ = new GeneralButton(std::move(previous), bar_);
    actions->addWidget(previousStep_);
    primary_ = guideBlueButton(QStringLiteral("下一步"), [this] { goToNextPage(); }, bar_);
    actions->addWidget(primary_);
    row->addLayout(actions, 2);
    column->addWidget(bar_, 0, Qt::AlignHCenter);
    column->setStretchFactor(bar_, 0);

    // Not part of the column: place() puts it over the card's top right corner.
    navigation_ = new GuideNavigationButtons(false, [this] { skipGuide(); }, [this] { goToPreviousPage(); }, card_);

    ParentSizeFollower::attach(this, [](QWidget* dialog, QSize parentSize) {
        auto* self = static_cast<StudioTutorialDialog*>(dialog);
        // Stored before updateGeometry, so that sizeHint already answers with the new size.
        self->wanted_ = parentSize;
        self->setFixedSize(parentSize);
        self->updateGeometry();
    });
    // The frame reports only changes, and page 0 is in view from the start, so the first texts are
    // set here.
    refresh();
}

StudioTutorialDialog::~StudioTutorialDialog() = default;

// The card takes 90 percent of the window within its limits. The upper bound is raised to the
// minimum width because std::clamp needs its low bound not above its high one, which a narrow
// window would break. The height has a minimum only, so in a very small window the card is larger
// than the window.
QSize StudioTutorialDialog::cardSizeFor(QSize window)
{
    const int width = std::clamp(int(window.width() * kGuideMaxShare), kMinCardWidth,
                                 std::max(kMinCardWidth, std::min(kMaxCardWidth, int(window.width() * kGuideMaxShare))));
    const int height = std::max(kMinCardHeight, int(window.height() * kGuideMaxShare));
    return {width, height};
}

QSize StudioTutorialDialog::sizeHint() const
{
    // Until the follower has stored a size, the minimum card size stands in.
    return wanted_.isValid() ? wanted_ : QSize(kMinCardWidth, kMinCardHeight);
}

GuidePicturePage* StudioTutorialDialog::picturePage(int index) const
{
    // Direct children come in the order they were added, which is the page order. The closing page
    // has another type, so its index gives null.
    return frame_->findChildren<GuidePicturePage*>(Qt::FindDirectChildrenOnly).value(index);
}

QString StudioTutorialDialog::counterText() const
{
    return counter_->text();
}

QString StudioTutorialDialog::titleText() const
{
    return title_->text();
}

QString StudioTutorialDialog::descriptionText() const
{
    return description_->text();
}

// Finishes on the closing page and otherwise slides on. currentPage_ changes only when the slide
// is half way, so a second press before that aims at the same page again.
void StudioTutorialDialog::goToNextPage()
{
    if (currentPage_ == kClosingPage) {
        if (onComplete_)
            onComplete_();
        close();
        return;
    }
    frame_->animateTo(currentPage_ + 1);
}

void StudioTutorialDialog::goToPreviousPage()
{
    if (currentPage_ == 0)
        return;
    frame_->animateTo(currentPage_ - 1);
}

void StudioTutorialDialog::skipGuide()
{
    if (onSkip_)
        onSkip_();
    close();
}

void StudioTutorialDialog::close()
{
    // Only the first call reaches closeModalDialog, whichever button it came from.
    if (closing_flag_)
        return;
    closing_flag_ = true;
    closeModalDialog(this);
}

// Called by the frame in the middle of a slide. The index is stored first because refresh() reads
// it.
void StudioTutorialDialog::pageShown(int index)
{
    currentPage_ = index;
    if (index == kClosingPage) {
        ++closingPageRuns_;
        // Also replays when the user has gone back and returns to the closing page.
        closing_->replay();
    }
    refresh();
}

void StudioTutorialDialog::refresh()
{
    const bool closingPage = currentPage_ == kClosingPage;
    counter_->setText(QString::number(currentPage_ + 1) + QStringLiteral(" / ") + QString::number(kPageCount));
    // The empty page blanks the bar's title and description, since the closing page carries its
    // own texts.
    const TutorialPage page = closingPage ? TutorialPage{} : pages_.value(currentPage_);
    title_->setText(page.title);
    description_->setText(page.description);
    previousStep_->setVisible(currentPage_ > 0);
    primary_->setButtonText(closingPage ? QStringLiteral("开始使用") : QStringLiteral("下一步"));
    navigation_->setShowPrevious(currentPage_ > 0);
    dots_->setCurrent(currentPage_);
    // Showing or hiding the previous button can change the navigation's width, and it is aligned
    // by its right edge, so it has to be placed again.
    place();
}

void StudioTutorialDialog::resizeEvent(QResizeEvent*)
{
    place();
}

void StudioTutorialDialog::place()
{
    const QSize card = cardSizeFor(size());
    card_->setGeometry((width() - card.width()) / 2, (height() - card.height()) / 2, card.width(), card.height());
    // The column centres the bar instead of stretching it, so its width is set here: a card of
    // 1200 gives 1168.
    bar_->setFixedWidth(std::min(kGuideBarMaxWidth, card.width() - 2 * kGuideCardSide));
    // Sized first, because the next line uses its width to find the left edge; raised last, so
    // that the card's content does not cover it.
    navigation_->adjustSize();
    navigation_->move(card.width() - kGuideNavRight - navigation_->width(), kGuideNavTop);
    navigation_->raise();
}

void StudioTutorialDialog::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter p(this);
    QLinearGradient backdrop(rect().topLeft(), rect().bottomRight());
    backdrop.setColorAt(0, colours.guideBackdropFrom);
    backdrop.setColorAt(1, colours.guideBackdropTo);
    p.fillRect(rect(), backdrop);
}

QCoro::Task<> showStudioTutorial(QWidget* context, std::function<void()> onSkip, std::function<void()> onComplete)
{
    // The callbacks are moved into the dialog and the pages passed by value, so the dialog does
    // not depend on this coroutine's parameters for them.
    auto* dialog = new StudioTutorialDialog(studioTutorialPages(), std::move(onSkip), std::move(onComplete));
    // Named before the await (GCC 12 frees temporaries of an awaited call early).
    const QColor seeThrough(Qt::transparent);
    const std::optional<int> noMargin(0);
    co_await showModalDialog(dialog, context, nullptr, ModalDismissal::byOwnerOnly, seeThrough, noMargin);
}

} // namespace mofan
