/*
 * Draws the side panel that shows one task in detail, or an empty state when none is chosen. The
 * poller holds the task on show: its changes and the host's new parameters both end in render(),
 * which turns the task into one plain input value per section. A section compares its input with
 * the last one and rebuilds its widgets only on a difference, so a poll that changes nothing
 * leaves the widgets alone. Three clock animations drive the entrance slide, the fade and the
 * pulse of a running task. The sections exist only while a task is shown, inside the scroll area's
 * current content.
 */
#include "studio_tasks/views/task_preview_panel.h"

#include "studio_tasks/models/task_points.h"
#include "studio_tasks/state/task_preview_poller.h"
#include "studio_tasks/views/task_time_texts.h"

#include "core/clock/clock.h"
#include "kit/animation/clock_animation.h"
#include "kit/animation/repeat_while_shown.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_task_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <utility>

namespace mofan {

namespace {

constexpr int kPreviewPadding = spaceStep::kLg;
constexpr int kPreviewGap = spaceStep::kMd;
constexpr int kPreviewTile = 28;
constexpr int kPreviewChipLine = 17; // an 11-px line and 2 px above and below
constexpr int kPreviewEmptyWidth = 400;
constexpr int kPreviewBarHeight = 8;
constexpr int kPreviewChipRadius = 6;
constexpr int kPreviewPulseIcon = 14;
constexpr int kPreviewDotsWidth = 30; // three dots of 8 with a gap of 2
constexpr int kPreviewDotsHeight = 10;
constexpr int kPreviewDot = 8;
constexpr int kPreviewCloseSide = 24;
constexpr int kPreviewCloseIcon = 18;
constexpr int kPreviewHistoryTile = 24;
constexpr int kPreviewEmptyTile = 48;
// A little room after a chip's text: its fallback font runs wider than first measured.
constexpr int kPreviewChipSlack = 6;
constexpr qint64 kPreviewDotsCycleMs = 1500;

// The panel's texts.
constexpr TextFormat kPreviewHeadingText{studioTaskRole::title, typeStep::kSubtitle, QFont::DemiBold};
constexpr TextFormat kPreviewTaskTitleText{studioTaskRole::title, typeStep::kBodyLarge, QFont::DemiBold};
constexpr TextFormat kPreviewSectionText{studioTaskRole::title, typeStep::kBodySmall, QFont::DemiBold};
constexpr TextFormat kPreviewStrongText{studioTaskRole::title, typeStep::kCaption, QFont::DemiBold};
constexpr TextFormat kPreviewText{studioTaskRole::secondaryText, typeStep::kCaption, QFont::Normal};
constexpr TextFormat kPreviewSmallText{studioTaskRole::secondaryText, typeStep::kCaptionSmall, QFont::Normal};
constexpr TextFormat kPreviewChipText{studioTaskRole::title, typeStep::kCaptionSmall, QFont::DemiBold};

using ColourOf = std::function<QColor(const StudioTaskPalette&)>;

// A strong text in a colour of its own.
constexpr TextFormat previewStrongIn(ColourRole colour)
{
    return {colour, kPreviewStrongText.size, kPreviewStrongText.weight};
}

// Cut to one line with an ellipsis. A caller whose text matters in full has to offer it elsewhere,
// as the failure message does with its tooltip.
GeneralText* previewElided(const QString& text, const TextFormat& format, QWidget* parent)
{
    return new GeneralText({.text = text, .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis}, format, parent);
}

// Adapts a ready colour to the tint signature of PreviewBox. The palette is ignored, so a box
// tinted this way keeps its colour when the theme changes, until its section is filled again.
ColourOf fixedColour(QColor c)
{
    return [c](const StudioTaskPalette&) { return c; };
}

// Takes a percentage, not a fraction. Each bound belongs to the upper band: 29.9 is low, 30
// middle, 70 high, and 100 or more done.
ColourRole previewProgressRole(double p)
{
    if (p < 30)
        return studioTaskRole::progressLow;
    if (p < 70)
        return studioTaskRole::progressMiddle;
    if (p < 100)
        return studioTaskRole::progressHigh;
    return studioTaskRole::progressDone;
}

// A rounded box of a light tint (or the neutral box of a section).
class PreviewBox : public QWidget {
public:
    // Without a tint the box takes the palette's secondary text colour. `solid` keeps the colour's
    // own alpha, which the status dots and the one-pixel rules need to stay visible at their size.
    PreviewBox(QWidget* parent, ColourOf tint = {}, bool solid = false)
        : QWidget(parent), tint_(std::move(tint)), solid_(solid)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The palette is looked up at each paint, so a box with a palette-based tint follows a
        // theme change without being rebuilt.
        const StudioTaskPalette palette = StudioTaskPalette::of(this);
        QColor fill = tint_ ? tint_(palette) : palette.secondaryText;
        // setAlphaF replaces the colour's alpha instead of scaling it, so a palette colour that is
        // already translucent also ends at 0.1 or 0.06.
        if (!solid_)
            fill.setAlphaF(tint_ ? 0.1 : 0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        // The radius never passes half of the shorter side, so one class serves three shapes: a
        // large box gets 10, an 8 by 8 dot gets 4 and becomes a circle, and a rule 1 px high gets
        // 0.5.
        const double radius = std::min({10.0, width() / 2.0, height() / 2.0});
        p.drawRoundedRect(QRectF(rect()), radius, radius);
    }

private:
    ColourOf tint_;
    bool solid_;
};

// One line of text on a light tint of its colour.
TintedChip* previewChip(const QString& text, ColourRole colour, QWidget* parent)
{
    // The line height is given as a multiple of the font size, so dividing 17 by the size makes
    // the text's line come out at 17 px whatever the size is. The vertical padding is therefore
    // zero, and the slack is added on the right alone.
    auto* chip = new TintedChip(
        {.padding = QMargins(spaceStep::kSm, 0, spaceStep::kSm + kPreviewChipSlack, 0),
         .radius = kPreviewChipRadius,
         .role = {colour, colour}},
        // The text's line is the chip's height, the text in its middle where
        // the padding put it: the CJK face's glyphs rise a pixel above the
        // Latin face's ascent, which a line of that face's height cut off.
        {new GeneralText({.text = text, .lineHeight = double(kPreviewChipLine) / kPreviewChipText.size},
                         TextFormat{colour, kPreviewChipText.size, kPreviewChipText.weight})},
        parent);
    chip->setObjectName(QStringLiteral("previewChip"));
    // Fixed in both directions, so that a layout with room to spare does not stretch the tint
    // beyond the text.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

// Keeps an icon in its role's colour when the theme over it changes.
class PreviewIconTint : public QObject {
public:
    // The icon is this object's parent and also the object it filters, so the two go together and
    // icon_ stays valid for as long as events arrive. That is why previewIcon can drop the pointer
    // it gets from `new`.
    PreviewIconTint(SvgIcon* icon, ColourRole role) : QObject(icon), icon_(icon), role_(role)
    {
        icon->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A change of parent counts too, because the icon may land under a widget with another
        // theme. The colour is asked of the icon itself, not of the parent it was made with.
        if (watched == icon_ && (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange))
            icon_->setColor(role_(themeOf(icon_)));
        // The event is only observed: returning false lets the icon handle it as usual.
        return false;
    }

private:
    SvgIcon* icon_;
    ColourRole role_;
};

SvgIcon* previewIcon(int codePoint, int size, ColourRole role, QWidget* parent)
{
    // The first colour comes from the parent's theme, since the icon does not exist yet to be
    // asked. From then on PreviewIconTint keeps it up to date.
    SvgIcon* icon = materialIcon(codePoint, size, role(themeOf(parent)), parent);
    new PreviewIconTint(icon, role);
    return icon;
}

// An icon on a tile tinted in its colour.
class PreviewTile : public QWidget {
public:
    PreviewTile(int codePoint, ColourRole colour, QWidget* parent, int side = kPreviewTile)
        : QWidget(parent), colour_(colour)
    {
        setFixedSize(side, side);
        // The icon takes four sevenths of the tile in whole pixels: 16 in a tile of 28, 13 in one
        // of 24 and 27 in one of 48.
        auto* icon = previewIcon(codePoint, side * 4 / 7, colour, this);
        // Placed by hand, as the tile has no layout; this is enough because the tile's size is
        // fixed on construction.
        icon->move((side - icon->width()) / 2, (side - icon->height()) / 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = colour_(themeOf(this));
        fill.setAlphaF(0.14);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    ColourRole colour_;
};

// The progress bar with, while the task runs, its pulsing overlay.
class PreviewProgressBar : public QWidget {
public:
    // An empty `pulse` means a bar at rest. The fraction is clamped, so a percentage outside 0 to
    // 100 cannot draw a fill of negative width or one wider than the track. The colour is a fixed
    // value here, so a new one needs a new bar.
    PreviewProgressBar(double fraction, QColor colour, std::function<double()> pulse, QWidget* parent)
        : QWidget(parent), fraction_(std::clamp(fraction, 0.0, 1.0)), colour_(colour), pulse_(std::move(pulse))
    {
        // The panel's pulse tick finds the bar by this name and repaints it; a renamed bar would
        // no longer be repainted by the pulse.
        setObjectName(QStringLiteral("previewProgressBar"));
        setFixedHeight(kPreviewBarHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor track = StudioTaskPalette::of(this).secondaryText;
        track.setAlphaF(0.15);
        p.setPen(Qt::NoPen);
        p.setBrush(track);
        p.drawRoundedRect(QRectF(rect()), 4, 4);
        // The fill starts at the left edge: a fraction of 0.25 in a bar 300 px wide covers 75 px.
        const QRectF fill(0, 0, width() * fraction_, height());
        p.setBrush(colour_);
        p.drawRoundedRect(fill, 4, 4);
        if (pulse_) {
            QColor over = colour_;
            over.setAlphaF(0.3 + 0.3 * pulse_());
            p.setBrush(over);
            p.drawRoundedRect(fill, 4, 4);
        }
    }

private:
    double fraction_;
    QColor colour_;
    std::function<double()> pulse_;
};

// An icon whose opacity follows the pulse.
class PreviewPulsingIcon : public QWidget {
public:
    // `pulse` must be callable, as follow() runs in the constructor and has no test for an empty
    // function. It is expected to give 0 to 1.
    PreviewPulsingIcon(QColor colour, std::function<double()> pulse, QWidget* parent)
        : QWidget(parent), pulse_(std::move(pulse))
    {
        // The pulse tick casts any widget of this name to PreviewPulsingIcon without a check, so
        // no other class in the content may use the name.
        setObjectName(QStringLiteral("previewPulsingIcon"));
        setFixedSize(kPreviewPulseIcon, kPreviewPulseIcon);
        icon_ = materialIcon(material::kAutoAwesome, kPreviewPulseIcon, colour, this);
        effect_ = new QGraphicsOpacityEffect(this);
        icon_->setGraphicsEffect(effect_);
        follow();
    }
    // Called by the panel's pulse tick. The opacity runs from 0.5 to 1, so the icon never fades
    // out: a pulse of 0.5 gives 0.75.
    void follow() { effect_->setOpacity(0.5 + 0.5 * pulse_()); }

private:
    std::function<double()> pulse_;
    SvgIcon* icon_ = nullptr;
    QGraphicsOpacityEffect* effect_ = nullptr;
};

// Three dots fading in one after another every 1.5 s, and the running text.
class TaskRunningIndicator : public QWidget {
public:
    // The indicator owns its own animation, apart from the panel's pulse. A plain child widget
    // serves as the dots' canvas and is painted from this object's event filter, so no further
    // class is needed.
    explicit TaskRunningIndicator(QWidget* parent)
        : QWidget(parent), cycle_(std::make_unique<ClockAnimation>(kPreviewDotsCycleMs))
    {
        setObjectName(QStringLiteral("taskRunningIndicator"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(spaceStep::kSm);
        dots_ = new QWidget(this);
        dots_->setFixedSize(kPreviewDotsWidth, kPreviewDotsHeight);
        row->addWidget(dots_);
        row->addWidget(new GeneralText({.text = QStringLiteral("任务正在努力的创作中~")}, kPreviewText, this));
        row->addStretch();
        dots_->installEventFilter(this);
        QPointer<QWidget> self(this);
        cycle_->setOnTick([self, this] {
            if (self)
                dots_->update();
        });
        // Set up last, because it works on the finished animation and holds a reference to it. It
        // ties the cycle to whether this widget is shown.
        shown_ = std::make_unique<RepeatWhileShown>(this, *cycle_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Painting another widget from here is allowed because the filter runs during that
        // widget's own paint event. Returning true afterwards keeps the event from reaching dots_.
        if (watched == dots_ && event->type() == QEvent::Paint) {
            QPainter p(dots_);
            p.setRenderHint(QPainter::Antialiasing);
            // An ease-in-out curve, built once and shared by all indicators since it holds no
            // state of a single one.
            static const QEasingCurve curve = [] {
                QEasingCurve c(QEasingCurve::BezierSpline);
                c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
                return c;
            }();
            const double t = cycle_->value();
            for (int i = 0; i < 3; ++i) {
                // Each dot fades in over half the cycle, starting a fifth of a cycle after the one
                // before: 0 to 0.5, 0.2 to 0.7 and 0.4 to 0.9. At t = 0.45 the dots stand at 0.9,
                // 0.5 and 0.1 before easing. From 0.9 on, all three are full until the cycle
                // starts over and they vanish together.
                const double from = 0.2 * i;
                const double to = 0.5 + 0.2 * i;
                const double x = std::clamp((t - from) / (to - from), 0.0, 1.0);
                QColor dot = StudioTaskPalette::of(this).accent;
                dot.setAlphaF(curve.valueForProgress(x));
                p.setPen(Qt::NoPen);
                p.setBrush(dot);
                // The left edges are 1, 11 and 21, so the last dot ends at 29 and leaves one pixel
                // free on each side of the 30-px canvas.
                p.drawEllipse(QRectF(i * 10 + 1, 1, 8, 8));
            }
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    std::unique_ptr<ClockAnimation> cycle_;
    QWidget* dots_ = nullptr;
    std::unique_ptr<RepeatWhileShown> shown_; // after the animation: it goes first
};

// A text button of the section titles ("查看工作室", "详情").
TapArea* previewLink(const QString& text, std::function<void()> onTap, QWidget* parent)
{
    auto* link = new TapArea(std::move(onTap), parent);
    link->setObjectName(QStringLiteral("previewLink"));
    // The text is also kept as a property, so a link can be told from others of the same object
    // name without looking into its child label.
    link->setProperty("text", text);
    auto* row = new QHBoxLayout(link);
    row->setContentsMargins(spaceStep::kXs, spaceStep::k2xs, spaceStep::kXs, spaceStep::k2xs);
    row->addWidget(new GeneralText({.text = text}, previewStrongIn(studioTaskRole::accent), link));
    return link;
}

// Adds a head row and an empty body to `column`, and returns the body for the caller to fill. The
// title takes the spare width and so pushes `trailing` to the right edge; a null `trailing` leaves
// the title alone. Both layouts belong to `column` once added.
QVBoxLayout* previewSection(QVBoxLayout* column, QWidget* parent, const QString& title, QWidget* trailing = nullptr)
{
    auto* head = new QHBoxLayout;
    head->setSpacing(spaceStep::kSm);
    if (!title.isEmpty())
        head->addWidget(new GeneralText({.text = title}, kPreviewSectionText, parent), 1);
    if (trailing)
        head->addWidget(trailing);
    column->addLayout(head);
    auto* body = new QVBoxLayout;
    body->setSpacing(spaceStep::kSm);
    column->addLayout(body);
    // The closing space is added before the caller has filled the body. It still ends up below the
    // rows, because the body already has its place in the column.
    column->addSpacing(spaceStep::kSm);
    return body;
}

QWidget* previewNotice(const QString& text, QWidget* parent)
{
    auto* box = new PreviewBox(parent);
    auto* row = new QVBoxLayout(box);
    row->setContentsMargins(kPreviewGap, kPreviewGap, kPreviewGap, kPreviewGap);
    row->addWidget(new GeneralText({.text = text}, kPreviewText, box), 0, Qt::AlignHCenter);
    return box;
}

// The labels belong to `parent` at once, but the returned row has no owner until the caller adds
// it to a layout. The stretch between them holds the left text and the value at opposite edges.
QHBoxLayout* previewRow(QWidget* parent, const QString& left, const QString& right,
                        ColourRole rightColour = studioTaskRole::title)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new GeneralText({.text = left}, kPreviewText, parent));
    row->addStretch();
    row->addWidget(new GeneralText({.text = right}, previewStrongIn(rightColour), parent));
    return row;
}

QString oneDecimal(double value)
{
    // Rounds to one decimal and keeps a trailing zero, so 40 reads "40.0". QString::number ignores
    // the user's locale, so the separator is a point everywhere.
    return QString::number(value, 'f', 1);
}

// Clears a section: its widgets leave at once (a search of the panel no
// longer finds them) and are deleted from the event loop.
void clearPreviewSection(QWidget* section, QLayout* column)
{
    // Deleting a layout item removes nested layouts and spacers but not the widgets they placed;
    // those are children of the section and are handled by the next loop.
    while (QLayoutItem* item = column->takeAt(0))
        delete item;
    // Direct children are enough, as deeper widgets leave with their parents. findChildren returns
    // a list of its own, so taking children away inside the loop does not disturb it.
    for (QWidget* child : section->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->setParent(nullptr);
        // Deferred, because a refill can start inside a handler of one of these widgets, such as a
        // link's tap, which must be able to return before its widget is destroyed.
        child->deleteLater();
    }
}

// One part of the task's content. It stays while the panel shows a task and
// fills its rows again only when what it shows changed.
template <class Input>
class PreviewSection : public QWidget {
public:
    // The name becomes the section's object name. The column starts empty: nothing is visible
    // until the first showInput.
    explicit PreviewSection(const QString& name, QWidget* parent) : QWidget(parent), column_(new QVBoxLayout(this))
    {
        setObjectName(name);
        column_->setContentsMargins(0, 0, 0, 0);
        column_->setSpacing(kPreviewGap);
    }
    void showInput(const Input& input)
    {
        // shown_ is empty before the first call, so the first input always fills the section, even
        // one equal to a default-constructed Input.
        if (shown_ && *shown_ == input)
            return;
        shown_ = input;
        // The whole column is emptied, so fill() always starts from nothing and need not remove or
        // reuse earlier rows.
        clearPreviewSection(this, column_);
        fill(input);
    }

protected:
    // Adds everything the section shows to column(). It must depend on nothing outside `input`
    // that can change by itself: such a change would not make the inputs differ, and the section
    // would stay as it was.
    virtual void fill(const Input& input) = 0;
    QVBoxLayout* column() const { return column_; }

private:
    QVBoxLayout* column_;
    std::optional<Input> shown_;
};

// fill() does not read the palette. It is part of the value so that a changed theme makes two
// otherwise equal inputs differ and the section is built anew. A new field that is shown must be
// added here too, or its changes go unnoticed.
struct OverviewInput {
    QString title;
    QString description;
    GlobalTaskStatus status = GlobalTaskStatus::draft;
    bool advanced = false;
    TaskComplexity complexity = TaskComplexity::medium;
    TaskPriority priority = TaskPriority::medium;
    StudioTaskPalette palette;

    bool operator==(const OverviewInput&) const = default;
};

class OverviewSection : public PreviewSection<OverviewInput> {
public:
    explicit OverviewSection(QWidget* parent) : PreviewSection(QStringLiteral("previewOverview"), parent) {}

protected:
    void fill(const OverviewInput& in) override
    {
        auto* titleRow = new QHBoxLayout;
        // The title takes the spare width and the chip is aligned to the top, so the chip stays
        // beside the first line when a long title wraps.
        titleRow->addWidget(new GeneralText({.text = in.title}, kPreviewTaskTitleText, this), 1);
        titleRow->addWidget(
            previewChip(globalTaskStatusLabel(in.status), studioTaskRole::taskStatus(int(in.status)), this), 0,
            Qt::AlignTop);
        column()->addLayout(titleRow);
        // An empty description adds no widget at all, since an empty one would still cost the
        // column's spacing.
        if (!in.description.isEmpty())
            column()->addWidget(new GeneralText({.text = in.description}, kPreviewText, this));
        auto* chips = new QWidget(this);
        // The chips get a widget of their own because they flow: those that no longer fit the
        // width move to the next line.
        auto* wrap = new WrapLayout(spaceStep::kXsSm, spaceStep::kXsSm, chips);
        if (in.advanced)
            wrap->addWidget(previewChip(QStringLiteral("高级模型"), studioTaskRole::advancedModel, chips));
        wrap->addWidget(previewChip(QStringLiteral("复杂度：") + taskComplexityLabel(in.complexity),
                                    studioTaskRole::complexity(int(in.complexity)), chips));
        wrap->addWidget(previewChip(QStringLiteral("优先级：") + taskPriorityLabel(in.priority),
                                    studioTaskRole::priority(int(in.priority)), chips));
        column()->addWidget(chips);
        column()->addSpacing(spaceStep::kSm);
    }
};

// An empty assignment stands for a task not yet given to a studio. The palette matters here
// because some colours are resolved once during fill() and would otherwise outlive a theme change.
struct StatusInput {
    std::optional<TaskAssignment> assignment;
    GlobalTaskStatus status = GlobalTaskStatus::draft;
    StudioTaskPalette palette;

    bool operator==(const StatusInput&) const = default;
};

class StatusSection : public PreviewSection<StatusInput> {
public:
    // `pulse` is passed on to the pulsing icon, which calls it without a test, so it must not be
    // empty.
    StatusSection(std::function<double()> pulse, QWidget* parent)
        : PreviewSection(QStringLiteral("previewStatus"), parent), pulse_(std::move(pulse))
    {
    }

protected:
    void fill(const StatusInput& in) override
    {
        QVBoxLayout* status = previewSection(column(), this, QStringLiteral("执行状态"));
        // Returning here is what lets the code below, and statusLine() too, dereference the
        // assignment without asking again.
        if (!in.assignment) {
            status->addWidget(previewNotice(QStringLiteral("任务尚未分配到工作室"), this));
            return;
        }
        const bool running = isRunning(in.status);
        const double progress = in.assignment->progressPercentage;
        const ColourRole progressRole = previewProgressRole(progress);
        const QColor progressColour = progressRole(themeOf(this));
        // The bar takes a fraction, so 45 percent becomes 0.45. A task that is not running gets an
        // empty pulse function. The bar limits what it draws, while the text in figures() prints
        // the percentage as received.
        status->addWidget(new PreviewProgressBar(progress / 100.0, progressColour, running ? pulse_ : nullptr, this));
        status->addLayout(figures(*in.assignment, progressRole, running));
        status->addWidget(statusLine(in, running));
    }

private:
    // The percentage and the spinner stand together on the left, in the bar's colour; the stretch
    // sends the step count to the right edge. The spinner exists only in a running task's row, and
    // the refill on a status change removes it.
    QHBoxLayout* figures(const TaskAssignment& assignment, ColourRole progressRole, bool running)
    {
        auto* figures = new QHBoxLayout;
        figures->setSpacing(spaceStep::kXsSm);
        figures->addWidget(
            new GeneralText({.text = oneDecimal(assignment.progressPercentage) + QStringLiteral("% 完成")},
                            previewStrongIn(progressRole), this));
        if (running) {
            auto* spinner = new LoadingSpinner(12, progressRole(themeOf(this)), 1.5, this);
            spinner->setObjectName(QStringLiteral("previewSpinner"));
            figures->addWidget(spinner);
        }
        figures->addStretch();
        figures->addWidget(new GeneralText(
            {.text = QStringLiteral("%1/%2 步骤").arg(assignment.currentStep).arg(assignment.totalSteps)}, kPreviewText,
            this));
        return figures;
    }

    // Requires in.assignment to be set, since a failed status reads its message; fill() has
    // returned earlier when it is not.
    QWidget* statusLine(const StatusInput& in, bool running)
    {
        const QColor statusColour = globalTaskStatusColor(in.status);
        auto* line = new PreviewBox(this, fixedColour(statusColour));
        line->setObjectName(QStringLiteral("previewStatusLine"));
        auto* lineRow = new QHBoxLayout(line);
        lineRow->setContentsMargins(kPreviewGap, spaceStep::kSm, kPreviewGap, spaceStep::kSm);
        lineRow->setSpacing(spaceStep::kSm);
        // The same status colour is used twice: as a light tint for the line and solid for the dot
        // on it.
        auto* dot = new PreviewBox(line, fixedColour(statusColour), true);
        dot->setFixedSize(kPreviewDot, kPreviewDot);
        lineRow->addWidget(dot);
        lineRow->addWidget(new GeneralText({.text = globalTaskStatusLabel(in.status)},
                                           previewStrongIn(studioTaskRole::taskStatus(int(in.status))), line));
        if (in.status == GlobalTaskStatus::failed) {
            const QString message = in.assignment->workingData.statusMessage.valueOr(QString());
            // The message takes the stretch that the other branch adds as an empty space, so what
            // follows stays on the right either way. A missing message becomes an empty text and
            // the line keeps its shape.
            auto* text = previewElided(message, kPreviewText, line);
            text->setObjectName(QStringLiteral("previewStatusMessage"));
            text->setToolTip(message);
            lineRow->addWidget(text, 1);
        } else {
            lineRow->addStretch();
        }
        if (running)
            lineRow->addWidget(new PreviewPulsingIcon(statusColour, pulse_, line));
        return line;
    }

    std::function<double()> pulse_;
};

// Holds no palette, unlike the other inputs: this section hands on roles and palette functions
// instead of resolved colours, so there is no colour to renew by a refill.
struct StudioInput {
    std::optional<TaskStudioBrief> studio;

    bool operator==(const StudioInput&) const = default;
};

class StudioSection : public PreviewSection<StudioInput> {
public:
    explicit StudioSection(QWidget* parent) : PreviewSection(QStringLiteral("previewStudio"), parent) {}

protected:
    void fill(const StudioInput& in) override
    {
        // Stays null without a studio, and previewSection then shows the title alone, so the link
        // never appears without a page to open.
        TapArea* viewStudio = nullptr;
        if (in.studio)
            viewStudio = previewLink(
                QStringLiteral("查看工作室"),
                [id = in.studio->id] {
                    goToPage(routes::aiStudioDetail, QVariantMap{{QStringLiteral("studioId"), id}});
                },
                this);
        QVBoxLayout* body = previewSection(column(), this, QStringLiteral("执行工作室"), viewStudio);
        if (!in.studio) {
            body->addWidget(previewNotice(QStringLiteral("任务尚未分配到工作室"), this));
            return;
        }
        const TaskStudioBrief& studio = *in.studio;
        auto* box = new PreviewBox(this);
        auto* boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(kPreviewGap, kPreviewGap, kPreviewGap, kPreviewGap);
        boxColumn->addWidget(new GeneralText(
            {.text = QStringLiteral("\u201C") + studio.name + QStringLiteral("\u201D")}, kPreviewSectionText, box));
        auto* tiles = new QHBoxLayout;
        // Both tiles are added with a stretch of 1, which shares the spare width equally between
        // them.
        tiles->addWidget(tile(box, QStringLiteral("成员"), QStringLiteral("%1 人").arg(studio.memberCount),
                              studioTaskRole::secondaryText),
                         1);
        // Green for the first status, orange for the second, grey for any later one.
        const int position = int(studio.status);
        // The choice rests on the numeric value of the status, so renumbering the enumeration
        // changes these colours without any error from the compiler.
        const ColourRole statusColour = position == 0   ? studioTaskRole::progressDone
                                        : position == 1 ? studioTaskRole::progressMiddle
                                                        : studioTaskRole::secondaryText;
        tiles->addWidget(tile(box, QStringLiteral("状态"), studioStatusLabel(studio.status), statusColour), 1);
        boxColumn->addLayout(tiles);
        body->addWidget(box);
    }

private:
    static QWidget* tile(QWidget* box, const QString& label, const QString& value, ColourRole colour)
    {
        auto* t = new PreviewBox(box, [](const StudioTaskPalette& p) { return p.cardBorder; });
        auto* c = new QVBoxLayout(t);
        c->setContentsMargins(spaceStep::kSm, spaceStep::kSm, spaceStep::kSm, spaceStep::kSm);
        c->addWidget(new GeneralText({.text = label}, kPreviewSmallText, t));
        c->addWidget(new GeneralText({.text = value}, previewStrongIn(colour), t));
        return t;
    }
};

// Whether the knowledge page can be opened is kept as a flag because two std::function values
// cannot be compared. The handler itself goes to the section's constructor.
struct PointsInput {
    QList<KnowledgeArtifact> artifacts;
    bool running = false;
    bool canOpenKnowledge = false;
    StudioTaskPalette palette;

    bool operator==(const PointsInput&) const = default;
};

// A box of the points section, with its title when it has one.
std::pair<QWidget*, QVBoxLayout*> pointsBox(QWidget* parent, const QString& title)
{
    // The box belongs to `parent` and the layout to the box; the pair only spares the caller a
    // lookup. With an empty title no label is added, so the caller can put a head row of its own
    // first.
    auto* b = new PreviewBox(parent);
    auto* c = new QVBoxLayout(b);
    c->setContentsMargins(kPreviewGap, kPreviewGap, kPreviewGap, kPreviewGap);
    c->setSpacing(spaceStep::kSm);
    if (!title.isEmpty())
        c->addWidget(new GeneralText({.text = title}, kPreviewStrongText, b));
    return {b, c};
}

class PointsSection : public PreviewSection<PointsInput> {
public:
    PointsSection(std::function<void()> openKnowledge, QWidget* parent)
        : PreviewSection(QStringLiteral("previewPoints"), parent), openKnowledge_(std::move(openKnowledge))
    {
    }

protected:
    void fill(const PointsInput& in) override
    {
        // Calculated once from the whole list, so the chip in the title, the totals and the shares
        // by type agree with one another.
        const TaskPointsSummary summary = taskPointsSummary(in.artifacts);
        QVBoxLayout* points =
            previewSection(column(), this, QStringLiteral("积分消耗统计"),
                           previewChip(QStringLiteral("%1 积分").arg(summary.total), studioTaskRole::output, this));
        // The chip with the total is already in place, so it shows for an empty list as well. The
        // running indicator belongs to the details box, so a running task gets it only once it has
        // a first artifact.
        if (in.artifacts.isEmpty()) {
            points->addWidget(previewNotice(QStringLiteral("暂无任务产出"), this));
            return;
        }
        points->addWidget(totals(summary));
        points->addWidget(byType(summary));
        points->addWidget(details(in));
    }

private:
    QWidget* totals(const TaskPointsSummary& summary)
    {
        auto [box, rows] = pointsBox(this, QStringLiteral("总消耗统计"));
        rows->addLayout(previewRow(box, QStringLiteral("产出数量"), QStringLiteral("%1 个").arg(summary.count)));
        rows->addLayout(previewRow(box, QStringLiteral("总积分消耗"), QStringLiteral("%1 积分").arg(summary.total),
                                   studioTaskRole::output));
        rows->addLayout(
            previewRow(box, QStringLiteral("平均消耗"), summary.averageText() + QStringLiteral(" 积分/内容")));
        return box;
    }

    QWidget* byType(const TaskPointsSummary& summary)
    {
        auto [box, rows] = pointsBox(this, QStringLiteral("按类型统计"));
        for (const TaskPointsByType& entry : summary.byType)
            rows->addLayout(previewRow(box, entry.label,
                                       QStringLiteral("%1积分 (%2%)").arg(entry.points).arg(summary.shareText(entry))));
        return box;
    }

    QWidget* details(const PointsInput& in)
    {
        // The title is left empty because this box needs a head row that can also hold the link.
        auto [box, rows] = pointsBox(this, {});
        auto* head = new QHBoxLayout;
        head->addWidget(new GeneralText({.text = QStringLiteral("产出详情")}, kPreviewStrongText, box), 1);
        if (in.canOpenKnowledge)
            head->addWidget(previewLink(QStringLiteral("详情"), openKnowledge_, box));
        rows->addLayout(head);
        for (const KnowledgeArtifact& artifact : in.artifacts)
            rows->addLayout(artifactRow(artifact, in.palette, box));
        // The dots come after the artifacts, where the next one will appear. `running` is part of
        // the input, so the end of the run refills the section and takes them away.
        if (in.running) {
            rows->addSpacing(spaceStep::kSm);
            rows->addWidget(new TaskRunningIndicator(box));
        }
        return box;
    }

    static QHBoxLayout* artifactRow(const KnowledgeArtifact& artifact, const StudioTaskPalette& palette, QWidget* box)
    {
        auto* row = new QHBoxLayout;
        row->setSpacing(spaceStep::kSm);
        auto* dot = new PreviewBox(box, fixedColour(knowledgeArtifactTypeColor(artifact.type)), true);
        dot->setFixedSize(kPreviewDot, kPreviewDot);
        row->addWidget(dot);
        auto* names = new QVBoxLayout;
        // No gap between name and type, so that they read as one entry. The pair takes the spare
        // width, which lets a long name be cut off before it can push the points chip out.
        names->setSpacing(0);
        names->addWidget(previewElided(artifact.name, kPreviewStrongText, box));
        names->addWidget(new GeneralText({.text = knowledgeArtifactTypeLabel(artifact.type)}, kPreviewSmallText, box));
        row->addLayout(names, 1);
        row->addWidget(previewChip(QString::number(artifact.finalDeductionPower), studioTaskRole::output, box));
        return row;
    }

    std::function<void()> openKnowledge_;
};

// One history entry as shown: its texts are those of the moment of drawing.
struct HistoryLine {
    QString label;
    ColourRole colour = studioTaskRole::secondaryText;
    int icon = 0;
    // Both empty for a failure the server gave no time for.
    QString relative;
    QString absolute;

    bool operator==(const HistoryLine&) const = default;
};

// Builds the history from the fields of the task: the order is that of the code, not a sort by
// time. Only the first assignment is looked at, and without one the list ends after the creation
// entry, whatever the status. Since the times are turned into text here, a later call gives an
// equal list for as long as the wording stays the same, and the section is then not rebuilt.
QList<HistoryLine> historyLines(const GlobalTask& task, const QDateTime& now)
{
    QList<HistoryLine> lines;
    // Captures by reference, which is fine because the lambda never leaves this function. One
    // `now` serves both texts, so they cannot fall on different sides of a change of day.
    const auto add = [&lines, &now](const QString& label, const QDateTime& at, ColourRole colour, int icon) {
        // A failure the server gave no time for shows without one.
        lines.append({label, colour, icon, at.isValid() ? formatRelativeTime(at, now) : QString(),
                      at.isValid() ? formatHistoryTime(at, now) : QString()});
    };
    add(QStringLiteral("任务创建"), task.createdAt, studioTaskRole::secondaryText, material::kAdd);
    if (task.assignments.empty())
        return lines;
    const TaskAssignment& assignment = task.assignments.front();
    if (assignment.startedAt)
        add(QStringLiteral("任务开始"), *assignment.startedAt, studioTaskRole::progressDone, material::kPlayArrow);
    if (assignment.completedAt)
        add(QStringLiteral("任务完成"), *assignment.completedAt, studioTaskRole::progressDone, material::kCheckCircle);
    if (task.status == GlobalTaskStatus::failed)
        add(QStringLiteral("任务失败"), assignment.lastActivityAt.valueOr(QDateTime()), studioTaskRole::danger,
            material::kError);
    return lines;
}

struct HistoryInput {
    QList<HistoryLine> lines;
    StudioTaskPalette palette; // the tiles take their colours once

    bool operator==(const HistoryInput&) const = default;
};

class HistorySection : public PreviewSection<HistoryInput> {
public:
    explicit HistorySection(QWidget* parent) : PreviewSection(QStringLiteral("previewHistory"), parent) {}

protected:
    void fill(const HistoryInput& in) override
    {
        QVBoxLayout* history = previewSection(column(), this, QStringLiteral("任务历史"));
        auto* historyBox = new PreviewBox(this);
        auto* historyColumn = new QVBoxLayout(historyBox);
        historyColumn->setContentsMargins(kPreviewGap, spaceStep::kSm, kPreviewGap, spaceStep::kSm);
        for (qsizetype i = 0; i < in.lines.size(); ++i) {
            historyColumn->addWidget(entry(in.lines[i], historyBox));
            // A rule goes between two entries and not below the last: three entries get two rules,
            // a single one gets none.
            if (i + 1 < in.lines.size()) {
                auto* rule = new PreviewBox(
                    historyBox, [](const StudioTaskPalette& p) { return p.rule; }, true);
                rule->setFixedHeight(1);
                historyColumn->addWidget(rule);
            }
        }
        history->addWidget(historyBox);
    }

private:
    static QWidget* entry(const HistoryLine& e, QWidget* historyBox)
    {
        auto* row = new QWidget(historyBox);
        row->setObjectName(QStringLiteral("historyEntry"));
        // The label is repeated as a property, so that an entry can be identified without
        // searching its child texts.
        row->setProperty("label", e.label);
        auto* r = new QHBoxLayout(row);
        r->setContentsMargins(0, spaceStep::kSm, 0, spaceStep::kSm);
        r->setSpacing(spaceStep::kSm);
        r->addWidget(new PreviewTile(e.icon, e.colour, row, kPreviewHistoryTile));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(new GeneralText({.text = e.label}, kPreviewStrongText, row));
        // An empty time adds no widget, here and for the chip below, so an entry without a time is
        // simply shorter and not left with a blank line.
        if (!e.relative.isEmpty())
            texts->addWidget(new GeneralText({.text = e.relative}, kPreviewSmallText, row));
        r->addLayout(texts, 1);
        if (!e.absolute.isEmpty()) {
            auto* chip = previewChip(e.absolute, e.colour, row);
            // Overrides the general name that previewChip gave it, so the times can be searched
            // for apart from the other chips.
            chip->setObjectName(QStringLiteral("historyTime"));
            r->addWidget(chip);
        }
        return row;
    }
};

// The empty state: a tile and two lines, centred.
QWidget* previewEmptyContent()
{
    // Made without a parent: setContent hands it to the scroll area, which then owns it. It bears
    // the same object name as a task's content, so a lookup works in both states.
    auto* fresh = new QWidget;
    fresh->setObjectName(QStringLiteral("previewContent"));
    auto* column = new QVBoxLayout(fresh);
    column->setContentsMargins(kPreviewPadding, kPreviewPadding, kPreviewPadding, kPreviewPadding);
    column->setSpacing(kPreviewGap);
    auto* tileRow = new QHBoxLayout;
    tileRow->addStretch();
    tileRow->addWidget(new PreviewTile(material::kAssignment, studioTaskRole::accent, fresh, kPreviewEmptyTile));
    tileRow->addStretch();
    // Equal stretches here and at the end keep the group in the vertical middle of the available
    // height.
    column->addStretch();
    column->addLayout(tileRow);
    column->addWidget(new GeneralText({.text = QStringLiteral("选择任务查看详情")}, kPreviewHeadingText, fresh), 0,
                      Qt::AlignHCenter);
    column->addWidget(
        new GeneralText({.text = QStringLiteral("在左侧选择一个任务来查看详细信息")}, kPreviewText, fresh), 0,
        Qt::AlignHCenter);
    column->addStretch();
    return fresh;
}

} // namespace

// The five sections of a shown task, kept while the panel shows one.
struct TaskPreviewSections {
    // These pointers own nothing: the sections are children of the content widget and are deleted
    // with it. The struct must therefore be dropped whenever that content is replaced, as render()
    // does before it shows the empty state.
    OverviewSection* overview = nullptr;
    StatusSection* status = nullptr;
    StudioSection* studio = nullptr;
    PointsSection* points = nullptr;
    HistorySection* history = nullptr;
};

namespace {

// The fixed header: a tile, "任务详情" and the close control.
QWidget* previewHeader(QWidget* card, std::function<void()> onClose)
{
    // Built outside the scroll area, so it stays in place while the content scrolls.
    auto* header = new QWidget(card);
    header->setObjectName(QStringLiteral("previewHeader"));
    auto* headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(kPreviewPadding, kPreviewGap, kPreviewPadding, kPreviewGap);
    headRow->setSpacing(spaceStep::kSm);
    headRow->addWidget(new PreviewTile(material::kAssignment, studioTaskRole::accent, header));
    headRow->addWidget(new GeneralText({.text = QStringLiteral("任务详情")}, kPreviewHeadingText, header), 1);
    auto* close = new TapArea(std::move(onClose), header);
    close->setObjectName(QStringLiteral("previewClose"));
    close->setFixedSize(kPreviewCloseSide, kPreviewCloseSide);
    // TapArea gets no layout here, so the icon is centred by hand: (24 - 18) / 2 puts it 3 px from
    // the left and top edges.
    previewIcon(material::kClose, kPreviewCloseIcon, studioTaskRole::secondaryText, close)
        ->move((kPreviewCloseSide - kPreviewCloseIcon) / 2, (kPreviewCloseSide - kPreviewCloseIcon) / 2);
    headRow->addWidget(close);
    return header;
}

} // namespace

// The order counts. The card must exist before anything can be rendered into it, and the poller
// must have the task before startAnimations() asks whether there is one to slide in. The pulse
// animation lasts 2 * kPulseMs because one cycle holds both the rise and the fall.
TaskPreviewPanel::TaskPreviewPanel(TaskPreviewPanelParams params, std::shared_ptr<TaskPreviewPoller> poller,
                                   QWidget* parent)
    : QWidget(parent), params_(std::move(params)), poller_(std::move(poller)),
      slide_(std::make_unique<ClockAnimation>(kSlideMs)), fade_(std::make_unique<ClockAnimation>(kFadeMs)),
      pulse_(std::make_unique<ClockAnimation>(2 * kPulseMs))
{
    setObjectName(QStringLiteral("taskPreviewPanel"));
    buildCard();
    // The poller is shared and may outlive the panel, so its callback holds a guarded pointer that
    // turns null with the panel.
    QPointer<TaskPreviewPanel> self(this);
    poller_->setOnChange([self] {
        if (self)
            self->followPoller();
    });
    poller_->start(params_.task);
    startAnimations();
    render();
    followPulse();
    placeCard();
}

TaskPreviewPanel::~TaskPreviewPanel()
{
    // Letting go of the shared pointer does not end the poller while someone else holds it, so it
    // is closed explicitly.
    poller_->close();
}

void TaskPreviewPanel::buildCard()
{
    card_ = new QWidget(this);
    card_->setObjectName(QStringLiteral("previewCard"));
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<TaskPreviewPanel> self(this);
    column->addWidget(previewHeader(card_, [self] {
        if (self && self->params_.onClose) {
            // The handler is copied before the call because it may replace the parameters or
            // delete the panel, either of which would destroy the function while it runs. Nothing
            // of the panel is touched afterwards.
            const auto onClose = self->params_.onClose;
            onClose();
        }
    }));
    auto* rule = new PreviewBox(
        card_, [](const StudioTaskPalette& p) { return p.rule; }, true);
    rule->setFixedHeight(1);
    column->addWidget(rule);
    // An empty placeholder, so that content_ and the scroll area's widget are never null; the
    // first render() replaces it.
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("previewContent"));
    scroll_ = plainScrollArea(content_);
    column->addWidget(scroll_, 1);
}

// Runs once, from the constructor, so the entrance belongs to a panel created with a task. A task
// chosen later appears in place without sliding.
void TaskPreviewPanel::startAnimations()
{
    QPointer<TaskPreviewPanel> self(this);
    const auto follow = [self] {
        if (self)
            self->placeCard();
    };
    slide_->setOnTick(follow);
    fade_->setOnTick(follow);
    pulse_->setOnTick([self] {
        if (!self)
            return;
        // The widgets are searched for on each tick, not remembered, because a refill of the
        // status section replaces them and a stored pointer would dangle. The cast relies on the
        // object name alone.
        for (QWidget* w : self->content_->findChildren<QWidget*>())
            if (w->objectName() == QLatin1String("previewProgressBar"))
                w->update();
            else if (w->objectName() == QLatin1String("previewPulsingIcon"))
                static_cast<PreviewPulsingIcon*>(w)->follow();
    });
    if (!shownTask()) {
        // Both values go straight to the end, so placeCard() puts the empty card at its final
        // position at once.
        slide_->setValue(1);
        fade_->setValue(1);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(card_);
    // Transparent from the start, so the card cannot flash at full opacity before the first tick.
    effect->setOpacity(0);
    card_->setGraphicsEffect(effect);
    slide_->forward();
    fade_->forward([self] {
        // Once opaque, the card needs no effect, which would have it drawn through an offscreen
        // image at each repaint. Qt deletes the effect here, and placeCard() then finds none and
        // skips the opacity.
        if (self)
            self->card_->setGraphicsEffect(nullptr);
    });
}

Nullable<GlobalTask> TaskPreviewPanel::shownTask() const
{
    return poller_->shownTask();
}

bool TaskPreviewPanel::isPolling() const
{
    return poller_->isPolling();
}

bool TaskPreviewPanel::isPulsing() const
{
    return pulsing_;
}

double TaskPreviewPanel::pulseValue() const
{
    // Folds the cycle into a triangle: 0.25 gives 0.5, 0.5 gives 1 and 0.75 gives 0.5 again. Both
    // ends are 0, so the repeat shows no jump.
    const double v = pulse_->value();
    return v < 0.5 ? 2 * v : 2 - 2 * v;
}

void TaskPreviewPanel::setParams(TaskPreviewPanelParams params)
{
    // The parameters are stored first, since render() reads the handlers from params_. The task is
    // not taken from there directly: it goes to the poller, and render() shows what the poller
    // then reports.
    params_ = std::move(params);
    poller_->setHostTask(params_.task);
    render();
    followPulse();
}

void TaskPreviewPanel::refreshPolling()
{
    // Does not render; the pulse alone is brought in line, because polling may have started or
    // stopped.
    poller_->refreshPolling();
    followPulse();
}

void TaskPreviewPanel::followPoller()
{
    render();
    followPulse();
}

// The pulse runs while the shown task is polled, that is while it runs.
void TaskPreviewPanel::followPulse()
{
    if (poller_->isPolling()) {
        // This runs after each poll, so a pulse already going is left alone; starting it again
        // would throw it back to the beginning every time.
        if (!pulsing_) {
            pulsing_ = true;
            pulseShown_ = std::make_unique<RepeatWhileShown>(this, *pulse_);
        }
        return;
    }
    pulsing_ = false;
    // The repeater goes before the animation is stopped, so that it cannot start it again. The
    // value returns to 0 so that the next run begins at the low point.
    pulseShown_.reset();
    pulse_->stop();
    pulse_->setValue(0);
}

void TaskPreviewPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCard();
}

void TaskPreviewPanel::placeCard()
{
    static const QEasingCurve slide = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1, 1));
        return c;
    }();
    // The empty card is at most 400 px wide and sits at the left edge; a card with a task fills
    // the panel.
    const bool empty = !shownTask();
    const int cardWidth = empty ? std::min(width(), kPreviewEmptyWidth) : width();
    // The distance is a share of the panel's width: at 0 the card lies wholly beyond the right
    // edge, where the panel clips it, and at 1 it is at 0. With a width of 400 and an eased value
    // of 0.25 it stands at 300.
    const int shift = int((1.0 - slide.valueForProgress(slide_->value())) * width());
    card_->setGeometry(shift, 0, cardWidth, height());
    // The effect exists only during the entrance fade, so at other times the cast gives null and
    // there is nothing to set.
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(card_->graphicsEffect()))
        effect->setOpacity(fade_->value());
}

// The one way from the poller's state to the widgets, and it can be called at any time. Without a
// task the empty content is built anew on each call; with one, the existing sections get new
// inputs.
void TaskPreviewPanel::render()
{
    const Nullable<GlobalTask> shown = shownTask();
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    if (!shown) {
        // Dropped before setContent() schedules the sections for deletion, so that no pointer to
        // them remains. Their absence also tells a later render() to build new ones.
        sections_.reset();
        setContent(previewEmptyContent());
    } else {
        if (!sections_)
            setContent(buildSections());
        showSections(*shown, palette);
    }
    // The card's width depends on whether a task is shown, so it has to be placed again even
    // though the panel's own size is unchanged.
    placeCard();
}

QWidget* TaskPreviewPanel::buildSections()
{
    auto* fresh = new QWidget;
    fresh->setObjectName(QStringLiteral("previewContent"));
    auto* column = new QVBoxLayout(fresh);
    column->setContentsMargins(kPreviewPadding, kPreviewPadding, kPreviewPadding, kPreviewPadding);
    column->setSpacing(kPreviewGap);
    QPointer<TaskPreviewPanel> self(this);
    // Replaced widgets live on until the event loop deletes them and can still hold this function,
    // so it answers 0 when the panel is gone.
    const auto pulse = [self]() { return self ? self->pulseValue() : 0.0; };
    const auto openKnowledge = [self] {
        if (self && self->params_.onOpenKnowledge) {
            // Copied for the same reason as the close handler: opening the page may replace the
            // parameters or remove the panel during the call.
            const auto open = self->params_.onOpenKnowledge;
            open();
        }
    };
    // Must be filled before the loop below, since sectionWidgets() reads from it and returns an
    // empty list without it.
    sections_ = std::make_unique<TaskPreviewSections>();
    sections_->overview = new OverviewSection(fresh);
    sections_->status = new StatusSection(pulse, fresh);
    sections_->studio = new StudioSection(fresh);
    sections_->points = new PointsSection(openKnowledge, fresh);
    sections_->history = new HistorySection(fresh);
    for (QWidget* section : sectionWidgets())
        column->addWidget(section);
    column->addStretch();
    return fresh;
}

QList<QWidget*> TaskPreviewPanel::sectionWidgets() const
{
    if (!sections_)
        return {};
    // This order is also the order on screen, because buildSections() adds the sections to the
    // column from this list.
    return {sections_->overview, sections_->status, sections_->studio, sections_->points, sections_->history};
}

// Requires sections_ to exist. Each section gets a complete input every time and decides for
// itself whether to rebuild, so a changed title refills the overview and leaves the points and
// history as they are.
void TaskPreviewPanel::showSections(const GlobalTask& task, const StudioTaskPalette& palette)
{
    sections_->overview->showInput({.title = task.title,
                                    .description = task.description,
                                    .status = task.status,
                                    .advanced = task.isPrimaryModel.valueOr(false),
                                    .complexity = task.complexity,
                                    .priority = task.priority,
                                    .palette = palette});
    std::optional<TaskAssignment> assignment;
    // The first assignment stands for the task, as in historyLines(). Without one the optional
    // stays empty, and the section shows its notice.
    if (!task.assignments.empty())
        assignment = task.assignments.front();
    sections_->status->showInput({.assignment = assignment, .status = task.status, .palette = palette});
    std::optional<TaskStudioBrief> studio;
    if (const Nullable<TaskStudioBrief> executing = task.executingStudio())
        studio = *executing;
    sections_->studio->showInput({.studio = studio});
    sections_->points->showInput(
        {.artifacts = task.knowledgeCore ? task.knowledgeCore->artifacts : QList<KnowledgeArtifact>(),
         .running = isRunning(task.status),
         .canOpenKnowledge = bool(params_.onOpenKnowledge),
         .palette = palette});
    sections_->history->showInput({.lines = historyLines(task, Clock::instance().now()), .palette = palette});
}

// The content in the scroll area gives way to `fresh`; the scroll position stays.
void TaskPreviewPanel::setContent(QWidget* fresh)
{
    QScrollBar* bar = scroll_->verticalScrollBar();
    // Read before the old widget is taken out, since the bar's range, and with it the value, can
    // shrink without content.
    const int offset = bar ? bar->value() : 0;
    // takeWidget() gives the ownership back, so the old content has to be deleted here. This is
    // deferred because the change may have been set off from inside one of its widgets.
    QWidget* old = scroll_->takeWidget();
    if (old) {
        old->hide();
        old->deleteLater();
    }
    // Kept in step with the scroll area, because the pulse tick searches content_ for the widgets
    // to repaint.
    content_ = fresh;
    scroll_->setWidget(fresh);
    scroll_->setWidgetResizable(true);
    // Has to follow setWidget(), which switches the background fill on; the card behind would
    // otherwise be covered.
    fresh->setAutoFillBackground(false);
    if (bar)
        bar->setValue(offset);
}

QStringList TaskPreviewPanel::shownTexts() const
{
    QStringList texts;
    // Texts hidden within the card are left out, while those merely scrolled out of sight count.
    // If the card itself is not on screen, each text is taken, so the list can be read before the
    // panel is shown.
    for (GeneralText* text : card_->findChildren<GeneralText*>())
        if (text->isVisibleTo(card_) || !card_->isVisible())
            texts << text->text();
    return texts;
}

} // namespace mofan
