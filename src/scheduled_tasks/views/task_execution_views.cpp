/*
 * Builds the widgets that show a run: its step, how far it has got, a stop button and how it
 * ended. The progress and header views read the runner's state once when built and again at each
 * notification, while the starting and result views are filled from their constructor arguments.
 * Texts made through taskThemedText hold a theme role instead of a fixed colour, so they can
 * follow a theme change. The executing view puts the progress above the creation maker's view and
 * logs the creation's result before passing it on.
 */
#include "scheduled_tasks/views/task_execution_views.h"

#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "records/json.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "shell/router/navigation.h"

#include <QDebug>
#include <QFont>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr int kTaskExecutionGap = spaceStep::kMd;
constexpr int kTaskExecutionBoxPadding = spaceStep::kLg;
constexpr int kTaskExecutionBoxRadius = spaceStep::kSm;
constexpr int kTaskExecutionBigIcon = spaceStep::k5xl;
constexpr int kTaskExecutionSpinner = spaceStep::k3xl;
constexpr int kTaskExecutionBarHeight = spaceStep::kSm;
constexpr int kTaskExecutionSmallIcon = spaceStep::kLgXl;
constexpr qint64 kTaskExecutionBarMs = 300;
// The filled part of the bar spans at most this share of the window.
constexpr double kTaskExecutionBarWindowShare = 0.6;


// Starts the column with a stretch on top. The content is centred vertically once the caller adds
// a second stretch after its last widget; without that one it would sit at the bottom.
QVBoxLayout* centredColumn(QWidget* owner)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(kTaskExecutionBoxPadding, kTaskExecutionBoxPadding, kTaskExecutionBoxPadding,
                               kTaskExecutionBoxPadding);
    column->setSpacing(kTaskExecutionGap);
    column->addStretch(1);
    return column;
}

// Keeps the controller for the whole stop.
QCoro::Task<> stopTaskHeld(std::shared_ptr<TaskRunnerController> controller)
{
    // The shared_ptr taken by value lives in the coroutine's frame, so the controller outlasts the
    // wait even if the button that started it is deleted meanwhile.
    co_await controller->stopCurrentTask();
}

void addCentred(QVBoxLayout* column, QWidget* widget)
{
    // Without an alignment the column would stretch the widget over its full width.
    column->addWidget(widget, 0, Qt::AlignHCenter);
}

} // namespace

// The role is a pointer to a member of the theme's colours: which colour to use is fixed here,
// while its value can be looked up again later.
TaskThemedText::TaskThemedText(Params params, QColor AppThemeColors::*role, QWidget* parent)
    : GeneralText(std::move(params), parent), role_(role)
{
    setColor(themeColorsOf(parent ? parent : this).*role_);
}

// A theme switch recolours the text when it reaches this widget as a palette change. The base
// class gets the event first, so its own handling is kept.
void TaskThemedText::changeEvent(QEvent* event)
{
    GeneralText::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        setColor(themeColorsOf(this).*role_);
}

// The switch has no default, so compiler warnings can point at a step added later without a label.
// The empty string at the end serves a value outside the enumeration.
QString taskStepLabelOf(TaskExecutionStep step)
{
    switch (step) {
    case TaskExecutionStep::none:
        return QStringLiteral("准备中");
    case TaskExecutionStep::starting:
        return QStringLiteral("开始执行");
    case TaskExecutionStep::executing:
        return QStringLiteral("执行任务中");
    case TaskExecutionStep::completed:
        return QStringLiteral("任务已完成");
    case TaskExecutionStep::failed:
        return QStringLiteral("任务执行失败");
    case TaskExecutionStep::timeout:
        return QStringLiteral("未知状态");
    case TaskExecutionStep::creating:
        return QStringLiteral("创建爆文中");
    }
    return {};
}

// The steps none and timeout have no text here, so the progress view shows a blank beside the
// percentage while TaskStepHeader still shows a label for them.
QString taskStepTextOf(TaskExecutionStep step)
{
    switch (step) {
    case TaskExecutionStep::starting:
        return QStringLiteral("正在准备任务资源");
    case TaskExecutionStep::executing:
        return QStringLiteral("正在进行 AI 创作");
    case TaskExecutionStep::completed:
        return QStringLiteral("任务已成功完成");
    case TaskExecutionStep::failed:
        return QStringLiteral("任务执行出现错误");
    case TaskExecutionStep::creating:
        return QStringLiteral("正在创建爆文");
    case TaskExecutionStep::none:
    case TaskExecutionStep::timeout:
        break;
    }
    return {};
}

TaskTintBox::TaskTintBox(Tint tint, QWidget* parent) : QWidget(parent), tint_(tint) {}

void TaskTintBox::paintEvent(QPaintEvent*)
{
    const AppThemeColors& colors = themeColorsOf(this);
    // Neutral has no branch of its own and falls through to the primary colour. The colour is a
    // copy, so lowering its alpha below leaves the theme's own value untouched.
    QColor fill = tint_ == Tint::success ? colors.green : tint_ == Tint::failure ? colors.red : colors.primary;
    fill.setAlphaF(0.1);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect(), kTaskExecutionBoxRadius, kTaskExecutionBoxRadius);
}

NoRunningTaskView::NoRunningTaskView(QWidget* parent) : QWidget(parent)
{
    const AppThemeColors& colors = themeColorsOf(parent ? parent : this);
    QVBoxLayout* column = centredColumn(this);
    // The product is taken before the division, which keeps the half in whole numbers: a size of
    // 41 would give 61, while 3 / 2 worked out first would give 41 again.
    addCentred(column, materialIcon(material::kAssignment, kTaskExecutionBigIcon * 3 / 2, colors.hint, this));
    addCentred(column, taskThemedText(QStringLiteral("当前没有执行中的任务"), typeStep::kSubtitle, true, &AppThemeColors::text, this));
    addCentred(column, taskThemedText(QStringLiteral("有新任务时将在这里显示执行内容"), typeStep::kBody, false, &AppThemeColors::hint,
                                this));
    column->addStretch(1);
}

TaskStartingView::TaskStartingView(const ScheduledTask& task, QWidget* parent) : QWidget(parent)
{
    const AppThemeColors& colors = themeColorsOf(parent ? parent : this);
    QVBoxLayout* column = centredColumn(this);
    addCentred(column, new LoadingSpinner(kTaskExecutionSpinner, colors.primary, 3, this));
    addCentred(column, taskThemedText(QStringLiteral("正在启动任务..."), typeStep::kSubtitle, true, &AppThemeColors::text, this));
    // Added without an alignment, unlike the spinner and the text above, so the tinted box spans
    // the column's width.
    auto* box = new TaskTintBox(TaskTintBox::Tint::neutral, this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(kTaskExecutionBoxPadding, kTaskExecutionGap, kTaskExecutionBoxPadding,
                                  kTaskExecutionGap);
    boxLayout->addWidget(taskThemedText(task.title, typeStep::kBody, false, &AppThemeColors::text, box));
    column->addWidget(box);
    column->addStretch(1);
}

// The texts, the bar and the animation must exist before refresh() runs, because it writes to both
// texts, measures the bar and may start the animation.
TaskProgressView::TaskProgressView(std::shared_ptr<TaskRunnerController> controller, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), grow_(std::make_unique<ClockAnimation>(kTaskExecutionBarMs))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTaskExecutionGap);
    column->addWidget(taskThemedText(QStringLiteral("执行进度"), typeStep::kSubtitle, true, &AppThemeColors::text, this,
                               Qt::AlignLeft));
    // The bar widget paints nothing itself. It reserves a strip in the layout, and paintEvent() of
    // this view draws the track and the filled part at its geometry.
    bar_ = new QWidget(this);
    bar_->setFixedHeight(kTaskExecutionBarHeight);
    bar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(bar_);
    auto* row = new QHBoxLayout();
    percent_ = taskThemedText({}, typeStep::kBody, true, &AppThemeColors::text, this, Qt::AlignLeft);
    step_ = taskThemedText({}, typeStep::kBody, false, &AppThemeColors::hint, this, Qt::AlignRight);
    // Equal stretch factors give each text half of the row, so a longer step text does not push
    // the percentage around.
    row->addWidget(percent_, 1);
    row->addWidget(step_, 1);
    column->addLayout(row);
    grow_->setOnTick([this] { update(); });
    // A clock at 1 means no animation is under way: shownFillWidth() then equals toWidth_.
    grow_->setValue(1);
    // Fills the view from the present state at once, without waiting for the first notification.
    refresh();
    if (controller_)
        listening_ = controller_->listen([this] { refresh(); });
}

// Defined here and not in the header, because the unique_ptr needs the complete ClockAnimation
// type to delete it and the header only declares that class.
TaskProgressView::~TaskProgressView() = default;

QString TaskProgressView::percentText() const
{
    return percent_->text();
}

QString TaskProgressView::stepText() const
{
    return step_->text();
}

// With a window 1000 wide and a progress of 50 the wish is 1000 * 0.6 * 0.5 = 300; a track of 280
// cuts that to 280. The window's width counts, not this view's, so the track is what keeps the
// fill inside.
int TaskProgressView::targetFillWidth() const
{
    const int window = this->window() ? this->window()->width() : width();
    const int wanted = static_cast<int>(window * kTaskExecutionBarWindowShare * fraction_);
    return std::clamp(wanted, 0, trackRect().width());
}

int TaskProgressView::shownFillWidth() const
{
    const double t = grow_->value();
    return static_cast<int>(std::lround(fromWidth_ + (toWidth_ - fromWidth_) * t));
}

// Without a bar the rectangle is empty and its width 0, which makes targetFillWidth() clamp to 0.
QRect TaskProgressView::trackRect() const
{
    return bar_ ? bar_->geometry() : QRect();
}

// Runs at each notification of the runner. Without a controller a default state is shown, so the
// view can also stand alone.
void TaskProgressView::refresh()
{
    const TaskRunnerState state = controller_ ? controller_->runnerState() : TaskRunnerState{};
    // Progress outside 0 to 100 is pulled back to the nearer end: 120 gives 1.0 and -5 gives 0.
    fraction_ = std::clamp(state.progress, 0, 100) / 100.0;
    percent_->setText(QString::number(static_cast<int>(fraction_ * 100)) + QLatin1Char('%'));
    step_->setText(taskStepTextOf(state.step));
    const int target = targetFillWidth();
    // A notification that leaves the width as it was must not restart the animation.
    if (target != toWidth_) {
        // Read the painted width before toWidth_ and the clock change, since it is computed from
        // both. Halfway from 0 to 300 it is 150; if the target becomes 450 now, the new run starts
        // at 150 and the bar does not jump.
        fromWidth_ = shownFillWidth();
        toWidth_ = target;
        grow_->setValue(0);
        grow_->forward();
    }
    update();
}

void TaskProgressView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width is taken at once; only progress changes animate.
    toWidth_ = fromWidth_ = targetFillWidth();
    // Both ends are equal now, so the painted width is the new target at any clock value; 1 marks
    // the animation as ended.
    grow_->setValue(1);
}

void TaskProgressView::paintEvent(QPaintEvent*)
{
    const AppThemeColors& colors = themeColorsOf(this);
    const QRect track = trackRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Half the height gives the bar fully round ends: a height of 8 has a radius of 4.
    const double radius = track.height() / 2.0;
    painter.setBrush(colors.progressBarBGColor);
    painter.drawRoundedRect(track, radius, radius);
    // The animation's widths were stored earlier while the track is measured now, so the fill is
    // limited again at paint time.
    const int fill = std::min(shownFillWidth(), track.width());
    if (fill > 0) {
        painter.setClipRect(track);
        painter.setBrush(colors.primary);
        painter.drawRoundedRect(QRect(track.left(), track.top(), fill, track.height()), radius, radius);
    }
}

// The task line is written once from the given task; later notifications change the step label
// alone. A header for another task therefore has to be a new one.
TaskStepHeader::TaskStepHeader(std::shared_ptr<TaskRunnerController> controller, std::optional<ScheduledTask> task,
                               QWidget* parent)
    : QWidget(parent), controller_(std::move(controller))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spaceStep::kXs);
    label_ = taskThemedText({}, typeStep::kSubtitle, true, &AppThemeColors::text, this, Qt::AlignLeft);
    column->addWidget(label_);
    GeneralText::Params params;
    params.text = task ? QStringLiteral("正在执行: ") + task->title : QString();
    params.fontSize = typeStep::kBody;
    params.maxLines = 2;
    params.overflow = GeneralText::Overflow::ellipsis;
    task_ = new TaskThemedText(params, &AppThemeColors::hint, this);
    // Without a task the text is hidden, not left out, so task_ can be used by taskText() and
    // taskLine() in both cases.
    task_->setVisible(task.has_value());
    column->addWidget(task_);
    refresh();
    if (controller_)
        listening_ = controller_->listen([this] { refresh(); });
}

QString TaskStepHeader::labelText() const
{
    return label_->text();
}

QString TaskStepHeader::taskLine() const
{
    // Asks whether the text would show if this header did. A plain isVisible() would be false as
    // long as the header or one of its parents is hidden.
    return task_->isVisibleTo(this) ? task_->text() : QString();
}

// Without a controller the step counts as none, whose label says that the run is being prepared.
void TaskStepHeader::refresh()
{
    const TaskExecutionStep step = controller_ ? controller_->runnerState().step : TaskExecutionStep::none;
    label_->setText(taskStepLabelOf(step));
}

TaskIconTextButton::TaskIconTextButton(int iconCodePoint, const QString& text, Look look,
                                       std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), icon_(iconCodePoint), text_(text), look_(look)
{
    // The font is set on the widget so that sizeHint() and paintEvent() measure the text with the
    // same metrics; a bold text is wider than a normal one.
    QFont font = this->font();
    font.setPixelSize(typeStep::kBody);
    font.setBold(look_ == Look::filled);
    setFont(font);
}

// Icon, gap and text plus a padding on both sides. paintEvent() centres the same icon, gap and
// text, so a change to the content's width belongs in both places.
QSize TaskIconTextButton::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text_);
    return {kTaskExecutionSmallIcon + spaceStep::kSm + textWidth + 2 * spaceStep::kLg,
            spaceStep::k4xl};
}

void TaskIconTextButton::paintEvent(QPaintEvent*)
{
    const AppThemeColors& colors = themeColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor foreground = colors.red;
    if (look_ == Look::filled) {
        QColor fill = colors.primary;
        // Pressed is tested first, because a pressed button is normally hovered too and would
        // otherwise show the hover shade.
        if (isPressed())
            fill = fill.darker(115);
        else if (isHovered())
            fill = fill.lighter(108);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(rect(), kTaskExecutionBoxRadius, kTaskExecutionBoxRadius);
        foreground = colors.onPrimary;
    } else if (isHovered()) {
        // The flat look has no fill of its own: it gets a faint red ground while hovered and shows
        // its bare icon and text otherwise.
        QColor hover = colors.red;
        hover.setAlphaF(0.08);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(rect(), kTaskExecutionBoxRadius, kTaskExecutionBoxRadius);
    }
    const int textWidth = fontMetrics().horizontalAdvance(text_);
    const int contentWidth = kTaskExecutionSmallIcon + spaceStep::kSm + textWidth;
    // Centres icon and text as one block: a content of 84 in a width of 200 starts at 58.
    const int left = (width() - contentWidth) / 2;
    // The cached glyph is good for one colour. iconColor_ starts as an invalid colour, so the
    // first paint takes this branch, and so does a paint after the theme changed the foreground.
    if (iconColor_ != foreground) {
        iconColor_ = foreground;
        glyph_ = QPixmap();
    }
    if (glyph_.isNull()) {
        // The icon widget has no parent and is needed just for the grab, so the unique_ptr deletes
        // it at the end of the block. Later paints reuse the pixmap.
        std::unique_ptr<SvgIcon> icon(materialIcon(icon_, kTaskExecutionSmallIcon, foreground));
        // Without this the grabbed pixmap could carry the widget's own background and cover the
        // button's fill.
        icon->setAttribute(Qt::WA_TranslucentBackground);
        glyph_ = icon->grab();
    }
    painter.drawPixmap(left, (height() - kTaskExecutionSmallIcon) / 2, glyph_);
    painter.setPen(foreground);
    // One spare pixel, so that rounding in the measured width does not cut the end of the last
    // character.
    painter.drawText(QRect(left + kTaskExecutionSmallIcon + spaceStep::kSm, 0, textWidth + 1, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text_);
}

StopTaskButton::StopTaskButton(std::shared_ptr<TaskRunnerController> controller, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The tap handler holds the controller weakly, so a button left on screen does not keep it
    // alive. If it is gone, or was null from the start, a tap does nothing.
    std::weak_ptr<TaskRunnerController> weak = controller;
    button_ = new TaskIconTextButton(material::kStop, QStringLiteral("停止任务"), TaskIconTextButton::Look::flatRed,
                                     [weak] {
                                         // Not awaited: the controller shows what came of it.
                                         if (auto c = weak.lock())
                                             runDetached(stopTaskHeld(std::move(c)));
                                     },
                                     this);
    row->addStretch(1);
    row->addWidget(button_);
    row->addStretch(1);
}

// Which arguments count depends on success: a success shows createdTitle and ignores errorText, a
// failure does the reverse. A failure without an error text gets no error box.
TaskResultView::TaskResultView(const ScheduledTask& task, bool success, std::optional<QString> errorText,
                               std::optional<QString> createdTitle, QWidget* parent)
    : QWidget(parent), success_(success)
{
    const AppThemeColors& colors = themeColorsOf(parent ? parent : this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addStretch(1);
    auto* frame = new TaskTintBox(TaskTintBox::Tint::neutral, this);
    outer->addWidget(frame);
    outer->addStretch(1);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(kTaskExecutionBoxPadding, kTaskExecutionBoxPadding * 2, kTaskExecutionBoxPadding,
                               kTaskExecutionBoxPadding * 2);
    column->setSpacing(kTaskExecutionGap);
    const QColor tone = success ? colors.green : colors.red;
    // The icon is handed the colour's value, while the heading is handed the role, which
    // TaskThemedText looks up again when the palette changes.
    QColor AppThemeColors::*toneRole = success ? &AppThemeColors::green : &AppThemeColors::red;
    addCentred(column, materialIcon(success ? material::kCheckCircle : material::kError, kTaskExecutionBigIcon, tone,
                                    frame));
    addCentred(column, taskThemedText(success ? QStringLiteral("任务执行成功") : QStringLiteral("任务执行失败"),
                                typeStep::kTitle, true, toneRole, frame));
    auto* titleBox = new TaskTintBox(TaskTintBox::Tint::neutral, frame);
    auto* titleLayout = new QVBoxLayout(titleBox);
    titleLayout->setContentsMargins(kTaskExecutionBoxPadding, kTaskExecutionGap, kTaskExecutionBoxPadding,
                                    kTaskExecutionGap);
    titleLayout->addWidget(taskThemedText(task.title, typeStep::kBody, false, &AppThemeColors::text, titleBox));
    column->addWidget(titleBox);
    if (success) {
        auto* box = new TaskTintBox(TaskTintBox::Tint::success, frame);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(kTaskExecutionBoxPadding, kTaskExecutionGap, kTaskExecutionBoxPadding,
                                      kTaskExecutionGap);
        boxLayout->setSpacing(spaceStep::kXs);
        boxLayout->addWidget(taskThemedText(QStringLiteral("爆文已创建"), typeStep::kBody, true, &AppThemeColors::text, box,
                                      Qt::AlignLeft));
        boxLayout->addWidget(taskThemedText(QStringLiteral("文章内容已成功导入到爆文编辑器，您可以继续编辑和发布。"),
                                      typeStep::kBodySmall, false, &AppThemeColors::text, box, Qt::AlignLeft));
        // The title line appears only when the run's record has a title; the box itself is shown
        // for any success.
        if (createdTitle)
            boxLayout->addWidget(taskThemedText(QStringLiteral("标题: ") + *createdTitle, typeStep::kBodySmall, true,
                                          &AppThemeColors::text, box, Qt::AlignLeft));
        column->addWidget(box);
        // The tap handler captures nothing, so it does not depend on this view or on the task
        // still being there.
        auto* edit = new TaskIconTextButton(material::kEdit, QStringLiteral("前往编辑爆文"),
                                            TaskIconTextButton::Look::filled,
                                            [] { goToPage(QStringLiteral("/creationII")); }, frame);
        addCentred(column, edit);
    } else if (errorText) {
        auto* box = new TaskTintBox(TaskTintBox::Tint::failure, frame);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->setContentsMargins(kTaskExecutionBoxPadding, kTaskExecutionGap, kTaskExecutionBoxPadding,
                                      kTaskExecutionGap);
        boxLayout->setSpacing(spaceStep::kXs);
        boxLayout->addWidget(taskThemedText(QStringLiteral("错误信息"), typeStep::kBody, true, &AppThemeColors::red, box,
                                      Qt::AlignLeft));
        boxLayout->addWidget(taskThemedText(*errorText, typeStep::kBodySmall, false, &AppThemeColors::text, box, Qt::AlignLeft));
        column->addWidget(box);
    }
}

TaskExecutingView::TaskExecutingView(std::shared_ptr<TaskRunnerController> controller, const ScheduledTask& task,
                                     const std::shared_ptr<TaskCreationViewMaker>& creation,
                                     TaskCreationCallbacks callbacks, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kTaskExecutionGap);
    // The controller is moved into the progress view here, so the parameter is empty afterwards
    // and must not be used further down.
    column->addWidget(new TaskProgressView(std::move(controller), this));
    // A copy in which just the created callback is replaced; failed goes to the creation view
    // unchanged.
    TaskCreationCallbacks logged = callbacks;
    // Captures its own copy of the callback, because the creation answers after this constructor
    // and its parameters are gone.
    logged.created = [created = callbacks.created](const QString& taskId, const Json& result,
                                                   const std::optional<QStringList>& images) {
        // The log keeps missing images apart from an empty list: no list is written as null, an
        // empty one as [] and two images as [a, b].
        const QString list = images ? QStringLiteral("[") + images->join(QStringLiteral(", ")) + QLatin1Char(']')
                                    : QStringLiteral("null");
        qDebug().noquote() << QStringLiteral("onExecuteSuccess: ") + QString::fromStdString(result.dump()) +
                                  QStringLiteral(", ") + list;
        if (created)
            created(taskId, result, images);
    };
    // Without a maker a blank widget takes the place, so the space below the progress is still
    // filled and creationView() has something to return.
    creationView_ = creation ? creation->makeCreationView(task, std::move(logged), this) : new QWidget(this);
    column->addWidget(creationView_, 1);
}

TaskThemedText* taskThemedText(const QString& text, int size, bool bold, QColor AppThemeColors::*role, QWidget* parent,
                               Qt::Alignment align)
{
    GeneralText::Params params;
    params.text = text;
    params.fontSize = size;
    params.fontWeight = bold ? QFont::Bold : QFont::Normal;
    params.textAlign = align;
    // The caller passes the parent, which owns the new text; without one the caller has to delete
    // it.
    return new TaskThemedText(params, role, parent);
}

} // namespace mofan
