/*
 * Builds and paints a task card in one of three sizes, and keeps it current as new parameters
 * arrive. The card paints its own background, border and shadow, while the title, badges and
 * buttons are child widgets under one body widget that a rebuild replaces whole. setParams
 * compares old and new parameters and picks the cheapest update: nothing, the progress badge
 * alone, the selection look, or a rebuild. Buttons look up their callbacks in the stored
 * parameters at the moment of the tap, so a changed callback needs no rebuild. Hover and press
 * each run a clock animation whose ticks repaint the card or rescale it through a graphics effect.
 */
#include "studio_tasks/views/global_task_card.h"

#include "studio_tasks/views/task_grid_layout.h"

#include "kit/animation/clock_animation.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_task_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {

// Room left on each side of the card for its shadow. The largest shadow layer in paintEvent
// reaches 3 px below the card, so a smaller inset would cut it off at the widget's edge.
constexpr int kTaskCardShadowInset = 3;
constexpr int kTaskCardRadius = 10;
constexpr int kTaskCardPaddingNarrow = spaceStep::kSm;
constexpr int kTaskCardPaddingCompact = spaceStep::kMd;
constexpr int kTaskCardPaddingWide = spaceStep::kLg;
constexpr int kTaskCardGap = spaceStep::kSm;
// Longer badges stop at this width and elide their text.
constexpr int kTaskBadgeMaxWidth = 100;
constexpr int kTaskBadgeHeight = 20;
constexpr int kTaskBadgeIcon = 12;
constexpr int kTaskBadgeRadius = 6;
constexpr int kTaskActionHeight = 24;
constexpr int kTaskActionIcon = 14;
constexpr int kTaskKnowledgeIconSide = 24;
constexpr int kTaskStudioTile = 18;
// Side of the header's knowledge button by size class: narrow, compact, wide.
constexpr int kTaskKnowledgeSides[] = {24, 28, 32};
// Lines of description by size class. The 0 for narrow is a placeholder that keeps the index
// aligned, as the narrow layout builds no description.
constexpr int kTaskDescriptionLines[] = {0, 2, 3};
// Most action buttons by size class. The surplus is dropped from the end of the list
// availableTaskActions gives, so that list's order decides what stays.
constexpr int kTaskActionLimits[] = {2, 2, 3};
// What a narrow row's title keeps beside its actions: five characters and the
// ellipsis; with less the actions show their icons alone.
constexpr int kTaskNarrowTitleLeast = 6 * spaceStep::kLg;
// The card's texts.
constexpr TextFormat kTaskCardTitleText{studioTaskRole::title, typeStep::kBody, QFont::DemiBold};
constexpr TextFormat kTaskCardWideTitleText{studioTaskRole::title, typeStep::kBodyLarge, QFont::DemiBold};
constexpr TextFormat kTaskCardSecondaryText{studioTaskRole::secondaryText, typeStep::kCaption, QFont::Normal};
// The description, in the body text's weight.
constexpr TextFormat kTaskCardDescriptionText{studioTaskRole::secondaryText, typeStep::kCaption, QFont::Medium};
constexpr TextFormat kTaskCardSecondaryStrongText{studioTaskRole::secondaryText, typeStep::kCaption, QFont::DemiBold};

// The order matters: the values index kTaskKnowledgeSides, kTaskDescriptionLines and
// kTaskActionLimits, so a new size needs an entry at the same place in all three.
enum class TaskCardSize { narrow, compact, wide };

TaskCardSize taskCardSize(const GlobalTaskCardParams& p)
{
    // Narrow wins when both flags are set.
    if (p.isNarrow)
        return TaskCardSize::narrow;
    return p.isCompact ? TaskCardSize::compact : TaskCardSize::wide;
}

int taskArtifactCount(const GlobalTask& task)
{
    // A task without a knowledge core counts as having no artifacts, which hides both the output
    // badge and the knowledge button.
    return task.knowledgeCore ? int(task.knowledgeCore->artifacts.size()) : 0;
}

QColor taskProgressColor(double progress, const StudioTaskPalette& palette)
{
    // Each bound belongs to the band above it: 30 is already middle, 70 high and 100 done. The
    // value is compared unrounded while the badge text is rounded, so 29.6 reads 30% in the low
    // colour.
    if (progress < 30)
        return palette.progressLow;
    if (progress < 70)
        return palette.progressMiddle;
    if (progress < 100)
        return palette.progressHigh;
    return palette.progressDone;
}

QString taskActionLabel(TaskAction action)
{
    // There is no default case, so a compiler can warn when an action is added without a label. A
    // value outside the enum falls through to an empty string.
    switch (action) {
    case TaskAction::start:
        return QStringLiteral("启动");
    case TaskAction::pause:
        return QStringLiteral("暂停");
    case TaskAction::resume:
        return QStringLiteral("继续");
    case TaskAction::cancel:
        return QStringLiteral("取消");
    case TaskAction::delete_:
        return QStringLiteral("删除");
    }
    return {};
}

int taskActionIcon(TaskAction action)
{
    switch (action) {
    // Start and resume share the play icon; the label and the fill colour tell them apart.
    case TaskAction::start:
    case TaskAction::resume:
        return material::kPlayArrow;
    case TaskAction::pause:
        return material::kPause;
    case TaskAction::cancel:
        return material::kCancel;
    case TaskAction::delete_:
        return material::kDelete;
    }
    return 0;
}

QString taskPriorityMark(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::low:
        return QStringLiteral("↓");
    case TaskPriority::medium:
        return QStringLiteral("→");
    case TaskPriority::high:
        return QStringLiteral("↑");
    case TaskPriority::urgent:
        return QStringLiteral("!!");
    }
    return {};
}

QFont taskCardFont(const QWidget* widget, int size, int weight = QFont::Normal)
{
    // Starts from the widget's own font to keep the family it inherits, and sets the size in
    // pixels. Measuring and painting both go through here, which keeps the measured widths in step
    // with the drawn text.
    QFont font = widget->font();
    font.setPixelSize(size);
    font.setWeight(QFont::Weight(weight));
    return font;
}

// A small tinted box in one colour: a dot or an icon, and one line of text.
// Not a TintedChip: it is of a fixed height, narrows to a most width by
// eliding its text, and changes its text and colour in place when a poll
// moves the progress.
class TaskBadge : public QWidget {
public:
    // The icon argument of the constructor is read only for Mark::icon; the other marks pass 0.
    enum class Mark { none, dot, icon };

    TaskBadge(const QString& name, const QString& text, QColor color, Mark mark, int icon, QWidget* parent)
        : QWidget(parent), text_(text), color_(color), mark_(mark)
    {
        setObjectName(name);
        // The properties mirror what is painted, since the text is drawn by hand and no label
        // widget holds it. setValue has to keep them in step.
        setProperty("text", text);
        setProperty("badgeColor", color);
        setFixedHeight(kTaskBadgeHeight);
        if (mark_ == Mark::icon) {
            icon_ = materialIcon(icon, kTaskBadgeIcon, color, this);
            // Centred by height: (20 - 12) / 2 leaves 4 px above and below the icon.
            icon_->move(spaceStep::kSm - 2, (kTaskBadgeHeight - kTaskBadgeIcon) / 2);
        }
        // With a fixed policy the layout gives the badge exactly its sizeHint, so the width
        // follows the text.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    // Meant for badges without an icon, as the progress badge is: an icon takes its colour in the
    // constructor and is not recoloured here.
    void setValue(const QString& text, QColor color)
    {
        text_ = text;
        color_ = color;
        setProperty("text", text);
        setProperty("badgeColor", color);
        // A longer text, such as 9% becoming 10%, changes the hint; without this the layout would
        // keep the old width and the text would be elided.
        updateGeometry();
        update();
    }

    // By the font it is shown in, which it knows only once in the card.
    QSize sizeHint() const override
    {
        // Must be the same size and weight as the font in paintEvent, or the text would be elided
        // although it was measured to fit.
        const QFontMetricsF metrics(taskCardFont(this, typeStep::kCaptionSmall, QFont::Medium));
        // Space taken before the text: nothing without a mark, else the 6 px dot or the 12 px icon
        // plus the gap. paintEvent advances x by the same amounts.
        const int lead = mark_ == Mark::none ? 0 : (mark_ == Mark::dot ? 6 : kTaskBadgeIcon) + spaceStep::kXs;
        // The width is rounded up and given one spare pixel, because paintEvent elides with
        // whole-pixel metrics and could otherwise cut a text that just fits.
        const int wanted = 2 * (spaceStep::kSm - 2) + lead + int(std::ceil(metrics.horizontalAdvance(text_))) + 1;
        return {std::min(kTaskBadgeMaxWidth, wanted), kTaskBadgeHeight};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintTintedChip(p, QRectF(rect()), color_, kTaskBadgeRadius);
        p.setPen(Qt::NoPen);
        int x = spaceStep::kSm - 2;
        if (mark_ == Mark::dot) {
            p.setBrush(color_);
            p.drawEllipse(QRectF(x, (height() - 6) / 2.0, 6, 6));
            x += 6 + spaceStep::kXs;
        } else if (mark_ == Mark::icon) {
            // The icon is a child widget that paints itself, so here its place is merely skipped.
            x += kTaskBadgeIcon + spaceStep::kXs;
        }
        const QFont font = taskCardFont(this, typeStep::kCaptionSmall, QFont::Medium);
        p.setFont(font);
        p.setPen(color_);
        const QRect line(x, 0, width() - x - (spaceStep::kSm - 2), height());
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                   QFontMetrics(font).elidedText(text_, Qt::ElideRight, line.width()));
    }

private:
    QString text_;
    QColor color_;
    Mark mark_;
    SvgIcon* icon_ = nullptr;
};

// A button of the action row: a small filled pill with its icon and label.
class TaskActionButton : public TapArea {
public:
    TaskActionButton(TaskAction action, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), action_(action), label_(taskActionLabel(action))
    {
        setObjectName(QStringLiteral("taskActionButton"));
        setProperty("text", label_);
        // The action is exposed as its enum number, so reordering TaskAction changes this value.
        setProperty("action", int(action));
        setFixedHeight(kTaskActionHeight);
        icon_ = materialIcon(taskActionIcon(action), kTaskActionIcon, {}, this);
        icon_->move(spaceStep::kSm, (kTaskActionHeight - kTaskActionIcon) / 2);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        recolour();
    }

    // Follows the current mode, while labelledWidth below gives the full width in either mode.
    // fitActionLabels relies on that to decide without being swayed by its own last choice.
    QSize sizeHint() const override { return {iconOnly_ ? 2 * spaceStep::kSm + kTaskActionIcon : labelledWidth(), kTaskActionHeight}; }
    int labelledWidth() const
    {
        const QFontMetricsF metrics(taskCardFont(this, typeStep::kCaption, QFont::Medium));
        return 2 * spaceStep::kSm + kTaskActionIcon + spaceStep::kXs + int(std::ceil(metrics.horizontalAdvance(label_))) + 1;
    }
    // The icon alone, the label as its tooltip.
    void setIconOnly(bool iconOnly)
    {
        if (iconOnly == iconOnly_)
            return;
        iconOnly_ = iconOnly;
        // Cleared again when the label returns, so the tooltip does not repeat visible text.
        setToolTip(iconOnly ? label_ : QString());
        updateGeometry();
        update();
    }
    bool isIconOnly() const { return iconOnly_; }

    // The label's colour now, as drawn.
    QColor labelColor() const
    {
        const StudioTaskPalette palette = StudioTaskPalette::of(this);
        switch (action_) {
        case TaskAction::start:
        case TaskAction::resume:
            return palette.onAccent;
        case TaskAction::cancel:
            return palette.cancelLabel;
        case TaskAction::delete_:
            // Delete looks neutral until the pointer is on it. This is why hoverChanged has to
            // recolour the icon as well as repaint.
            return isHovered() ? palette.danger : palette.neutralLabel;
        case TaskAction::pause:
            break;
        }
        return palette.neutralLabel;
    }

protected:
    void hoverChanged(bool hovered) override
    {
        TapArea::hoverChanged(hovered);
        recolour();
    }
    void changeEvent(QEvent* event) override
    {
        TapArea::changeEvent(event);
        // The icon stores its colour and must be told of a new palette, whereas the fill and label
        // read the palette at each paint.
        if (event->type() == QEvent::PaletteChange)
            recolour();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor fill = fillColor();
        // darker() divides the brightness by the factor over 100: 110 makes the two accent-like
        // fills about 9% darker, 104 the paler ones about 4%.
        if (isHovered())
            fill = fill.darker(action_ == TaskAction::start || action_ == TaskAction::resume ? 110 : 104);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 6, 6);
        if (iconOnly_)
            return;
        p.setFont(taskCardFont(this, typeStep::kCaption, QFont::Medium));
        p.setPen(labelColor());
        // The same sum of padding, icon and gap as in labelledWidth; change the two together.
        const int x = spaceStep::kSm + kTaskActionIcon + spaceStep::kXs;
        p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, label_);
    }

private:
    QColor fillColor() const
    {
        const StudioTaskPalette palette = StudioTaskPalette::of(this);
        switch (action_) {
        case TaskAction::start:
            return palette.accent;
        case TaskAction::resume:
            return palette.resumeFill;
        case TaskAction::cancel:
            return palette.cancelFill;
        case TaskAction::pause:
        case TaskAction::delete_:
            break;
        }
        return palette.neutralFill;
    }
    void recolour()
    {
        icon_->setColor(labelColor());
        update();
    }

    TaskAction action_;
    QString label_;
    SvgIcon* icon_ = nullptr;
    bool iconOnly_ = false;
};

// The knowledge button: a square tinted in the priority's colour with the
// knowledge icon, or without a way to open it, fainter with the priority mark.
class TaskKnowledgeButton : public TapArea {
public:
    TaskKnowledgeButton(const QString& name, int side, QColor color, std::function<void()> onOpen,
                        const QString& mark, QWidget* parent)
        : TapArea(onOpen, parent), color_(color), tappable_(bool(onOpen)), mark_(mark)
    {
        setObjectName(name);
        setFixedSize(side, side);
        if (tappable_) {
            // Three fifths of the side in whole pixels: 24 gives 14, 28 gives 16 and 32 gives 19.
            icon_ = materialIcon(material::kMenuBook, side * 3 / 5, color, this);
            icon_->setMirroredInRtl(true);
            icon_->move((side - icon_->width()) / 2, (side - icon_->height()) / 2);
        } else {
            setCursor(Qt::ArrowCursor);
            setProperty("text", mark);
        }
    }
    // Lets the whole card's hover strengthen the tint, not just the button's own.
    // updateActionsShown calls it for the icon on narrow cards.
    void setCardHovered(bool hovered)
    {
        cardHovered_ = hovered;
        update();
    }

protected:
    // Without a callback the button refuses to start a tap and is just a mark.
    bool startsTap(const QPoint& pos) const override { return tappable_ && TapArea::startsTap(pos); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Three strengths of tint: 0.06 when it cannot be opened, 0.2 while the button or its card
        // is hovered, else the chip's usual opacity.
        paintTintedChip(p, QRectF(rect()), color_, kTaskBadgeRadius,
                        !tappable_                      ? 0.06
                        : (isHovered() || cardHovered_) ? 0.2
                                                        : kTintedChipOpacity);
        if (!tappable_) {
            p.setFont(taskCardFont(this, typeStep::kCaption, QFont::Bold));
            p.setPen(color_);
            p.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, mark_);
        }
    }

private:
    QColor color_;
    bool tappable_;
    bool cardHovered_ = false;
    QString mark_;
    SvgIcon* icon_ = nullptr;
};

// The studio that executes the task: an icon tile and one line.
class TaskExecutingStudioLine : public QWidget {
public:
    TaskExecutingStudioLine(const QString& name, bool selected, QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("taskExecutingStudioLine"));
        const QString text = QStringLiteral("任务由 \u201C") + name + QStringLiteral("\u201D 工作室创作");
        setProperty("text", text);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(spaceStep::kXsSm);
        // The tile holds the place and the icon, but its tint is painted by the line itself from
        // the tile's geometry.
        tile_ = new QWidget(this);
        tile_->setFixedSize(kTaskStudioTile, kTaskStudioTile);
        icon_ = materialIcon(material::kBusiness, 12, {}, tile_);
        // Centres the 12 px icon in the 18 px tile: (18 - 12) / 2 is 3.
        icon_->move(3, 3);
        row->addWidget(tile_);
        text_ = new GeneralText({.text = text, .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis},
                                selected ? kTaskCardSecondaryStrongText : kTaskCardSecondaryText, this);
        row->addWidget(text_, 1);
        recolour();
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::PaletteChange)
            recolour();
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = StudioTaskPalette::of(this).accent;
        fill.setAlphaF(0.14);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        // Painted by the parent, so it lies beneath the tile's icon.
        p.drawRoundedRect(QRectF(tile_->geometry()), 4, 4);
    }

private:
    void recolour() { icon_->setColor(StudioTaskPalette::of(this).accent); }

    QWidget* tile_ = nullptr;
    SvgIcon* icon_ = nullptr;
    GeneralText* text_ = nullptr;
};

// Draws the card and everything on it at the press scale.
class TaskCardPressEffect : public QGraphicsEffect {
public:
    explicit TaskCardPressEffect(QObject* parent) : QGraphicsEffect(parent) {}
    // Suits scales up to 1: the effect keeps the source's bounding rectangle, and a larger drawing
    // would fall outside it.
    void setScale(double scale)
    {
        scale_ = scale;
        update();
    }

protected:
    void draw(QPainter* painter) override
    {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        const QRectF bounds = boundingRectFor(sourceBoundingRect(Qt::LogicalCoordinates));
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF centre = bounds.center();
        // Moves the origin to the card's centre, scales, and moves back, so the card shrinks
        // towards its middle and not towards its top left corner.
        painter->translate(centre);
        painter->scale(scale_, scale_);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    double scale_ = 1;
};

QWidget* taskCardBadgeRow(const GlobalTaskCardParams& p, const StudioTaskPalette& palette, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("taskBadgeRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spaceStep::kXsSm);
    const GlobalTask& task = p.task;
    layout->addWidget(new TaskBadge(QStringLiteral("taskStatusBadge"), globalTaskStatusLabel(task.status),
                                    globalTaskStatusColor(task.status), TaskBadge::Mark::dot, 0, row));
    const double progress = task.progressPercentage();
    // A task at 0 has no progress badge. sameTaskCardParts compares this same condition, since
    // crossing 0 adds or removes a widget and needs a rebuild.
    if (progress > 0) {
        // The final percent sign stays as text because no digit follows it: 41.6 gives 进度42%.
        const QString text = QStringLiteral("进度%1%").arg(std::lround(progress));
        layout->addWidget(new TaskBadge(QStringLiteral("taskProgressBadge"), text, taskProgressColor(progress, palette),
                                        TaskBadge::Mark::none, 0, row));
    }
    if (const int outputs = taskArtifactCount(task); outputs > 0) {
        auto* badge = new TaskBadge(QStringLiteral("taskOutputCountBadge"), QString::number(outputs), palette.output,
                                    TaskBadge::Mark::icon, material::kDescription, row);
        badge->setToolTip(QStringLiteral("产出数量"));
        layout->addWidget(badge);
    }
    // An unset flag counts as false and shows no badge.
    if (task.isPrimaryModel.valueOr(false)) {
        auto* badge = new TaskBadge(QStringLiteral("taskModelBadge"), QStringLiteral("高级"), palette.modelBadge,
                                    TaskBadge::Mark::icon, material::kAutoAwesome, row);
        badge->setToolTip(QStringLiteral("高级模型"));
        layout->addWidget(badge);
    }
    // Takes up the spare width so that the badges stay together at the leading edge.
    layout->addStretch();
    return row;
}

// What the card's parts are made from, but the progress: a poll's answer
// that changes only the progress updates its badge in place.
bool sameTaskCardParts(const GlobalTaskCardParams& a, const GlobalTaskCardParams& b)
{
    const GlobalTask& x = a.task;
    const GlobalTask& y = b.task;
    const auto studioName = [](const GlobalTask& t) {
        const Nullable<TaskStudioBrief> studio = t.executingStudio();
        return studio ? studio->name : QString();
    };
    return x.id == y.id && x.title == y.title && x.description == y.description && x.status == y.status
        && x.priority == y.priority && x.isPrimaryModel == y.isPrimaryModel
        && taskArtifactCount(x) == taskArtifactCount(y) && (x.progressPercentage() > 0) == (y.progressPercentage() > 0)
        && studioName(x) == studioName(y) && a.isSelected == b.isSelected && a.isCompact == b.isCompact
        && a.isNarrow == b.isNarrow && a.isGridLayout == b.isGridLayout
        && (a.windowWidth >= GlobalTaskCard::kStudioLineMinWindow) == (b.windowWidth >= GlobalTaskCard::kStudioLineMinWindow)
        && bool(a.onOpenKnowledge) == bool(b.onOpenKnowledge);
}

} // namespace

GlobalTaskCard::GlobalTaskCard(GlobalTaskCardParams params, QWidget* parent)
    : TapArea({}, parent), params_(std::move(params)), hover_(std::make_unique<ClockAnimation>(kHoverMs)),
      press_(std::make_unique<ClockAnimation>(kPressMs))
{
    setObjectName(QStringLiteral("globalTaskCard"));
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_Hover);
    // The callbacks below hold this guarded pointer rather than a bare this, and do nothing once
    // the card is gone.
    QPointer<GlobalTaskCard> self(this);
    setOnTap([self] {
        if (self && self->params_.onTap) {
            // Called through a copy: the callback may lead to setParams, which replaces params_
            // and would destroy the function while it runs.
            const auto onTap = self->params_.onTap;
            onTap();
        }
    });
    hover_->setOnTick([self] {
        if (self)
            self->update();
    });
    press_->setOnTick([self] {
        if (self)
            self->followPress();
    });
    // The outer layout outlives rebuilds and holds the current body. It must exist before
    // rebuild(), which adds the body to it.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// Defined here, where ClockAnimation is a complete type, as the unique_ptr members need it to
// delete their animations.
GlobalTaskCard::~GlobalTaskCard() = default;

void GlobalTaskCard::setParams(GlobalTaskCardParams params)
{
    // A reference to params_, not a copy, so every comparison with the old values has to come
    // before the move below.
    const GlobalTaskCardParams& old = params_;
    const bool wideEnough = old.windowWidth >= kStudioLineMinWindow;
    const bool same = old.task == params.task && old.isSelected == params.isSelected
        && old.isCompact == params.isCompact && old.isNarrow == params.isNarrow
        && old.isGridLayout == params.isGridLayout && wideEnough == (params.windowWidth >= kStudioLineMinWindow)
        && bool(old.onOpenKnowledge) == bool(params.onOpenKnowledge);
    // The selection is the one difference left, and no part depends on it. A task with an
    // executing studio is excluded, because the studio line's text weight follows the selection.
    const bool onlySelection = !same && old.task == params.task && old.isCompact == params.isCompact
        && old.isNarrow == params.isNarrow && old.isGridLayout == params.isGridLayout
        && wideEnough == (params.windowWidth >= kStudioLineMinWindow)
        && bool(old.onOpenKnowledge) == bool(params.onOpenKnowledge)
        && !params.task.executingStudio().hasValue();
    // Also true when the task differs in something the card does not show; the badge is then set
    // to the value it already has. A change of both progress and selection matches neither
    // shortcut and rebuilds.
    const bool progressOnly = !same && sameTaskCardParts(old, params);
    // Stored even when nothing visible changed, so that new callbacks take effect.
    params_ = std::move(params);
    if (same)
        return;
    if (progressOnly) {
        const double progress = params_.task.progressPercentage();
        // Finds nothing at progress 0, where no badge was built. The cast relies on this object
        // name being given to TaskBadge widgets and to nothing else.
        for (QWidget* part : findChildren<QWidget*>(QStringLiteral("taskProgressBadge")))
            if (part->parentWidget() && part->window() == window())
                static_cast<TaskBadge*>(part)->setValue(QStringLiteral("进度%1%").arg(std::lround(progress)),
                                                        taskProgressColor(progress, StudioTaskPalette::of(this)));
        return;
    }
    if (onlySelection) {
        // Selection shows or hides a narrow card's actions; the border, fill and shadow read the
        // flag when painted.
        updateActionsShown();
        update();
        return;
    }
    rebuild();
}

void GlobalTaskCard::rebuild()
{
    if (body_) {
        // The part under the pointer may be running its tap: it goes later.
        body_->hide();
        // Leaving the card at once takes the old body out of the layout and keeps its badge out of
        // findChildren until the deferred deletion runs.
        body_->setParent(nullptr);
        body_->deleteLater();
    }
    const TaskCardSize size = taskCardSize(params_);
    const int padding = size == TaskCardSize::narrow
                            ? kTaskCardPaddingNarrow
                            : (size == TaskCardSize::compact ? kTaskCardPaddingCompact : kTaskCardPaddingWide);

    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("taskCardBody"));
    auto* column = new QVBoxLayout(body_);
    // The shadow inset is added to the padding because the painted card begins that far inside the
    // widget.
    column->setContentsMargins(padding + kTaskCardShadowInset, padding + kTaskCardShadowInset,
                               padding + kTaskCardShadowInset, padding + kTaskCardShadowInset);
    column->setSpacing(kTaskCardGap);

    title_ = new GeneralText({.text = params_.task.title,
                              .maxLines = size == TaskCardSize::narrow ? 1 : 2,
                              .overflow = GeneralText::Overflow::ellipsis},
                             size == TaskCardSize::wide ? kTaskCardWideTitleText : kTaskCardTitleText, body_);
    title_->setObjectName(QStringLiteral("taskTitle"));
    // Built before either layout runs, since both place title_ and actionRow_.
    buildActionRow();
    if (size == TaskCardSize::narrow)
        layOutNarrow(column);
    else
        layOutWithContent(column);
    layout()->addWidget(body_);
    // Needs the finished action row: it measures the buttons and counts the knowledge icon.
    fitActionLabels();
    updateActionsShown();
    // Qt leaves a child hidden when it is added to a parent already on screen, as happens when a
    // visible card is rebuilt.
    body_->show();
    updateGeometry();
    update();
}

// The action row: on narrow cards the knowledge icon button first.
void GlobalTaskCard::buildActionRow()
{
    const TaskCardSize size = taskCardSize(params_);
    const GlobalTask& task = params_.task;
    actionRow_ = new QWidget(body_);
    actionRow_->setObjectName(QStringLiteral("taskActionRow"));
    auto* actions = new QHBoxLayout(actionRow_);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(spaceStep::kXsSm);
    // Placed first, the stretch pushes the buttons to the trailing end.
    actions->addStretch();
    QPointer<GlobalTaskCard> self(this);
    // The old icon and buttons belong to the body being discarded, which deletes them. Here the
    // pointers are just forgotten, so that hover and fitting do not reach the old parts.
    knowledgeIcon_ = nullptr;
    // Unlike the header's button on larger cards, this one is left out when there is no way to
    // open the knowledge, so it needs no priority mark.
    if (size == TaskCardSize::narrow && taskArtifactCount(task) > 0 && params_.onOpenKnowledge) {
        actions->addWidget(knowledgeIcon_ = new TaskKnowledgeButton(
            QStringLiteral("taskKnowledgeIconButton"), kTaskKnowledgeIconSide, taskPriorityColor(task.priority),
            [self] {
                if (self && self->params_.onOpenKnowledge) {
                    const auto open = self->params_.onOpenKnowledge;
                    open();
                }
            },
            {}, actionRow_));
    }
    const QList<TaskAction> available = availableTaskActions(task.status);
    actionButtons_.clear();
    // With three actions available, a narrow or compact card shows the first two and a wide one
    // all three.
    for (qsizetype i = 0; i < available.size() && i < kTaskActionLimits[std::size_t(size)]; ++i) {
        const TaskAction action = available[i];
        actions->addWidget(actionButtons_.emplace_back(new TaskActionButton(
            action,
            [self, action] {
                if (self && self->params_.onAction) {
                    // Copied for the same reason as onTap: an action may change the task and bring
                    // new parameters while the callback still runs.
                    const auto onAction = self->params_.onAction;
                    onAction(action);
                }
            },
            actionRow_)));
    }
}

// Narrow: the title, and beside or (in a grid) under it the actions.
void GlobalTaskCard::layOutNarrow(QVBoxLayout* column)
{
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(kTaskCardGap);
    titleRow->addWidget(title_, 1, Qt::AlignVCenter);
    actionRow_->setFixedHeight(kTaskActionHeight);
    if (params_.isGridLayout) {
        column->addLayout(titleRow);
        // Keeps the actions at the bottom when the grid makes the card taller than its content.
        column->addStretch();
        column->addWidget(actionRow_);
    } else {
        titleRow->addWidget(actionRow_, 0, Qt::AlignVCenter);
        auto* holder = new QWidget(body_);
        // Hidden actions take no space in a layout. This minimum reserves their height, so the row
        // does not grow when hovering brings them in.
        holder->setMinimumHeight(kTaskActionHeight);
        holder->setLayout(titleRow);
        column->addWidget(holder);
    }
}

// Compact and wide: the header with the title, the badges and the knowledge
// button, the description, the studio line, then the actions.
void GlobalTaskCard::layOutWithContent(QVBoxLayout* column)
{
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    const TaskCardSize size = taskCardSize(params_);
    const auto sizeIndex = std::size_t(size);
    const GlobalTask& task = params_.task;
    QPointer<GlobalTaskCard> self(this);
    auto* content = new QWidget(body_);
    content->setObjectName(QStringLiteral("taskCardContent"));
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(kTaskCardGap);
    auto* header = new QWidget(content);
    header->setObjectName(QStringLiteral("taskCardHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(kTaskCardGap);
    auto* titleColumn = new QVBoxLayout;
    titleColumn->setSpacing(spaceStep::kXsSm);
    title_->setParent(header);
    titleColumn->addWidget(title_);
    titleColumn->addWidget(taskCardBadgeRow(params_, palette, header));
    headerRow->addLayout(titleColumn, 1);
    if (taskArtifactCount(task) > 0) {
        // Stays empty without a callback, and TaskKnowledgeButton then shows the priority mark and
        // takes no taps.
        std::function<void()> open;
        if (params_.onOpenKnowledge)
            open = [self] {
                if (self && self->params_.onOpenKnowledge) {
                    const auto run = self->params_.onOpenKnowledge;
                    run();
                }
            };
        headerRow->addWidget(new TaskKnowledgeButton(QStringLiteral("taskKnowledgeButton"),
                                                     kTaskKnowledgeSides[sizeIndex], taskPriorityColor(task.priority),
                                                     std::move(open), taskPriorityMark(task.priority), header),
                             0, Qt::AlignTop);
    }
    contentColumn->addWidget(header);
    if (!task.description.isEmpty()) {
        auto* description = new GeneralText({.text = task.description,
                                             .maxLines = kTaskDescriptionLines[sizeIndex],
                                             .overflow = GeneralText::Overflow::ellipsis},
                                            kTaskCardDescriptionText, content);
        description->setObjectName(QStringLiteral("taskDescription"));
        contentColumn->addWidget(description);
        const Nullable<TaskStudioBrief> studio = task.executingStudio();
        // Within the description's branch: a task without a description gets no studio line,
        // however wide the window.
        if (studio && params_.windowWidth >= kStudioLineMinWindow)
            contentColumn->addWidget(new TaskExecutingStudioLine(studio->name, params_.isSelected, content));
    }
    column->addWidget(content);
    if (params_.isGridLayout)
        column->addStretch();
    // Without actions the row collapses to zero height but still exists, so the code that shows or
    // measures it needs no special case.
    actionRow_->setFixedHeight(availableTaskActions(task.status).isEmpty() ? 0 : kTaskActionHeight);
    column->addWidget(actionRow_);
}

void GlobalTaskCard::updateActionsShown()
{
    if (!actionRow_)
        return;
    const bool narrowRow = params_.isNarrow;
    // Larger cards keep their actions in view; a narrow one shows them while hovered or selected,
    // in a grid as well as in a row.
    actionRow_->setVisible(!narrowRow || isHovered() || params_.isSelected);
    // Kept by pointer: the parts have no meta-object of their own, so a
    // findChildren by their type would find every tap area.
    if (knowledgeIcon_)
        static_cast<TaskKnowledgeButton*>(knowledgeIcon_)->setCardHovered(isHovered());
}

bool GlobalTaskCard::actionsShown() const
{
    // isHidden() tells whether the row itself was hidden, so the answer holds even while the card
    // or its window is not on screen; isVisible() would be false there.
    return actionRow_ && !actionRow_->isHidden();
}

int GlobalTaskCard::heightForWidth(int width) const
{
    // The title and description wrap, so the height depends on the width; totalHeightForWidth
    // includes the margins.
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
}

QSize GlobalTaskCard::sizeHint() const
{
    // Before the card has a width, 320 stands in so that the wrapped height can be worked out.
    const int width = this->width() > 0 ? this->width() : 320;
    return {width, heightForWidth(width)};
}

double GlobalTaskCard::drawnScale() const
{
    // Runs from 1 at rest to kPressedScale when the press animation is full; at a value of 0.5 it
    // is halfway between the two.
    return 1.0 - (1.0 - kPressedScale) * press_->value();
}

void GlobalTaskCard::fitActionLabels()
{
    // Only a narrow row puts the title and the actions side by side.
    bool iconOnly = false;
    if (params_.isNarrow && !params_.isGridLayout && width() > 0) {
        const int inner = width() - 2 * (kTaskCardPaddingNarrow + kTaskCardShadowInset);
        int actions = knowledgeIcon_ ? kTaskKnowledgeIconSide : 0;
        // Counts the buttons at their labelled width plus an allowance for the gap, even while
        // they are hidden or without labels. Neither hovering nor the previous result can then
        // make the labels flicker in and out.
        for (QWidget* button : actionButtons_)
            actions += static_cast<TaskActionButton*>(button)->labelledWidth() + spaceStep::kXs + 2;
        // What is left for the title is the inner width less one gap and the actions. Exactly the
        // least width still keeps the labels.
        iconOnly = inner - kTaskCardGap - actions < kTaskNarrowTitleLeast;
    }
    // Also runs for the other layouts, where it restores the labels.
    for (QWidget* button : actionButtons_)
        static_cast<TaskActionButton*>(button)->setIconOnly(iconOnly);
}

bool GlobalTaskCard::actionsIconOnly() const
{
    // The first button speaks for the rest, because fitActionLabels sets them alike. A card
    // without actions answers false.
    return !actionButtons_.empty() && static_cast<TaskActionButton*>(actionButtons_.front())->isIconOnly();
}

void GlobalTaskCard::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    fitActionLabels();
}

void GlobalTaskCard::hoverChanged(bool hovered)
{
    TapArea::hoverChanged(hovered);
    // Reversing continues from the current value, so the shadow and fill driven by hover_ fade
    // without a jump when the pointer leaves early.
    if (hovered)
        hover_->forward();
    else
        hover_->reverse();
    updateActionsShown();
}

void GlobalTaskCard::mousePressEvent(QMouseEvent* event)
{
    TapArea::mousePressEvent(event);
    // wasPressed_ makes the animation start once per press, even if another mouse button goes down
    // meanwhile.
    if (isPressed() && !wasPressed_) {
        wasPressed_ = true;
        // Installed on the first press, because an effect draws the card and its children through
        // a pixmap. A press during the release animation reuses the effect still in place. The
        // card owns it.
        if (!graphicsEffect())
            setGraphicsEffect(new TaskCardPressEffect(this));
        press_->forward();
    }
}

void GlobalTaskCard::mouseReleaseEvent(QMouseEvent* event)
{
    QPointer<GlobalTaskCard> self(this);
    TapArea::mouseReleaseEvent(event);
    // The tap runs inside the base handler and may delete the card, so no member may be touched
    // before this check.
    if (!self)
        return;
    if (wasPressed_ && !isPressed()) {
        // Cleared before the animation reverses, as followPress removes the effect only once this
        // flag is down.
        wasPressed_ = false;
        press_->reverse();
    }
}

void GlobalTaskCard::followPress()
{
    if (auto* effect = dynamic_cast<TaskCardPressEffect*>(graphicsEffect())) {
        // The value alone is not enough: it is also 0 when a press has just begun, and the effect
        // must stay then.
        if (press_->value() <= 0 && !wasPressed_) {
            // At rest again: drawn straight, without the effect's pixmap.
            setGraphicsEffect(nullptr);
            // setGraphicsEffect has deleted the effect, so the pointer must not be used past this
            // point.
            return;
        }
        effect->setScale(drawnScale());
    }
}

void GlobalTaskCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    const bool dark = themeOf(this).isDark();
    const double hover = hover_->value();
    const QRectF card = QRectF(rect()).adjusted(kTaskCardShadowInset, kTaskCardShadowInset, -kTaskCardShadowInset,
                                                -kTaskCardShadowInset);
    // A selected card keeps its full shadow; otherwise the shadow grows with the hover animation
    // and is skipped at 0.
    const double shadow = params_.isSelected ? 1.0 : hover;
    if (shadow > 0) {
        QColor shade = palette.cardShadow;
        p.setPen(Qt::NoPen);
        // Three layers from the largest and faintest inwards, at 1/4, 1/3 and 1/2 of the shadow's
        // alpha; where they overlap they add up, so the shadow darkens towards the card.
        for (int i = 3; i >= 1; --i) {
            shade.setAlphaF(palette.cardShadow.alphaF() * shadow / (i + 1));
            p.setBrush(shade);
            // Shifted down by one pixel: for i = 3 the layer reaches 2 px past the sides, 1 px
            // above and 3 px below.
            p.drawRoundedRect(card.adjusted(-i + 1, -i + 2, i - 1, i), kTaskCardRadius + i, kTaskCardRadius + i);
        }
    }
    QColor fill = palette.cardBackground;
    QColor border = palette.cardBorder;
    if (params_.isSelected) {
        QColor tint = palette.accent;
        tint.setAlphaF(dark ? 0.16 : 0.06);
        // The tint is mixed into the card colour instead of being laid over it, so its alpha
        // serves as the share: 16% accent on dark themes, 6% on light ones.
        fill = lerpColor(fill, QColor(tint.red(), tint.green(), tint.blue()), tint.alphaF());
        border = palette.accent;
        if (!dark)
            border.setAlphaF(0.7);
    } else {
        fill = lerpColor(fill, palette.cardHover, hover);
    }
    p.setBrush(fill);
    p.setPen(QPen(border, params_.isSelected ? 1.5 : 1.0));
    // Moved in by half a pixel so that a 1 px pen, centred on the outline, covers whole pixels and
    // the border stays sharp.
    p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kTaskCardRadius, kTaskCardRadius);
}

} // namespace mofan
