/*
 * Shows the day's tasks in a floating panel and the runner's messages in a banner, both placed by
 * TaskRunnerRoot. The controller holds the state: its changes make the panel redraw header and
 * body from that state, and make the root lay out panel and banner again. rebuildBody picks one
 * detail view, and showDetail replaces the present one only when its kind or key differs, so a
 * running creation survives ordinary updates. When the panel becomes visible it first checks for a
 * new day and then loads the virtual humans and accounts that the previews use.
 */
#include "scheduled_tasks/views/task_runner_panel.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/hover/circle_icon_button.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/views/execution_area_host.h"
#include "scheduled_tasks/views/next_task_views.h"
#include "scheduled_tasks/views/runner_task_list.h"
#include "scheduled_tasks/views/runner_view_styles.h"
#include "scheduled_tasks/views/task_detail_preview.h"
#include "scheduled_tasks/views/task_execution_views.h"

#include <QDebug>
#include <QEasingCurve>
#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {

const QString kRunnerPanelTag = QStringLiteral("【TaskRunnerPanel】");
constexpr int kRunnerPanelPadding = spaceStep::kLg;
constexpr int kRunnerPanelRadius = spaceStep::kMd;
constexpr int kRunnerPanelButtonHeight = spaceStep::k3xl;
constexpr int kRunnerPanelIcon = spaceStep::kLg;
constexpr int kRunnerPanelRoundButton = spaceStep::k3xl;
constexpr int kRunnerPanelEmptyIcon = spaceStep::k6xl;
constexpr int kRunnerPanelSpinner = spaceStep::k3xl;
constexpr int kRunnerBannerHeight = spaceStep::k3xl + spaceStep::kXs;
constexpr double kRunnerPanelVeilOpacity = 0.6;
constexpr double kRunnerPanelWidthShare = 0.8;
constexpr double kRunnerPanelHeightShare = 0.7;

QByteArray runnerPanelRefreshGlyph()
{
    return QByteArrayLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#000\" "
        "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><path d=\"M20 12a8 8 0 1 1-2.3-5.7"
        "\"/><path d=\"M20 4v5h-5\"/></svg>");
}

QByteArray runnerPanelInfoGlyph()
{
    return QByteArrayLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#000\" "
        "stroke-width=\"2\" stroke-linecap=\"round\"><circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M12 11v6M12 "
        "7.5v.5\"/></svg>");
}

QByteArray runnerPanelSuccessGlyph()
{
    return QByteArrayLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#000\" "
        "stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\"><circle cx=\"12\" cy=\"12\" r=\"9\"/>"
        "<path d=\"M8 12l3 3 5-6\"/></svg>");
}

QByteArray runnerPanelErrorGlyph()
{
    return QByteArrayLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\" fill=\"none\" stroke=\"#000\" "
        "stroke-width=\"2\" stroke-linecap=\"round\"><circle cx=\"12\" cy=\"12\" r=\"9\"/><path d=\"M9 9l6 6M15 "
        "9l-6 6\"/></svg>");
}

void printRunnerPanelLine(const QString& text)
{
    qDebug().noquote() << kRunnerPanelTag + text;
}

// A round button of the header holding one glyph in the theme's hint colour.
class RunnerPanelIconButton : public CircleIconButton {
public:
    RunnerPanelIconButton(const QByteArray& glyph, const QString& name, std::function<void()> onTap, QWidget* parent)
        : CircleIconButton(kRunnerPanelRoundButton, std::move(onTap), parent)
    {
        setObjectName(name);
        setIcon(taskThemedGlyphIcon(glyph, kRunnerPanelIcon, &AppThemeColors::hint, this));
    }
};

// A chip of the header: the text on the colour's tint (the theme's hint
// colour when none is given).
class RunnerPanelChip : public QWidget {
public:
    RunnerPanelChip(GeneralText* text, QColor color, QWidget* parent) : QWidget(parent), color_(color)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kSm, spaceStep::kXs - 1, spaceStep::kSm, spaceStep::kXs - 1);
        // The chip takes over the text, which callers create without a parent; from here on it is
        // deleted together with the chip.
        text->setParent(this);
        row->addWidget(text, 0, Qt::AlignVCenter);
        // A fixed policy holds the chip at the size its text asks for, so the header row can't
        // stretch it.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // An invalid colour is resolved at each paint and not in the constructor, so a chip made
        // without one uses the hint colour of the theme in force at that moment.
        const QColor color = color_.isValid() ? color_ : themeColorsOf(this).hint;
        painter.setBrush(withOpacity(color, 0.15));
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    }

private:
    QColor color_;
};

// Lies over the running task's execution area and takes every pointer
// input, so the run can be watched but not touched.
class RunnerExecutionVeil : public QWidget {
public:
    explicit RunnerExecutionVeil(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("runnerExecutionVeil"));
        auto* column = new QVBoxLayout(this);
        column->setSpacing(spaceStep::kMd);
        column->addStretch(1);
        column->addWidget(new LoadingSpinner(kRunnerPanelSpinner, themeOf(this).status.warning, 3, this), 0,
                          Qt::AlignHCenter);
        auto* pill = new RunnerPanelChip(
            new GeneralText({.text = QStringLiteral("任务正在执行中..."), .fontSize = typeStep::kBody,
                             .fontWeight = QFont::DemiBold, .color = themeOf(this).status.warning}),
            themeOf(this).status.warning, this);
        column->addWidget(pill, 0, Qt::AlignHCenter);
        column->addWidget(taskThemedText(QStringLiteral("请耐心等待，任务执行完成后将自动更新"), typeStep::kBodySmall,
                                         false, &AppThemeColors::hint, this),
                          0, Qt::AlignHCenter);
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), withOpacity(themeColorsOf(this).surface, kRunnerPanelVeilOpacity));
    }
    // QWidget ignores these events by default, and Qt then offers them to the parents. Accepting
    // them ends the journey here, so a click or a turn of the wheel on the veil doesn't reach the
    // panel behind it.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
};

// The execution area with its veil laid over it.
class RunnerVeiledExecution : public QWidget {
public:
    RunnerVeiledExecution(QWidget* area, QWidget* parent) : QWidget(parent), area_(area)
    {
        // Both widgets are placed by hand, since a box layout would set them side by side instead
        // of one over the other. The veil is raised so that it lies above the area and gets the
        // pointer first.
        area_->setParent(this);
        veil_ = new RunnerExecutionVeil(this);
        veil_->raise();
    }
    QWidget* veil() const { return veil_; }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The area is inset by the panel's padding, half of it above and below, while the veil
        // covers the full rectangle, margins included.
        area_->setGeometry(rect().adjusted(kRunnerPanelPadding, kRunnerPanelPadding / 2, -kRunnerPanelPadding,
                                           -kRunnerPanelPadding / 2));
        veil_->setGeometry(rect());
    }

private:
    QWidget* area_;
    QWidget* veil_;
};

// The panel's own ground: the surface, rounded, with a thin frame.
class RunnerPanelSurface : public QWidget {
public:
    explicit RunnerPanelSurface(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppThemeColors& colors = themeColorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(withOpacity(colors.shader4, 0.6), 1));
        painter.setBrush(colors.surface);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRunnerPanelRadius,
                                kRunnerPanelRadius);
    }
};

// Builds the text by which showDetail tells whether a task still looks the same. Id "t7" with
// status value 1, progress 40, three log entries, title "A" and a result gives "t71403Ar"; one
// more log entry changes the 3 to a 4 and so brings a new view. Of the result only its presence
// counts, not its content. A field that a detail view starts to show must be added here, or its
// changes won't appear.
QString taskEntryKey(const ScheduledTask& task)
{
    return task.id + QString::number(int(task.status)) + QString::number(task.progress)
           + QString::number(task.executionLogs.size()) + task.title
           + (task.executionResult ? QStringLiteral("r") : QString());
}

} // namespace

// Judges a message by its wording: one containing the Chinese word for error or for failure is a
// failure, and any other text, an empty one included, counts as a success. Rewording a runner
// message can therefore change the banner's colour and icon.
bool isRunnerFailureMessage(const QString& text)
{
    return text.contains(QStringLiteral("错误")) || text.contains(QStringLiteral("失败"));
}

RunnerMessageBanner::RunnerMessageBanner(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("runnerMessageBanner"));
    setFixedHeight(kRunnerBannerHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spaceStep::kLg, 0, spaceStep::kLg, 0);
    row->setSpacing(spaceStep::kSm);
    text_ = new GeneralText(
        {.text = {}, .fontSize = typeStep::kBody, .color = themeOf(this).fixedColors.onFill, .maxLines = 1});
    row->addWidget(text_, 0, Qt::AlignVCenter);
}

void RunnerMessageBanner::setMessage(const QString& text)
{
    // This is stored before the repaint because fill() reads it to choose the banner's colour.
    failure_ = isRunnerFailureMessage(text);
    // The old icon is deleted outright, which also takes it out of the layout, so that repeated
    // messages don't pile up icons. The new one goes in at index 0, ahead of the text.
    delete icon_;
    icon_ = taskGlyphIcon(failure_ ? runnerPanelErrorGlyph() : runnerPanelSuccessGlyph(), kRunnerPanelIcon,
                          themeOf(this).fixedColors.onFill, this);
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, icon_, 0, Qt::AlignVCenter);
    text_->setText(text);
    // One line, as wide as the message needs.
    QFont font = text_->font();
    // The text is measured at the pixel size it is drawn with; a different size here would cut the
    // line short or leave a gap. The added spacing step is slack beyond the measured width.
    font.setPixelSize(typeStep::kBody);
    text_->setFixedWidth(QFontMetrics(font).horizontalAdvance(text) + spaceStep::kSm);
    adjustSize();
    update();
}

QString RunnerMessageBanner::text() const
{
    return text_->text();
}

// Reads the theme on each call, so a repaint picks up the current danger or success colour.
QColor RunnerMessageBanner::fill() const
{
    const StatusColors& status = themeOf(this).status;
    return failure_ ? status.danger : status.success;
}

void RunnerMessageBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill());
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
}

// Builds the fixed frame once: the header, the empty state and the two columns. Later rebuilds
// just change texts, visibility and the detail view. The two lists stay unloaded here, as loading
// starts when the controller reports the panel visible.
TaskRunnerPanel::TaskRunnerPanel(std::shared_ptr<TaskRunnerController> controller, TaskRunnerPanelSources sources,
                                 QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), sources_(std::move(sources)),
      lastCheckedDate_(Clock::instance().now())
{
    setObjectName(QStringLiteral("taskRunnerPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* surface = new RunnerPanelSurface(this);
    outer->addWidget(surface);
    auto* column = new QVBoxLayout(surface);
    column->setContentsMargins(kRunnerPanelPadding, kRunnerPanelPadding, kRunnerPanelPadding, kRunnerPanelPadding);
    column->setSpacing(spaceStep::kMd);

    auto* header = new QHBoxLayout;
    header->setSpacing(spaceStep::kSm);
    title_ = taskThemedText(QStringLiteral("今日任务"), typeStep::kTitle, true, &AppThemeColors::text, surface,
                            Qt::AlignLeft);
    header->addWidget(title_, 0, Qt::AlignVCenter);
    // This has no parent yet because the chip on the next line adopts it.
    count_ = taskThemedText(QString(), typeStep::kCaption, false, &AppThemeColors::hint, nullptr, Qt::AlignLeft);
    header->addWidget(new RunnerPanelChip(count_, {}, surface), 0, Qt::AlignVCenter);
    executingChip_ = new RunnerPanelChip(
        new GeneralText({.text = QStringLiteral("执行中"), .fontSize = typeStep::kCaption, .fontWeight = QFont::DemiBold,
                         .color = themeOf(this).status.warning}),
        themeOf(this).status.warning, surface);
    header->addWidget(executingChip_, 0, Qt::AlignVCenter);
    header->addStretch(1);
    pending_ = new GeneralText({.text = {}, .fontSize = typeStep::kCaption, .color = themeOf(this).status.info});
    pendingChip_ = new RunnerPanelChip(pending_, themeOf(this).status.info, surface);
    header->addWidget(pendingChip_, 0, Qt::AlignVCenter);
    header->addWidget(new TaskFilledButton(taskGlyph::play(), QStringLiteral("新建任务"), themeOf(this).status.info,
                                           [this] { createTask(); }, surface));
    header->addWidget(new RunnerPanelIconButton(runnerPanelRefreshGlyph(), QStringLiteral("runnerPanelRefresh"),
                                                [this] { refreshTasks(); }, surface));
    header->addWidget(new RunnerPanelIconButton(taskGlyph::close(), QStringLiteral("runnerPanelClose"),
                                                [this] { closePanel(); }, surface));
    column->addLayout(header);

    // The empty state and the two columns both sit in the column with stretch 1; rebuildBody hides
    // one of them, so the other gets the whole space.
    emptyState_ = new QWidget(surface);
    {
        auto* rows = new QVBoxLayout(emptyState_);
        rows->setSpacing(spaceStep::kMd);
        rows->addStretch(1);
        rows->addWidget(taskThemedGlyphIcon(taskGlyph::calendarTime(), kRunnerPanelEmptyIcon, &AppThemeColors::hint,
                                            emptyState_),
                        0, Qt::AlignHCenter);
        rows->addWidget(taskThemedText(QStringLiteral("今日暂无计划任务"), typeStep::kHeadline, true,
                                       &AppThemeColors::text, emptyState_));
        rows->addWidget(taskThemedText(QStringLiteral("您可以前往任务创建页面添加新的计划任务"), typeStep::kBody,
                                       false, &AppThemeColors::hint, emptyState_));
        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(spaceStep::kMd);
        buttons->addStretch(1);
        buttons->addWidget(new TaskFilledButton(runnerPanelRefreshGlyph(), QStringLiteral("刷新任务列表"),
                                                themeOf(this).status.neutral, [this] { refreshTasks(); }, emptyState_));
        buttons->addWidget(new TaskFilledButton(taskGlyph::play(), QStringLiteral("创建新任务"),
                                                themeOf(this).status.info, [this] { createTask(); }, emptyState_));
        buttons->addStretch(1);
        rows->addLayout(buttons);
        auto* info = new TaskFrameBox(TaskFrameBox::Look::tinted, themeOf(this).status.info, emptyState_);
        auto* infoRow = new QHBoxLayout(info);
        infoRow->setContentsMargins(spaceStep::kMd, spaceStep::kSm, spaceStep::kMd, spaceStep::kSm);
        infoRow->addWidget(taskGlyphIcon(runnerPanelInfoGlyph(), kRunnerPanelIcon, themeOf(this).status.info, info));
        infoRow->addWidget(taskThemedText(QStringLiteral("任务将按照计划时间自动执行，您也可以手动触发执行"),
                                          typeStep::kCaption, false, &AppThemeColors::text, info, Qt::AlignLeft));
        rows->addWidget(info, 0, Qt::AlignHCenter);
        rows->addStretch(1);
    }
    column->addWidget(emptyState_, 1);

    columns_ = new QWidget(surface);
    auto* twoColumns = new QHBoxLayout(columns_);
    twoColumns->setContentsMargins(0, 0, 0, 0);
    twoColumns->setSpacing(spaceStep::kMd);
    list_ = new RunnerTaskList(controller_, columns_);
    list_->setFixedWidth(kListWidth);
    twoColumns->addWidget(list_);
    detailArea_ = new TaskFrameBox(TaskFrameBox::Look::framed, {}, columns_);
    detailLayout_ = new QVBoxLayout(detailArea_);
    detailLayout_->setContentsMargins(1, 1, 1, 1);
    twoColumns->addWidget(detailArea_, 1);
    column->addWidget(columns_, 1);

    // The clock and the controller can outlive the panel, so the callbacks given to them hold a
    // guarded pointer and do nothing once it is gone.
    QPointer<TaskRunnerPanel> self(this);
    // The timer runs on while the panel is hidden, so the list also moves to the new day when
    // nobody opens it.
    dateCheckTimer_ = Clock::instance().periodic(kDateCheckMs, [self] {
        if (self)
            self->checkDateChangeOnTick();
    });
    try {
        listening_ = controller_->listen([self] {
            if (!self)
                return;
            try {
                // The visibility callback is set again on each controller change. The setter must
                // not notify the listeners itself, or this listener would call itself without end.
                // If it throws, the error is logged and the rebuild below still takes place.
                self->controller_->setOnPanelVisibilityChanged([self](bool visible) {
                    if (self)
                        self->onVisibilityChanged(visible);
                });
            } catch (const std::exception& e) {
                printRunnerPanelLine(QStringLiteral("处理控制器变化失败: ") + QString::fromUtf8(e.what()));
            }
            self->rebuild();
        });
        controller_->setOnPanelVisibilityChanged([self](bool visible) {
            if (self)
                self->onVisibilityChanged(visible);
        });
    } catch (const std::exception& e) {
        printRunnerPanelLine(QStringLiteral("监听控制器失败: ") + QString::fromUtf8(e.what()));
    }
    // Listening brings later changes only, so the state present now is drawn by hand.
    rebuild();
}

TaskRunnerPanel::~TaskRunnerPanel()
{
    // Listening ends first, so no controller change can rebuild a panel that is being taken apart,
    // and the visibility callback is cleared with it. An exception leaving a destructor would end
    // the program, hence the catch. The timers are cancelled after the block, so a failure in it
    // doesn't leave them running.
    try {
        listening_.cancel();
        controller_->setOnPanelVisibilityChanged(nullptr);
    } catch (const std::exception& e) {
        printRunnerPanelLine(QStringLiteral("TaskRunnerPanel dispose 时移除监听失败: ") + QString::fromUtf8(e.what()));
    }
    dateCheckTimer_.cancel();
    createTimer_.cancel();
}

QString TaskRunnerPanel::titleText() const
{
    return title_->text();
}

QString TaskRunnerPanel::countText() const
{
    return count_->text();
}

bool TaskRunnerPanel::showsExecutingChip() const
{
    // isHidden reports just the widget's own flag. isVisible would also be false whenever the
    // panel around the chip is hidden, and the answer would then depend on the panel instead of
    // the run. The two getters below rely on the same difference.
    return !executingChip_->isHidden();
}

QString TaskRunnerPanel::pendingText() const
{
    return pendingChip_->isHidden() ? QString() : pending_->text();
}

bool TaskRunnerPanel::isEmptyState() const
{
    return !emptyState_->isHidden();
}

void TaskRunnerPanel::createTask()
{
    // The panel is hidden at once and the page change follows after kCreateDelayMs. The timer
    // handle is a member so that the destructor can cancel a change still waiting. Without a
    // navigate source the tap just hides the panel.
    controller_->hidePanel();
    QPointer<TaskRunnerPanel> self(this);
    createTimer_ = Clock::instance().singleShot(kCreateDelayMs, [self] {
        if (!self || !self->sources_.navigate)
            return;
        Clock& clock = Clock::instance();
        QVariantMap extra;
        extra.insert(QStringLiteral("autoOpenTaskEditor"), true);
        extra.insert(QStringLiteral("date"), clock.now());
        extra.insert(QStringLiteral("timestamp"), qint64(clock.nowMs()));
        self->sources_.navigate(QStringLiteral("/planned_creation"), extra);
    });
}

void TaskRunnerPanel::refreshTasks()
{
    // Starts the refresh and returns without waiting for its end, so callers can't rely on a new
    // list when this returns.
    runDetached(controller_->refreshTaskList(true));
}

void TaskRunnerPanel::closePanel()
{
    controller_->hidePanel();
}

void TaskRunnerPanel::rebuild()
{
    rebuildHeader();
    rebuildBody();
}

void TaskRunnerPanel::rebuildHeader()
{
    const TaskRunnerState state = controller_->runnerState();
    count_->setText(QStringLiteral("共") + QString::number(state.tasks.size()) + QStringLiteral("个任务"));
    executingChip_->setHidden(!state.isExecuting);
    // The chip's visibility comes from the tasks in this state, while its number is asked of the
    // controller.
    bool anyScheduled = false;
    for (const ScheduledTask& task : state.tasks)
        anyScheduled = anyScheduled || task.status == TaskStatus::scheduled;
    pendingChip_->setHidden(!anyScheduled);
    pending_->setText(QString::number(controller_->scheduledTaskCount()) + QStringLiteral("个待执行"));
}

// Chooses what the body shows, in order of rank: an empty list hides both columns, a running task
// comes before any preview, then the previewed task, and with no preview the next task or a hint.
// Moving the execution check down would let a preview remove the execution area, and the running
// creation in it.
void TaskRunnerPanel::rebuildBody()
{
    const TaskRunnerState state = controller_->runnerState();
    const bool empty = state.tasks.isEmpty();
    emptyState_->setHidden(!empty);
    columns_->setHidden(empty);
    if (empty) {
        showDetail(Detail::none, std::nullopt, QString());
        return;
    }
    list_->rebuild(virtualHumans_);

    if (state.isExecuting && state.currentTask) {
        // The key is the id alone, so progress and log changes during the run leave the execution
        // area in place; another task brings a new one.
        showDetail(Detail::execution, std::nullopt, state.currentTask->id);
        return;
    }
    const std::optional<ScheduledTask>& previewed = controller_->previewedTask();
    if (!previewed) {
        if (state.nextTaskTime)
            showDetail(Detail::nextTask, std::nullopt, QString());
        else
            showDetail(Detail::placeholder, std::nullopt, QString());
        return;
    }
    // The previewed task is a copy that may lag behind, so the entry with the same id is taken
    // from the list when there is one. A task no longer in the list is shown as it was previewed.
    ScheduledTask entry = *previewed;
    for (const ScheduledTask& task : state.tasks)
        if (task.id == previewed->id) {
            entry = task;
            break;
        }
    // When both copies are still scheduled there is no outcome to show. The task due next gets the
    // same view as with no preview; another one gets its own card, whose key also holds the
    // planned time, so moving the task makes a new card.
    if (entry.status == TaskStatus::scheduled && previewed->status == TaskStatus::scheduled) {
        const std::optional<ScheduledTask> next = controller_->nextScheduledTask();
        if (next && next->id == previewed->id)
            showDetail(Detail::nextTask, std::nullopt, QString());
        else
            showDetail(Detail::upcoming, *previewed, taskEntryKey(*previewed) + previewed->scheduledTime.toString(Qt::ISODate));
        return;
    }
    // If the list has the task as scheduled but the previewed copy is not, the copy wins. A
    // finished run being previewed thus stays on screen after its task is scheduled again.
    const ScheduledTask shown = entry.status == TaskStatus::scheduled ? *previewed : entry;
    // The list sizes are part of the key because the preview receives both lists when it is made.
    // If it opens before they load, going from 0 to 3 virtual humans changes the key and makes the
    // preview again with them.
    QString key = taskEntryKey(shown) + QString::number(virtualHumans_.size())
                  + QString::number(platformAccounts_.size());
    showDetail(Detail::preview, shown, key);
}

// Replaces the detail view, and is the one place that does. For upcoming and preview the task must
// be given, since it is dereferenced without a check; for the other kinds the callers pass none.
void TaskRunnerPanel::showDetail(Detail detail, const std::optional<ScheduledTask>& task, const QString& key)
{
    // The views keep their own timers and the running creation: only a
    // change of what is shown makes a new one.
    if (detail == detail_ && key == detailKey_)
        return;
    detail_ = detail;
    detailKey_ = key;
    detailTask_ = task;
    // The veil is a child of the old view and goes with it, so the pointer is cleared before that
    // view is given up.
    veil_ = nullptr;
    if (detailView_) {
        // The call can come from a button inside the old view, so it is hidden now and deleted
        // later from the event loop. Deleting it here could destroy a widget whose handler is
        // still running.
        detailView_->hide();
        detailView_->deleteLater();
        detailView_ = nullptr;
    }
    switch (detail) {
    case Detail::none:
        return;
    case Detail::execution: {
        // The area is made without a parent; RunnerVeiledExecution adopts it and lays the veil
        // over it.
        auto* area = new ExecutionAreaHost(
            controller_, sources_.execution,
            [](const QString& text) { printRunnerPanelLine(QStringLiteral("任务完成: ") + text); },
            [](const QString& text, const QString& error) {
                printRunnerPanelLine(QStringLiteral("任务失败: ") + text + QStringLiteral(", 错误: ") + error);
            });
        auto* veiled = new RunnerVeiledExecution(area, detailArea_);
        veil_ = veiled->veil();
        detailView_ = veiled;
        break;
    }
    case Detail::nextTask:
        detailView_ = new NextTaskView(controller_, detailArea_);
        break;
    case Detail::placeholder: {
        auto* hint = new QWidget(detailArea_);
        hint->setObjectName(QStringLiteral("runnerDetailPlaceholder"));
        auto* rows = new QVBoxLayout(hint);
        rows->addStretch(1);
        rows->addWidget(taskThemedText(QStringLiteral("选择一个任务查看详情"), typeStep::kBody, true,
                                       &AppThemeColors::text, hint));
        rows->addWidget(taskThemedText(QStringLiteral("或者创建新任务开始执行"), typeStep::kCaption, false,
                                       &AppThemeColors::hint, hint));
        rows->addStretch(1);
        detailView_ = hint;
        break;
    }
    case Detail::upcoming:
        detailView_ = new UpcomingTaskCard(*task, controller_, detailArea_);
        break;
    case Detail::preview:
        detailView_ = new TaskDetailPreview(*task, controller_, virtualHumans_, platformAccounts_, detailArea_);
        break;
    }
    detailLayout_->addWidget(detailView_);
    // A child created after its parent is already on screen starts hidden, so it is shown
    // explicitly.
    detailView_->show();
}

void TaskRunnerPanel::onVisibilityChanged(bool visible)
{
    printRunnerPanelLine(QStringLiteral("面板可见性变化: ") + (visible ? QStringLiteral("true") : QStringLiteral("false"))
                         + QStringLiteral(" isLoadingData: ")
                         + (isLoadingData_ ? QStringLiteral("true") : QStringLiteral("false")));
    if (!visible)
        return;
    // The day check has to come before the load. loadPanelData sets lastCheckedDate_ to the
    // present, and if it ran first a change of day would go unnoticed and the task list would not
    // be refreshed.
    checkDateChangeOnShow();
    if (!isLoadingData_)
        loadPanelData();
}

void TaskRunnerPanel::checkDateChangeOnTick()
{
    const QDateTime now = Clock::instance().now();
    // Local calendar days are compared, not elapsed time: from 23:59 to 00:01 counts as a change,
    // from 08:00 to 22:00 on one day doesn't. A clock set back to an earlier day is ignored too.
    if (now.toLocalTime().date() <= lastCheckedDate_.toLocalTime().date())
        return;
    try {
        printRunnerPanelLine(QStringLiteral("检查到日期发生改变: 从 ") + lastCheckedDate_.toString(Qt::ISODateWithMs)
                             + QStringLiteral(" 到 ") + now.toString(Qt::ISODateWithMs)
                             + QStringLiteral("，刷新计划任务面板"));
        // The date moves on after the refresh has been started. If starting it throws, the old
        // date stays and the next tick tries again.
        refreshTasks();
        lastCheckedDate_ = now;
    } catch (const std::exception& e) {
        printRunnerPanelLine(QStringLiteral("日期变化刷新任务失败: ") + QString::fromUtf8(e.what()));
    }
}

void TaskRunnerPanel::checkDateChangeOnShow()
{
    const QDateTime now = Clock::instance().now();
    printRunnerPanelLine(QStringLiteral("检查日期变化: ") + lastCheckedDate_.toString(Qt::ISODateWithMs)
                         + QStringLiteral(" 到 ") + now.toString(Qt::ISODateWithMs));
    // Uses the same rule as the timer's check, for a change of day the timer hasn't come to yet.
    // Whichever check sees the change first stores the new date, so the other doesn't refresh
    // again for the same day.
    if (now.toLocalTime().date() <= lastCheckedDate_.toLocalTime().date())
        return;
    printRunnerPanelLine(QStringLiteral("面板显示时检测到日期变化: 从 ") + lastCheckedDate_.toString(Qt::ISODateWithMs)
                         + QStringLiteral(" 到 ") + now.toString(Qt::ISODateWithMs) + QStringLiteral("，触发任务刷新"));
    refreshTasks();
    lastCheckedDate_ = now;
}

void TaskRunnerPanel::loadPanelData()
{
    // While this flag is set, another visibility report won't start a second load. It is cleared
    // once both loads have been started; a list that arrives later is taken in by its own
    // callback, which rebuilds the panel again.
    isLoadingData_ = true;
    rebuild();
    QPointer<TaskRunnerPanel> self(this);
    try {
        // A source that isn't set is skipped, and its list keeps what it had.
        if (sources_.virtualHumans)
            humansLoad_ = sources_.virtualHumans([self](const QList<TaskVirtualHuman>& humans) {
                if (!self)
                    return;
                self->virtualHumans_ = humans;
                printRunnerPanelLine(QStringLiteral("加载了 ") + QString::number(humans.size())
                                     + QStringLiteral(" 个虚拟人"));
                self->rebuild();
            });
        if (sources_.accounts)
            accountsLoad_ = sources_.accounts([self](const QList<TaskPublishAccount>& accounts) {
                if (!self)
                    return;
                // Just the accounts of the two platforms named below are kept, so the previews and
                // the logged number leave out the others.
                QList<TaskPublishAccount> kept;
                for (const TaskPublishAccount& account : accounts)
                    if (account.platform == QStringLiteral("toutiao") || account.platform == QStringLiteral("xiaohongshu"))
                        kept << account;
                self->platformAccounts_ = kept;
                printRunnerPanelLine(QStringLiteral("加载了 ") + QString::number(kept.size())
                                     + QStringLiteral(" 个平台账号"));
                self->rebuild();
            });
        lastCheckedDate_ = Clock::instance().now();
    } catch (const std::exception& e) {
        printRunnerPanelLine(QStringLiteral("加载数据失败: ") + QString::fromUtf8(e.what()));
    }
    printRunnerPanelLine(QStringLiteral("加载数据完成"));
    // The sources and rebuilds above run outside code, which may have deleted the panel, so the
    // pointer is checked before the members are touched again.
    if (!self)
        return;
    isLoadingData_ = false;
    rebuild();
}

// Creates the panel and the banner as its own children and starts the entrance. Both fade through
// an opacity effect that relayout adjusts on each tick, and controller changes go through relayout
// as well, so positions are set in one place.
TaskRunnerRoot::TaskRunnerRoot(std::shared_ptr<TaskRunnerController> controller, TaskRunnerPanelSources sources,
                               QWidget* parent)
    : QWidget(parent), controller_(std::move(controller))
{
    setObjectName(QStringLiteral("taskRunnerRoot"));
    qDebug().noquote() << QStringLiteral("【TaskRunnerRoot initState】");
    panel_ = new TaskRunnerPanel(controller_, std::move(sources), this);
    banner_ = new RunnerMessageBanner(this);
    banner_->hide();
    panelFade_ = new QGraphicsOpacityEffect(panel_);
    panel_->setGraphicsEffect(panelFade_);
    bannerFade_ = new QGraphicsOpacityEffect(banner_);
    banner_->setGraphicsEffect(bannerFade_);
    QPointer<TaskRunnerRoot> self(this);
    listening_ = controller_->listen([self] {
        if (self)
            self->relayout();
    });
    entrance_ = std::make_unique<ClockAnimation>(kEntranceMs);
    entrance_->setOnTick([self] {
        if (self)
            self->relayout();
    });
    entrance_->forward([self] {
        if (!self)
            return;
        // Effects cost every paint: drop them once the panel is in place.
        self->panel_->setGraphicsEffect(nullptr);
        self->banner_->setGraphicsEffect(nullptr);
        // Removing an effect from its widget deletes it, so these pointers must be cleared before
        // relayout runs, or it would set the opacity of a deleted object.
        self->panelFade_ = nullptr;
        self->bannerFade_ = nullptr;
        self->relayout();
    });
    relayout();
}

TaskRunnerRoot::~TaskRunnerRoot()
{
    qDebug().noquote() << QStringLiteral("【TaskRunnerRoot dispose】");
    // The guarded pointer in the callbacks is still set while this destructor runs, so it gives no
    // protection here. Listening and the animation are stopped by hand before the members and
    // child widgets go.
    listening_.cancel();
    entrance_.reset();
}

void TaskRunnerRoot::resizeEvent(QResizeEvent*)
{
    relayout();
}

// Places the panel and the banner from the controller's state and the entrance's progress, then
// limits the pointer to them. It runs on a resize, a controller change and each animation tick,
// and computes everything anew, so it can be called at any time.
void TaskRunnerRoot::relayout()
{
    const double progress = entrance_ ? entrance_->value() : 1.0;
    const double eased = entrance_ && entrance_->isAnimating() ? ClockAnimation::easeOut().valueForProgress(progress)
                                                               : 1.0;
    // The offset is added to the top edge, so both parts start lower and move up into place. With
    // a rise of 40, an eased value of 0.75 leaves them 10 pixels low, and 1.0 puts them at rest.
    const int rise = int(kEntranceRise * (1.0 - eased));
    if (panelFade_)
        panelFade_->setOpacity(eased);
    if (bannerFade_)
        bannerFade_->setOpacity(eased);

    QRegion input;
    if (controller_->panelVisible()) {
        // The panel takes fixed shares of the root and is centred: in a root of 1000 by 800 it is
        // 800 by 560 at (100, 120), plus the rise.
        const int w = int(width() * kRunnerPanelWidthShare);
        const int h = int(height() * kRunnerPanelHeightShare);
        panel_->setGeometry((width() - w) / 2, (height() - h) / 2 + rise, w, h);
        panel_->show();
        // Geometry is in the root's coordinates, which is what setMask below expects.
        input += panel_->geometry();
    } else {
        // Hidden is not gone: the panel keeps its lists and timers.
        panel_->setGeometry(0, 0, 0, 0);
        panel_->hide();
    }
    const std::optional<QString>& message = controller_->runnerMessage();
    if (controller_->runnerMessageVisible() && message) {
        // The message is set before the size is asked for, because setMessage fixes the width of
        // the text and sizeHint depends on it.
        banner_->setMessage(*message);
        const QSize size = banner_->sizeHint();
        banner_->setGeometry((width() - size.width()) / 2, kBannerTop + rise, size.width(), kRunnerBannerHeight);
        banner_->show();
        // The banner can overlap the panel, so it is raised to stay on top.
        banner_->raise();
        input += banner_->geometry();
    } else {
        banner_->hide();
    }
    // Only the panel and the banner take the pointer; elsewhere it reaches the
    // page beneath. An empty mask would mean no mask: a point outside stands in.
    setMask(input.isEmpty() ? QRegion(-1, -1, 1, 1) : input);
}

} // namespace mofan
