/*
 * Shows a set of tasks as a total, a filter, three count tiles and a list grouped by day, and
 * opens the detail panel of a tapped task. What is shown follows from the inputs and the chosen
 * filter: setInputs and chooseFilter change these and call render, which updates the fixed widgets
 * in place and has renderList build the rows anew. Opening the option list is separate, driven by
 * an animation without a render. A filter tied to the current month is dropped or refused while
 * the inputs are for another month. The build functions must run before the first render, which
 * writes through the pointers they set.
 */
#include "planned_creation/views/task_list_side_panel.h"

#include "planned_creation/views/task_detail_styles.h"

#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/views/runner_view_styles.h"
#include "scheduled_tasks/views/task_execution_views.h"

#include "core/clock/clock.h"
#include "kit/animation/clock_animation.h"
#include "kit/forms/choice_indicator.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/horizontal_divider.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

// A rounded pill tinted with its colour, holding a text in that colour.
class TaskListPill : public QWidget {
public:
    TaskListPill(int fontSize, QWidget* parent, double opacity = kTintedChipOpacity)
        : QWidget(parent), opacity_(opacity)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kSm, spaceStep::k2xs, spaceStep::kSm, spaceStep::k2xs);
        row->setSpacing(spaceStep::k2xs);
        text_ = new GeneralText({.fontSize = double(fontSize), .fontWeight = 600}, this);
        row->addWidget(text_);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // Sets text and colour together, as the tint painted behind the text uses the same colour. The
    // name hides QWidget::show() for this type, so use setVisible to change a pill's visibility.
    void show(const QString& text, const QColor& color)
    {
        text_->setText(text);
        text_->setColor(color);
        color_ = color;
        // The pill has a fixed size policy, so its layout has to hear that a longer or shorter
        // text changed the size hint.
        updateGeometry();
        update();
    }
    QString text() const { return text_->text(); }
    // The cast holds because the constructor installs a QHBoxLayout. buildFilter uses it to put
    // the chevron after the text.
    QHBoxLayout* row() const { return static_cast<QHBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // Half the height as the radius makes the ends full half circles at any font size.
        paintTintedChip(painter, QRectF(rect()), color_, height() / 2.0, opacity_);
    }

private:
    GeneralText* text_ = nullptr;
    QColor color_;
    double opacity_;
};

namespace {

constexpr int kSideListPadding = spaceStep::kLg;
constexpr int kSideListGap = spaceStep::kMd;
constexpr int kSideListIcon = spaceStep::kLgXl;
constexpr int kSideListSmallIcon = spaceStep::kMdLg;
constexpr int kSideListRowGap = spaceStep::kSm;
constexpr int kSideListDot = spaceStep::kSm;
constexpr int kSideListGroupBar = spaceStep::kXsMinus;
constexpr int kSideListEmptyIcon = spaceStep::k5xl;
constexpr double kSideListDisabledOpacity = 0.5;
constexpr double kSideListRowChipOpacity = 0.1;
constexpr double kSideListHighlightOpacity = 0.1;
constexpr double kSideListTodayFrame = 1.5;
constexpr double kSideListRadius = spaceStep::kSm;

// A tappable row that paints a tint of its accent while highlighted or hovered.
class SideListTapRow : public TapArea {
public:
    using TapArea::TapArea;
    // The tiles call this on every render. The filter options do not, so they keep an invalid
    // accent, which paints as the theme's primary colour, and show a tint on hover alone.
    void setLook(QColor accent, bool highlighted)
    {
        accent_ = accent;
        highlighted_ = highlighted;
        update();
    }
    bool isHighlighted() const { return highlighted_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // A disabled row gets no hover tint, but a highlight would still be painted; render
        // therefore passes false for a disabled tile.
        if (!highlighted_ && !(isHovered() && isEnabled()))
            return;
        const QColor accent = accent_.isValid() ? accent_ : themeColorsOf(this).primary;
        QPainter painter(this);
        // Hover is half as strong as the highlight, 0.05 against 0.1, and a highlighted row does
        // not change when hovered.
        paintTintedChip(painter, QRectF(rect()), accent, kSideListRadius,
                        highlighted_ ? kSideListHighlightOpacity : kSideListHighlightOpacity / 2);
    }

private:
    QColor accent_;
    bool highlighted_ = false;
};

// A listed task: its status dot, title and chip, and when it runs.
class SideListTaskRow : public TapArea {
public:
    // The row is a snapshot: status, title and time text are fixed here from the task and the
    // given time. Nothing updates them later; renderList replaces the whole row instead.
    SideListTaskRow(const ScheduledTask& task, const QDateTime& now, bool today, QWidget* parent)
        : TapArea({}, parent), today_(today)
    {
        const QColor color = taskStatusColor(task.status, themeOf(parent));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(spaceStep::kMd, spaceStep::kSmMd, spaceStep::kMd, spaceStep::kSmMd);
        column->setSpacing(spaceStep::kXsSm);
        auto* first = new QHBoxLayout;
        first->setSpacing(spaceStep::kSm);
        auto* dot = new QWidget(this);
        dot->setFixedSize(kSideListDot, kSideListDot);
        // Half the side as the border radius turns the square into a circle.
        dot->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(color.name()).arg(kSideListDot / 2));
        first->addWidget(dot, 0, Qt::AlignVCenter);
        first->addWidget(new TaskThemedText({.text = task.title,
                                             .fontSize = typeStep::kBodySmall,
                                             .fontWeight = 600,
                                             .maxLines = 2,
                                             .overflow = GeneralText::Overflow::ellipsis},
                                            &AppThemeColors::text, this),
                         1);
        auto* chip = new TaskListPill(typeStep::kMicro, this, kSideListRowChipOpacity);
        chip->show(taskStatusLabel(task.status), color);
        first->addWidget(chip, 0, Qt::AlignTop);
        column->addLayout(first);
        auto* second = new QHBoxLayout;
        second->setSpacing(spaceStep::kXs);
        second->addWidget(taskThemedGlyphIcon(taskGlyph::clock(), kSideListSmallIcon, &AppThemeColors::hint, this));
        timeText_ = taskRowTimeText(task.scheduledTime, now);
        second->addWidget(taskThemedText(timeText_, typeStep::kCaption, false, &AppThemeColors::hint, this, Qt::AlignLeft), 1);
        column->addLayout(second);
        // Lets taps and hover reach the row itself instead of its labels and icons. It has to come
        // after the children are made, since findChildren lists just those that exist by then; a
        // child added below this loop would take the mouse.
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QString timeText() const { return timeText_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppThemeColors& colors = themeColorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double frame = today_ ? kSideListTodayFrame : 1.0;
        // A pen is centred on the outline, so the box is drawn in by half the frame to keep the
        // stroke inside the widget. For today's 1.5 frame that is 0.75 on each side; without it
        // the outer half would be clipped.
        const QRectF box = QRectF(rect()).adjusted(frame / 2, frame / 2, -frame / 2, -frame / 2);
        painter.setBrush(isHovered() ? colors.hoverBG3 : colors.surface);
        painter.setPen(QPen(today_ ? colors.primary : withOpacity(colors.shader4, 0.4), frame));
        painter.drawRoundedRect(box, kSideListRadius, kSideListRadius);
    }

private:
    bool today_;
    QString timeText_;
};

// The short bar in the primary colour before a day's label.
class SideListGroupBar : public QWidget {
public:
    explicit SideListGroupBar(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(kSideListGroupBar, spaceStep::kMdLg);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(themeColorsOf(this).primary);
        painter.drawRoundedRect(QRectF(rect()), width() / 2.0, width() / 2.0);
    }
};

// The layout has no parent yet; the caller must add it to another layout, which then owns it.
QHBoxLayout* sideListRow(int gap)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    return row;
}

} // namespace

// One line of the filter list. The struct is freed by the panel's destructor, while the widgets it
// points to belong to their Qt parents.
struct TaskListSidePanel::Option {
    TaskListFilter filter;
    SideListTapRow* row = nullptr;
    ChoiceIndicator* check = nullptr;
    GeneralText* name = nullptr;
    SvgIcon* lock = nullptr;
};

// One count tile. The colour is kept beside the widgets because render shows grey while the tile
// is disabled and needs the tile's own colour again afterwards.
struct TaskListSidePanel::Tile {
    QColor color;
    SideListTapRow* row = nullptr;
    SvgIcon* icon = nullptr;
    GeneralText* label = nullptr;
    TaskListPill* pill = nullptr;
};

TaskListSidePanel::TaskListSidePanel(Actions actions, Inputs inputs, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)), inputs_(std::move(inputs)),
      filterAnimation_(std::make_unique<ClockAnimation>(kFilterListMs))
{
    setObjectName(QStringLiteral("taskListSidePanel"));
    setFixedWidth(kWidth);
    // Done before the first render, so a panel created for another month does not start on a
    // filter that its own option list shows as disabled.
    if (!inputs_.isCurrentMonth && taskListFilterNeedsCurrentMonth(filter_))
        filter_ = TaskListFilter::thisMonth;

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildOverview());
    column->addWidget(new HorizontalDivider(0, this));

    auto* listHeader = new QWidget(this);
    auto* headerRow = new QHBoxLayout(listHeader);
    headerRow->setContentsMargins(kSideListPadding, kSideListGap, kSideListPadding, spaceStep::kSm);
    headerRow->setSpacing(spaceStep::kSm);
    headerRow->addWidget(materialIcon(material::kFormatListBulleted, kSideListIcon, QColor(), listHeader));
    headerRow->addWidget(taskThemedText(QStringLiteral("任务列表"), typeStep::kBody, true, &AppThemeColors::text,
                                        listHeader, Qt::AlignLeft),
                         0, Qt::AlignVCenter);
    headerRow->addWidget(new HorizontalDivider(0, listHeader), 1, Qt::AlignVCenter);
    listPill_ = new TaskListPill(typeStep::kCaptionSmall, listHeader);
    headerRow->addWidget(listPill_);
    column->addWidget(listHeader);

    list_ = plainScrollArea(nullptr);
    column->addWidget(list_, 1);

    // Applies the eased progress to the option list. The height cap grows from 0 to the full size
    // hint, with 0.5 added to round: a hint of 201 at half opening gives 100.5, then 101. The list
    // is hidden at 0 so that it takes no room, and the chevron makes half a turn by the time the
    // list is open.
    filterAnimation_->setOnTick([this, curve = ClockAnimation::easeInOut()] {
        const double opening = curve.valueForProgress(filterAnimation_->value());
        filterOptions_->setVisible(opening > 0);
        filterOptions_->setMaximumHeight(int(filterOptions_->sizeHint().height() * opening + 0.5));
        filterChevron_->setTurns(opening / 2);
    });
    // Has to be last: it writes to the pills, options and tiles and puts the rows into list_, all
    // of which are created above.
    render();
}

// Frees just the plain structs. The widgets in them are children of the panel and go with it, and
// the tap handlers captured filters by value, not pointers to these structs.
TaskListSidePanel::~TaskListSidePanel()
{
    qDeleteAll(options_);
    qDeleteAll(tileParts_);
}

// render sets the theme colours again and rebuilds the rows. The listPill_ test is there for a
// palette change during construction: that pill is made after the others render writes to.
void TaskListSidePanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The colours set from the theme follow it.
    if (event->type() == QEvent::PaletteChange && listPill_)
        render();
}

QWidget* TaskListSidePanel::buildOverview()
{
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(kSideListPadding, kSideListPadding, kSideListPadding, kSideListPadding);
    column->setSpacing(kSideListGap);

    auto* header = sideListRow(spaceStep::kSm);
    header->addWidget(materialIcon(material::kBarChart, kSideListIcon, themeColorsOf(this).primary, block));
    header->addWidget(
        taskThemedText(QStringLiteral("计划概览"), typeStep::kSubtitle, true, &AppThemeColors::text, block, Qt::AlignLeft),
        1, Qt::AlignVCenter);
    countPill_ = new TaskListPill(typeStep::kCaption, block);
    header->addWidget(countPill_);
    column->addLayout(header);

    column->addWidget(buildFilter());

    auto* tiles = new TaskFrameBox(TaskFrameBox::Look::framed, {}, block);
    const StatusColors& status = themeOf(this).status;
    auto* tileColumn = new QVBoxLayout(tiles);
    tileColumn->setContentsMargins(spaceStep::kXs, spaceStep::kXs, spaceStep::kXs, spaceStep::kXs);
    tileColumn->setSpacing(spaceStep::k2xs);
    // The order matters beyond the layout: render matches tiles by index with its tileCounts and
    // tileFilters arrays and treats index 0 as the tile tied to the current month. Change all of
    // them together.
    const struct {
        QString label;
        QColor color;
        int icon;
        TaskListFilter filter;
    } looks[] = {
        {QStringLiteral("今日任务"), status.info, material::kAlarm, TaskListFilter::today},
        {QStringLiteral("即将到来"), status.warning, material::kNewReleases, TaskListFilter::notCompleted},
        {QStringLiteral("已完成"), status.success, material::kCheckCircle, TaskListFilter::completed},
    };
    for (const auto& look : looks) {
        // Puts a divider between tiles but none above the first, when tiles_ is still empty.
        if (!tiles_.isEmpty())
            tileColumn->addWidget(new HorizontalDivider(spaceStep::kSm, tiles));
        auto* tile = new Tile;
        tile->color = look.color;
        // Copied out so that the tap handler holds its own value; the looks array is gone once
        // this function returns.
        const TaskListFilter filter = look.filter;
        tile->row = new SideListTapRow([this, filter] { chooseFilter(filter); }, tiles);
        auto* row = new QHBoxLayout(tile->row);
        row->setContentsMargins(spaceStep::kSm, spaceStep::kSm, spaceStep::kSm, spaceStep::kSm);
        row->setSpacing(spaceStep::kSm);
        tile->icon = materialIcon(look.icon, kSideListSmallIcon + 2, look.color, tile->row);
        row->addWidget(tile->icon);
        tile->label = new GeneralText({.text = look.label, .fontSize = typeStep::kBodySmall, .fontWeight = 500}, tile->row);
        row->addWidget(tile->label, 1, Qt::AlignVCenter);
        tile->pill = new TaskListPill(typeStep::kCaption, tile->row);
        row->addWidget(tile->pill);
        tileColumn->addWidget(tile->row);
        tiles_.push_back(tile->row);
        // tiles_ and tileParts_ grow together, so an index means the same tile in both.
        tileParts_.push_back(tile);
    }
    column->addWidget(tiles);
    return block;
}

QWidget* TaskListSidePanel::buildFilter()
{
    auto* box = new TaskFrameBox(TaskFrameBox::Look::framed, {}, this);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    filterHeader_ = new TapArea([this] { toggleFilterList(); }, box);
    filterHeader_->setObjectName(QStringLiteral("taskFilterHeader"));
    auto* header = new QHBoxLayout(filterHeader_);
    header->setContentsMargins(spaceStep::kMd, spaceStep::kSmMd, spaceStep::kSmMd, spaceStep::kSmMd);
    header->setSpacing(spaceStep::kSm);
    header->addWidget(materialIcon(material::kChecklist, kSideListSmallIcon + 2, QColor(), filterHeader_));
    header->addWidget(taskThemedText(QStringLiteral("筛选任务"), typeStep::kBodySmall, true, &AppThemeColors::text,
                                     filterHeader_, Qt::AlignLeft),
                      1, Qt::AlignVCenter);
    // The chevron is placed inside the pill, so it shares the pill's tint. The pill's text is
    // filled in by render, along with the one above the list.
    auto* pill = new TaskListPill(typeStep::kCaption, filterHeader_);
    filterPillBox_ = pill;
    auto* chevron = materialIcon(material::kExpandMore, kSideListSmallIcon, themeColorsOf(this).primary, pill);
    pill->row()->addWidget(chevron);
    filterChevron_ = chevron;
    header->addWidget(pill);
    // The search goes through all levels, so it also covers the chevron and the text inside the
    // pill. It must stay below the lines that add them, or a tap on the pill would miss the
    // header.
    for (QWidget* child : filterHeader_->findChildren<QWidget*>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(filterHeader_);

    filterOptions_ = new QWidget(box);
    auto* options = new QVBoxLayout(filterOptions_);
    options->setContentsMargins(spaceStep::kXs, 0, spaceStep::kXs, spaceStep::kXs);
    options->setSpacing(0);
    options->addWidget(new HorizontalDivider(0, filterOptions_));
    // Options appear in the order of kTaskListFilters. Their colours, check marks and lock icons
    // are left to render, which depends on the month and the chosen filter.
    for (TaskListFilter filter : kTaskListFilters) {
        auto* option = new Option{filter};
        // Closes the list, also when the option was already the chosen one.
        option->row = new SideListTapRow(
            [this, filter] {
                // The render this causes rebuilds the task rows but keeps the option rows, so the
                // tapped row survives its own handler.
                chooseFilter(filter);
                // Toggling without the test would open the list again when a second tap lands
                // while it is already closing.
                if (filterOpen_)
                    toggleFilterList();
            },
            filterOptions_);
        auto* row = new QHBoxLayout(option->row);
        row->setContentsMargins(spaceStep::kSm, spaceStep::kSm, spaceStep::kSm, spaceStep::kSm);
        row->setSpacing(spaceStep::kSm);
        option->check = new ChoiceIndicator(ChoiceIndicator::Kind::checkBox, option->row);
        // The row takes the tap.
        option->check->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(option->check);
        option->name = new GeneralText({.text = taskListFilterName(filter), .fontSize = typeStep::kBodySmall},
                                       option->row);
        row->addWidget(option->name, 1, Qt::AlignVCenter);
        option->lock = materialIcon(material::kEventBusy, kSideListSmallIcon, QColor(), option->row);
        row->addWidget(option->lock);
        options->addWidget(option->row);
        options_.push_back(option);
    }
    // Matches what the tick handler sets at progress 0; no tick has run yet, so the closed state
    // is set by hand.
    filterOptions_->setMaximumHeight(0);
    filterOptions_->hide();
    column->addWidget(filterOptions_);
    return box;
}

void TaskListSidePanel::setInputs(Inputs inputs)
{
    // Compares the old inputs with the new ones, so it must precede the move below. Checking the
    // step away from the current month is enough, because the constructor and chooseFilter keep
    // such a filter out in other months. Returning to the current month does not bring the former
    // filter back.
    if (inputs_.isCurrentMonth && !inputs.isCurrentMonth && taskListFilterNeedsCurrentMonth(filter_))
        filter_ = TaskListFilter::thisMonth;
    inputs_ = std::move(inputs);
    render();
}

void TaskListSidePanel::chooseFilter(TaskListFilter filter)
{
    // Serves options and tiles alike and backs up their disabled state: a month-bound filter
    // changes nothing while another month is shown.
    if (!inputs_.isCurrentMonth && taskListFilterNeedsCurrentMonth(filter))
        return;
    filter_ = filter;
    render();
}

// Flips the wanted state at once, while the visible height follows with the animation; filterOpen_
// can thus be false with the list still partly in view.
void TaskListSidePanel::toggleFilterList()
{
    filterOpen_ = !filterOpen_;
    if (filterOpen_)
        filterAnimation_->forward();
    else
        filterAnimation_->reverse();
}

// Gives the progress before easing, so during the animation it can differ from the share of the
// height that is visible.
double TaskListSidePanel::filterListOpening() const
{
    return filterAnimation_->value();
}

// Brings the widgets in line with the inputs and the filter, and may be called again at any time
// after construction. The clock is read once and passed on, so the tile counts and the list are
// worked out for the same moment, even around midnight.
void TaskListSidePanel::render()
{
    const QDateTime now = Clock::instance().now();
    const AppThemeColors& colors = themeColorsOf(this);
    const QColor grey = colors.hint;
    countPill_->show(QString::number(inputs_.tasks.size()) + QStringLiteral("个任务"), colors.primary);
    filterPillBox_->show(taskListFilterName(filter_), colors.primary);
    listPill_->show(taskListFilterName(filter_), colors.primary);

    for (Option* option : options_) {
        // The same rule as in chooseFilter, so an option looks available exactly when choosing it
        // would take effect.
        const bool enabled = inputs_.isCurrentMonth || !taskListFilterNeedsCurrentMonth(option->filter);
        const bool chosen = option->filter == filter_;
        option->row->setEnabled(enabled);
        option->check->setChecked(chosen);
        option->name->setColor(!enabled ? grey : chosen ? colors.primary : colors.text);
        option->name->setFontWeight(chosen ? 600 : 400);
        option->lock->setVisible(!enabled);
        option->lock->setColor(grey);
        // Greyed at half strength while it cannot be chosen.
        option->row->setGraphicsEffect(nullptr);
        if (!enabled) {
            // A new effect is made on each render because the row deleted the former one when its
            // effect was set to null. An option that is available again is left with no effect and
            // so at full strength.
            auto* fade = new QGraphicsOpacityEffect(option->row);
            fade->setOpacity(kSideListDisabledOpacity);
            option->row->setGraphicsEffect(fade);
        }
    }

    const TaskListCounts counts = countTaskList(inputs_.tasks, now);
    // Both arrays follow the order of the tiles in buildOverview.
    const int tileCounts[] = {counts.today, counts.upcoming, counts.completed};
    const TaskListFilter tileFilters[] = {TaskListFilter::today, TaskListFilter::notCompleted, TaskListFilter::completed};
    for (int i = 0; i < tileParts_.size(); ++i) {
        Tile* tile = tileParts_.at(i);
        // Index 0 is today's tile, the one that is disabled outside the current month.
        const bool enabled = i != 0 || inputs_.isCurrentMonth;
        const QColor color = enabled ? tile->color : grey;
        tile->row->setEnabled(enabled);
        // A filter without a tile, such as thisMonth, leaves all three tiles without a highlight.
        tile->row->setLook(tile->color, enabled && filter_ == tileFilters[i]);
        tile->icon->setColor(color);
        tile->label->setColor(color);
        tile->pill->show(QString::number(tileCounts[i]), color);
    }
    renderList(now);
}

// Replaces the whole content of the scroll area for the current filter, and with it the labels and
// times the accessors report. Pointers to rows from before the call must not be kept.
void TaskListSidePanel::renderList(const QDateTime& now)
{
    // The old rows may be inside the tap that led here: they go later.
    if (QWidget* old = list_->takeWidget()) {
        // takeWidget hands ownership to the caller, so without the deferred deletion the former
        // content would leak on each render.
        old->hide();
        old->deleteLater();
    }
    // rows_ points into the content just taken out, so it is emptied before the event loop deletes
    // those rows.
    groupLabels_.clear();
    rows_.clear();
    rowTimes_.clear();
    emptyText_.clear();

    // Created without a parent; setWidget below makes the scroll area its owner.
    listContent_ = new QWidget;
    auto* column = new QVBoxLayout(listContent_);
    column->setContentsMargins(kSideListPadding, spaceStep::kXs, kSideListPadding, kSideListPadding);
    column->setSpacing(kSideListRowGap);
    const QList<ScheduledTask> shown = filterTaskList(inputs_.tasks, filter_, now);
    if (shown.isEmpty()) {
        emptyText_ = QStringLiteral("暂无") + taskListFilterName(filter_);
        // The stretches of 1 above and 2 below share the spare height, so the message sits above
        // the middle: of 90 spare pixels, 30 go above it and 60 below.
        column->addStretch(1);
        column->addWidget(materialIcon(material::kEventBusy, kSideListEmptyIcon, themeColorsOf(this).shader4,
                                       listContent_),
                          0, Qt::AlignHCenter);
        column->addWidget(taskThemedText(emptyText_, typeStep::kBodySmall, false, &AppThemeColors::hint, listContent_));
        column->addStretch(2);
    }
    const QDate today = now.date();
    for (const TaskDayGroup& group : groupTasksByDayLabel(shown, now)) {
        groupLabels_ << group.label;
        auto* header = sideListRow(spaceStep::kSm);
        header->setContentsMargins(0, spaceStep::kSm, 0, 0);
        header->addWidget(new SideListGroupBar(listContent_));
        header->addWidget(
            taskThemedText(group.label, typeStep::kBodySmall, true, &AppThemeColors::text, listContent_, Qt::AlignLeft));
        header->addWidget(new HorizontalDivider(0, listContent_), 1, Qt::AlignVCenter);
        auto* count = new TaskListPill(typeStep::kMicro, listContent_);
        count->show(QString::number(group.tasks.size()), themeColorsOf(this).primary);
        header->addWidget(count);
        column->addLayout(header);
        for (const ScheduledTask& task : group.tasks) {
            // The time is made local before its date is taken, or a task near midnight could be
            // marked on the wrong day: 17:00 UTC is already 01:00 of the next day at UTC+8.
            const bool onToday = task.scheduledTime.toLocalTime().date() == today;
            auto* row = new SideListTaskRow(task, now, onToday, listContent_);
            // The task is captured by value because the shown list and its groups end with this
            // function, while a tap comes later.
            row->setOnTap([this, task, row] { openTask(task, row); });
            column->addWidget(row);
            rows_.push_back(row);
            rowTimes_ << row->timeText();
        }
    }
    // Takes up the spare height so that a short list stays at the top instead of spreading out.
    // The empty message has its own stretches.
    if (!shown.isEmpty())
        column->addStretch(1);
    // Called once the content has its layout and rows, as QScrollArea expects the layout to be in
    // place by then.
    list_->setWidget(listContent_);
    // setWidget switches the background fill on, so turning it off works just after that call.
    listContent_->setAutoFillBackground(false);
}

// Reports the choice first and then opens the detail panel. The order matters, as the callback may
// change the inputs or even delete this panel.
void TaskListSidePanel::openTask(const ScheduledTask& task, QWidget* row)
{
    // Where the row lies, read before the page hears of the choice and
    // rebuilds the list.
    std::optional<QRect> anchor;
    // The rectangle is in window coordinates. A row that is hidden or has no size gives no anchor,
    // and the detail panel is then opened without one.
    if (QWidget* window = row->window(); row->isVisible() && !row->size().isEmpty())
        anchor = QRect(row->mapTo(window, QPoint(0, 0)), row->size());
    // Watches for the callback deleting the panel; in that case the function returns before it
    // touches a member again.
    const QPointer<TaskListSidePanel> self(this);
    if (actions_.onSelectTask)
        actions_.onSelectTask(task);
    if (!self)
        return;
    TaskDetailPanel::Params params;
    params.task = task;
    // Read after the callback, so if it called setInputs the detail panel gets the new people and
    // accounts.
    params.virtualHumans = inputs_.virtualHumans;
    params.accounts = inputs_.accounts;
    params.onTaskSaved = actions_.onUpdateTask;
    params.onDelete = actions_.onDeleteTask;
    params.anchorRect = anchor;
    // When the owner gives no handler, the runner controller's own panel is shown instead.
    params.onShowRunnerPanel = actions_.onShowRunnerPanel
                                   ? actions_.onShowRunnerPanel
                                   : std::function<void()>([] { TaskRunnerController::instance()->showPanel(); });
    params.editor = actions_.editor;
    showTaskDetailPanel(this, std::move(params));
}

QString TaskListSidePanel::overviewCountText() const
{
    return countPill_->text();
}

QString TaskListSidePanel::filterPillText() const
{
    return filterPillBox_->text();
}

// Gives null for a filter that has no line in the option list.
TapArea* TaskListSidePanel::filterOption(TaskListFilter filter) const
{
    for (Option* option : options_) {
        if (option->filter == filter)
            return option->row;
    }
    return nullptr;
}

// The index follows the tile order, from 0 for today to 2 for completed; QList::at requires it to
// be in range.
QString TaskListSidePanel::tileCountText(int index) const
{
    return tileParts_.at(index)->pill->text();
}

bool TaskListSidePanel::isTileHighlighted(int index) const
{
    // False for a disabled tile even if its filter matches, because render clears the highlight
    // there.
    return tileParts_.at(index)->row->isHighlighted();
}

QString TaskListSidePanel::listPillText() const
{
    return listPill_->text();
}

QStringList TaskListSidePanel::groupLabels() const
{
    return groupLabels_;
}

// The index runs on through the day groups without starting over: with groups of 2 and 3 rows,
// index 2 is the first row of the second group.
QString TaskListSidePanel::rowTimeText(int index) const
{
    return rowTimes_.at(index);
}

// Empty while the list has rows; renderList sets it when the filter leaves no task.
QString TaskListSidePanel::emptyText() const
{
    return emptyText_;
}

} // namespace mofan
