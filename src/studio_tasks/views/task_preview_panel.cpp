#include "studio_tasks/views/task_preview_panel.h"

#include "studio_tasks/services/global_task_api.h"
#include "studio_tasks/state/global_task_cubit.h"
#include "studio_tasks/views/task_time_texts.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/animation/repeat_while_shown.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/wrap_layout.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_task_view_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"

#include <QDebug>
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
#include <exception>

namespace mofan {

namespace {

constexpr int kPreviewPadding = spaceStep::kLg;
constexpr int kPreviewGap = spaceStep::kMd;
constexpr int kPreviewTile = 28;
constexpr int kPreviewChipLine = 17; // an 11-px line and 2 px above and below
constexpr int kPreviewEmptyWidth = 400;
constexpr int kPreviewBarHeight = 8;
constexpr qint64 kPreviewDotsCycleMs = 1500;

using ColourOf = std::function<QColor(const StudioTaskViewPalette&)>;

GeneralText* previewText(const QString& text, int size, int weight, ColourOf colour, QWidget* parent,
                         int maxLines = 0, bool elide = false)
{
    GeneralText::Params params{.text = text, .fontSize = size, .fontWeight = weight,
                               .colorOf = [colour](const AppTheme& theme) {
                                   return colour(StudioTaskViewPalette::of(theme));
                               }};
    if (maxLines > 0)
        params.maxLines = maxLines;
    if (elide)
        params.overflow = GeneralText::Overflow::ellipsis;
    return new GeneralText(params, parent);
}

ColourOf fixedColour(QColor c)
{
    return [c](const StudioTaskViewPalette&) { return c; };
}

const ColourOf kPreviewTitle = [](const StudioTaskViewPalette& p) { return p.title; };
const ColourOf kPreviewGrey = [](const StudioTaskViewPalette& p) { return p.secondaryText; };

QColor previewProgressColour(double p, const StudioTaskViewPalette& palette)
{
    if (p < 30)
        return palette.progressLow;
    if (p < 70)
        return palette.progressMiddle;
    if (p < 100)
        return palette.progressHigh;
    return palette.progressDone;
}

// A rounded box of a light tint (or the neutral box of a section).
class PreviewBox : public QWidget {
public:
    PreviewBox(QWidget* parent, ColourOf tint = {}, bool solid = false)
        : QWidget(parent), tint_(std::move(tint)), solid_(solid)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const StudioTaskViewPalette palette = StudioTaskViewPalette::of(this);
        QColor fill = tint_ ? tint_(palette) : palette.secondaryText;
        if (!solid_)
            fill.setAlphaF(tint_ ? 0.1 : 0.06);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        const double radius = std::min({10.0, width() / 2.0, height() / 2.0});
        p.drawRoundedRect(QRectF(rect()), radius, radius);
    }

private:
    ColourOf tint_;
    bool solid_;
};

// One line of text on a light tint of its colour.
class PreviewChip : public QWidget {
public:
    PreviewChip(const QString& text, QColor colour, QWidget* parent) : QWidget(parent), colour_(colour)
    {
        setObjectName(QStringLiteral("previewChip"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kSm, 0, spaceStep::kSm, 0);
        // The text's line is the chip's height, the text in its middle where
        // 2 px of padding put it: the CJK face's glyphs rise a pixel above the
        // Latin face's ascent, which a line of that face's height cut off.
        row->addWidget(new GeneralText({.text = text, .fontSize = typeStep::kCaptionSmall, .fontWeight = QFont::DemiBold,
                                        .color = colour, .lineHeight = double(kPreviewChipLine) / typeStep::kCaptionSmall},
                                       this));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // A little room: the text's fallback font runs wider than first measured.
    QSize sizeHint() const override { return QWidget::sizeHint() + QSize(6, 0); }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = colour_;
        fill.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }

private:
    QColor colour_;
};

// An icon on a tile tinted in its colour.
class PreviewTile : public QWidget {
public:
    PreviewTile(int codePoint, QColor colour, QWidget* parent, int side = kPreviewTile) : QWidget(parent), colour_(colour)
    {
        setFixedSize(side, side);
        auto* icon = materialIcon(codePoint, side * 4 / 7, colour, this);
        icon->move((side - icon->width()) / 2, (side - icon->height()) / 2);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = colour_;
        fill.setAlphaF(0.14);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }

private:
    QColor colour_;
};

// The progress bar with, while the task runs, its pulsing overlay.
class PreviewProgressBar : public QWidget {
public:
    PreviewProgressBar(double fraction, QColor colour, std::function<double()> pulse, QWidget* parent)
        : QWidget(parent), fraction_(std::clamp(fraction, 0.0, 1.0)), colour_(colour), pulse_(std::move(pulse))
    {
        setObjectName(QStringLiteral("previewProgressBar"));
        setFixedHeight(kPreviewBarHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor track = StudioTaskViewPalette::of(this).secondaryText;
        track.setAlphaF(0.15);
        p.setPen(Qt::NoPen);
        p.setBrush(track);
        p.drawRoundedRect(QRectF(rect()), 4, 4);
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
    PreviewPulsingIcon(QColor colour, std::function<double()> pulse, QWidget* parent)
        : QWidget(parent), pulse_(std::move(pulse))
    {
        setObjectName(QStringLiteral("previewPulsingIcon"));
        setFixedSize(14, 14);
        icon_ = materialIcon(material::kAutoAwesome, 14, colour, this);
        effect_ = new QGraphicsOpacityEffect(this);
        icon_->setGraphicsEffect(effect_);
        follow();
    }
    void follow() { effect_->setOpacity(0.5 + 0.5 * pulse_()); }

private:
    std::function<double()> pulse_;
    SvgIcon* icon_ = nullptr;
    QGraphicsOpacityEffect* effect_ = nullptr;
};

// Three dots fading in one after another every 1.5 s, and the running text.
class TaskRunningIndicator : public QWidget {
public:
    explicit TaskRunningIndicator(QWidget* parent)
        : QWidget(parent), cycle_(std::make_unique<ClockAnimation>(kPreviewDotsCycleMs))
    {
        setObjectName(QStringLiteral("taskRunningIndicator"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(spaceStep::kSm);
        dots_ = new QWidget(this);
        dots_->setFixedSize(30, 10);
        row->addWidget(dots_);
        row->addWidget(previewText(QStringLiteral("任务正在努力的创作中~"), typeStep::kCaption, QFont::Normal,
                                   kPreviewGrey, this));
        row->addStretch();
        dots_->installEventFilter(this);
        QPointer<QWidget> self(this);
        cycle_->setOnTick([self, this] {
            if (self)
                dots_->update();
        });
        shown_ = std::make_unique<RepeatWhileShown>(this, *cycle_);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == dots_ && event->type() == QEvent::Paint) {
            QPainter p(dots_);
            p.setRenderHint(QPainter::Antialiasing);
            static const QEasingCurve curve = [] {
                QEasingCurve c(QEasingCurve::BezierSpline);
                c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
                return c;
            }();
            const double t = cycle_->value();
            for (int i = 0; i < 3; ++i) {
                const double from = 0.2 * i;
                const double to = 0.5 + 0.2 * i;
                const double x = std::clamp((t - from) / (to - from), 0.0, 1.0);
                QColor dot = StudioTaskViewPalette::of(this).accent;
                dot.setAlphaF(curve.valueForProgress(x));
                p.setPen(Qt::NoPen);
                p.setBrush(dot);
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
    link->setProperty("text", text);
    auto* row = new QHBoxLayout(link);
    row->setContentsMargins(spaceStep::kXs, 2, spaceStep::kXs, 2);
    row->addWidget(previewText(text, typeStep::kCaption, QFont::DemiBold,
                               [](const StudioTaskViewPalette& p) { return p.accent; }, link));
    return link;
}

QVBoxLayout* previewSection(QVBoxLayout* column, QWidget* parent, const QString& title, QWidget* trailing = nullptr)
{
    auto* head = new QHBoxLayout;
    head->setSpacing(spaceStep::kSm);
    if (!title.isEmpty())
        head->addWidget(previewText(title, typeStep::kBodySmall, QFont::DemiBold, kPreviewTitle, parent), 1);
    if (trailing)
        head->addWidget(trailing);
    column->addLayout(head);
    auto* body = new QVBoxLayout;
    body->setSpacing(spaceStep::kSm);
    column->addLayout(body);
    column->addSpacing(spaceStep::kSm);
    return body;
}

QWidget* previewNotice(const QString& text, QWidget* parent)
{
    auto* box = new PreviewBox(parent);
    auto* row = new QVBoxLayout(box);
    row->setContentsMargins(kPreviewGap, kPreviewGap, kPreviewGap, kPreviewGap);
    row->addWidget(previewText(text, typeStep::kCaption, QFont::Normal, kPreviewGrey, box), 0, Qt::AlignHCenter);
    return box;
}

QHBoxLayout* previewRow(QWidget* parent, const QString& left, const QString& right, ColourOf rightColour = kPreviewTitle)
{
    auto* row = new QHBoxLayout;
    row->addWidget(previewText(left, typeStep::kCaption, QFont::Normal, kPreviewGrey, parent));
    row->addStretch();
    row->addWidget(previewText(right, typeStep::kCaption, QFont::DemiBold, rightColour, parent));
    return row;
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

TaskPreviewPanel::TaskPreviewPanel(TaskPreviewPanelParams params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), slide_(std::make_unique<ClockAnimation>(kSlideMs)),
      fade_(std::make_unique<ClockAnimation>(kFadeMs)), pulse_(std::make_unique<ClockAnimation>(2 * kPulseMs))
{
    setObjectName(QStringLiteral("taskPreviewPanel"));
    currentTask_ = params_.task;
    card_ = new QWidget(this);
    card_->setObjectName(QStringLiteral("previewCard"));
    auto* column = new QVBoxLayout(card_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QPointer<TaskPreviewPanel> self(this);
    auto* header = new QWidget(card_);
    header->setObjectName(QStringLiteral("previewHeader"));
    auto* headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(kPreviewPadding, kPreviewGap, kPreviewPadding, kPreviewGap);
    headRow->setSpacing(spaceStep::kSm);
    headRow->addWidget(new PreviewTile(material::kAssignment, StudioTaskViewPalette::of(this).accent, header));
    headRow->addWidget(previewText(QStringLiteral("任务详情"), typeStep::kSubtitle, QFont::DemiBold, kPreviewTitle, header),
                       1);
    auto* close = new TapArea(
        [self] {
            if (self && self->params_.onClose) {
                const auto onClose = self->params_.onClose;
                onClose();
            }
        },
        header);
    close->setObjectName(QStringLiteral("previewClose"));
    close->setFixedSize(24, 24);
    materialIcon(material::kClose, 18, StudioTaskViewPalette::of(this).secondaryText, close)->move(3, 3);
    headRow->addWidget(close);
    column->addWidget(header);
    auto* rule = new PreviewBox(card_, [](const StudioTaskViewPalette& p) { return p.rule; }, true);
    rule->setFixedHeight(1);
    column->addWidget(rule);
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("previewContent"));
    scroll_ = plainScrollArea(content_);
    column->addWidget(scroll_, 1);

    const auto follow = [self] {
        if (self)
            self->placeCard();
    };
    slide_->setOnTick(follow);
    fade_->setOnTick(follow);
    pulse_->setOnTick([self] {
        if (!self)
            return;
        for (QWidget* w : self->content_->findChildren<QWidget*>())
            if (w->objectName() == QLatin1String("previewProgressBar"))
                w->update();
            else if (w->objectName() == QLatin1String("previewPulsingIcon"))
                static_cast<PreviewPulsingIcon*>(w)->follow();
    });
    if (shownTask()) {
        auto* effect = new QGraphicsOpacityEffect(card_);
        effect->setOpacity(0);
        card_->setGraphicsEffect(effect);
        slide_->forward();
        fade_->forward([self] {
            if (self)
                self->card_->setGraphicsEffect(nullptr);
        });
    } else {
        slide_->setValue(1);
        fade_->setValue(1);
    }
    render();
    refreshPolling();
    placeCard();
}

TaskPreviewPanel::~TaskPreviewPanel()
{
    *alive_ = false;
    pollTimer_.cancel();
}

Nullable<GlobalTask> TaskPreviewPanel::shownTask() const
{
    return currentTask_ ? currentTask_ : params_.task;
}

bool TaskPreviewPanel::isPulsing() const
{
    return pulsing_;
}

double TaskPreviewPanel::pulseValue() const
{
    const double v = pulse_->value();
    return v < 0.5 ? 2 * v : 2 - 2 * v;
}

void TaskPreviewPanel::setParams(TaskPreviewPanelParams params)
{
    const Nullable<GlobalTask> before = params_.task;
    params_ = std::move(params);
    const Nullable<GlobalTask>& input = params_.task;
    // A host update: only a change of identity, status, progress or model counts.
    const bool same = (!before && !input)
        || (before && input && before->id == input->id && before->status == input->status
            && before->progressPercentage() == input->progressPercentage()
            && before->isPrimaryModel == input->isPrimaryModel);
    if (!same) {
        // The host handing back what the panel's own poll brought is no news:
        // polling again at once would follow each moved progress with another
        // request, as fast as the server answers.
        const bool shownAlready = input && currentTask_ && currentTask_->id == input->id
            && currentTask_->status == input->status
            && currentTask_->progressPercentage() == input->progressPercentage()
            && currentTask_->isPrimaryModel == input->isPrimaryModel;
        currentTask_ = input;
        render();
        if (!shownAlready)
            refreshPolling();
        return;
    }
    // What a drawing finds: a copy of another task, status or progress gives way.
    if (input && !(currentTask_ && *currentTask_ == *input)) {
        const bool takes = !currentTask_ || currentTask_->id != input->id || currentTask_->status != input->status
            || currentTask_->progressPercentage() != input->progressPercentage();
        if (takes) {
            currentTask_ = input;
            render();
            refreshPolling();
            return;
        }
    }
    render();
}

void TaskPreviewPanel::refreshPolling()
{
    stopPolling();
    if (currentTask_ && isRunning(currentTask_->status)) {
        startPolling();
        if (!pulsing_) {
            pulsing_ = true;
            pulseShown_ = std::make_unique<RepeatWhileShown>(this, *pulse_);
        }
    } else {
        stopPulse();
    }
}

void TaskPreviewPanel::stopPulse()
{
    pulsing_ = false;
    pulseShown_.reset();
    pulse_->stop();
    pulse_->setValue(0);
}

void TaskPreviewPanel::startPolling()
{
    if (!currentTask_)
        return;
    const QString id = currentTask_->id;
    qDebug().noquote() << QStringLiteral("TaskPreviewPanel: 启动任务轮询 - TaskId: ") + id;
    runDetached(pollTask(id));
    QPointer<TaskPreviewPanel> self(this);
    pollTimer_ = Clock::instance().periodic(kPollMs, [self, id] {
        if (self)
            runDetached(self->pollTask(id));
    });
}

void TaskPreviewPanel::stopPolling()
{
    pollTimer_.cancel();
    qDebug().noquote() << QStringLiteral("TaskPreviewPanel: 停止任务轮询");
}

QCoro::Task<> TaskPreviewPanel::pollTask(QString taskId)
{
    const std::shared_ptr<bool> alive = alive_;
    const std::shared_ptr<GlobalTaskApi> api = params_.taskApi;
    const std::weak_ptr<GlobalTaskCubit> cubitRef = params_.taskCubit;
    QPointer<TaskPreviewPanel> self(this);
    QString failure;
    Nullable<GlobalTask> fetched;
    try {
        if (!api)
            throw std::runtime_error("no task service");
        if (!cubitRef.lock())
            throw std::runtime_error("no task list");
        GlobalTask task = co_await api->fetchTask(taskId);
        fetched = std::move(task);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!*alive || !self)
        co_return;
    if (!fetched) {
        qDebug().noquote() << QStringLiteral("TaskPreviewPanel: 轮询失败 - Error: ") + failure;
        co_return;
    }
    const GlobalTask task = *fetched;
    qDebug().noquote() << QStringLiteral("TaskPreviewPanel: 轮询成功 - Status: ") + globalTaskStatusLabel(task.status)
            + QStringLiteral(", Progress: ") + oneDecimal(task.progressPercentage()) + QStringLiteral("%");
    currentTask_ = task;
    render();
    if (const auto cubit = cubitRef.lock())
        cubit->replaceTask(task, [id = task.id](const GlobalTask& entry) { return entry.id == id; });
    if (!self)
        co_return;
    if (!isRunning(task.status)) {
        stopPolling();
        stopPulse();
        render();
    }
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
    const bool empty = !shownTask();
    const int cardWidth = empty ? std::min(width(), kPreviewEmptyWidth) : width();
    const int shift = int((1.0 - slide.valueForProgress(slide_->value())) * width());
    card_->setGeometry(shift, 0, cardWidth, height());
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(card_->graphicsEffect()))
        effect->setOpacity(fade_->value());
}

void TaskPreviewPanel::render()
{
    // The sections are made anew from the shown task; the scroll position stays.
    QScrollBar* bar = scroll_->verticalScrollBar();
    const int offset = bar ? bar->value() : 0;
    auto* fresh = new QWidget;
    fresh->setObjectName(QStringLiteral("previewContent"));
    auto* column = new QVBoxLayout(fresh);
    column->setContentsMargins(kPreviewPadding, kPreviewPadding, kPreviewPadding, kPreviewPadding);
    column->setSpacing(kPreviewGap);
    const StudioTaskViewPalette palette = StudioTaskViewPalette::of(this);
    const Nullable<GlobalTask> shown = shownTask();
    QPointer<TaskPreviewPanel> self(this);
    const auto pulse = [self]() { return self ? self->pulseValue() : 0.0; };

    if (!shown) {
        auto* tileRow = new QHBoxLayout;
        tileRow->addStretch();
        tileRow->addWidget(new PreviewTile(material::kAssignment, palette.accent, fresh, 48));
        tileRow->addStretch();
        column->addStretch();
        column->addLayout(tileRow);
        column->addWidget(previewText(QStringLiteral("选择任务查看详情"), typeStep::kSubtitle, QFont::DemiBold,
                                      kPreviewTitle, fresh),
                          0, Qt::AlignHCenter);
        column->addWidget(previewText(QStringLiteral("在左侧选择一个任务来查看详细信息"), typeStep::kCaption,
                                      QFont::Normal, kPreviewGrey, fresh),
                          0, Qt::AlignHCenter);
        column->addStretch();
    } else {
        const GlobalTask& task = *shown;
        const bool running = isRunning(task.status);
        const QColor statusColour = globalTaskStatusColor(task.status);
        const TaskAssignment* assignment = task.assignments.empty() ? nullptr : &task.assignments.front();

        // 1. Overview.
        auto* titleRow = new QHBoxLayout;
        titleRow->addWidget(previewText(task.title, typeStep::kBodyLarge, QFont::DemiBold, kPreviewTitle, fresh), 1);
        titleRow->addWidget(new PreviewChip(globalTaskStatusLabel(task.status), statusColour, fresh), 0, Qt::AlignTop);
        column->addLayout(titleRow);
        if (!task.description.isEmpty())
            column->addWidget(previewText(task.description, typeStep::kCaption, QFont::Normal, kPreviewGrey, fresh));
        auto* chips = new QWidget(fresh);
        auto* wrap = new WrapLayout(spaceStep::kXsSm, spaceStep::kXsSm, chips);
        if (task.isPrimaryModel.valueOr(false))
            wrap->addWidget(new PreviewChip(QStringLiteral("高级模型"), palette.advancedModel, chips));
        wrap->addWidget(new PreviewChip(QStringLiteral("复杂度：") + taskComplexityLabel(task.complexity),
                                        taskComplexityColor(task.complexity), chips));
        wrap->addWidget(new PreviewChip(QStringLiteral("优先级：") + taskPriorityLabel(task.priority),
                                        taskPriorityColor(task.priority), chips));
        column->addWidget(chips);
        column->addSpacing(spaceStep::kSm);

        // 2. Execution status.
        QVBoxLayout* status = previewSection(column, fresh, QStringLiteral("执行状态"));
        if (!assignment) {
            status->addWidget(previewNotice(QStringLiteral("任务尚未分配到工作室"), fresh));
        } else {
            const double progress = assignment->progressPercentage;
            const QColor progressColour = previewProgressColour(progress, palette);
            status->addWidget(new PreviewProgressBar(progress / 100.0, progressColour,
                                                     running ? std::function<double()>(pulse) : nullptr, fresh));
            auto* figures = new QHBoxLayout;
            figures->setSpacing(spaceStep::kXsSm);
            figures->addWidget(previewText(oneDecimal(progress) + QStringLiteral("% 完成"), typeStep::kCaption,
                                           QFont::DemiBold, fixedColour(progressColour), fresh));
            if (running) {
                auto* spinner = new LoadingSpinner(12, progressColour, 1.5, fresh);
                spinner->setObjectName(QStringLiteral("previewSpinner"));
                figures->addWidget(spinner);
            }
            figures->addStretch();
            figures->addWidget(previewText(QStringLiteral("%1/%2 步骤").arg(assignment->currentStep).arg(assignment->totalSteps),
                                           typeStep::kCaption, QFont::Normal, kPreviewGrey, fresh));
            status->addLayout(figures);
            auto* line = new PreviewBox(fresh, fixedColour(statusColour));
            line->setObjectName(QStringLiteral("previewStatusLine"));
            auto* lineRow = new QHBoxLayout(line);
            lineRow->setContentsMargins(kPreviewGap, spaceStep::kSm, kPreviewGap, spaceStep::kSm);
            lineRow->setSpacing(spaceStep::kSm);
            auto* dot = new PreviewBox(line, fixedColour(statusColour), true);
            dot->setFixedSize(8, 8);
            lineRow->addWidget(dot);
            lineRow->addWidget(previewText(globalTaskStatusLabel(task.status), typeStep::kCaption, QFont::DemiBold,
                                           fixedColour(statusColour), line));
            if (task.status == GlobalTaskStatus::failed) {
                const QString message = assignment->workingData.statusMessage.valueOr(QString());
                auto* text = previewText(message, typeStep::kCaption, QFont::Normal, kPreviewGrey, line, 1, true);
                text->setObjectName(QStringLiteral("previewStatusMessage"));
                text->setToolTip(message);
                lineRow->addWidget(text, 1);
            } else {
                lineRow->addStretch();
            }
            if (running)
                lineRow->addWidget(new PreviewPulsingIcon(statusColour, pulse, line));
            status->addWidget(line);
        }

        // 3. Executing studio.
        const Nullable<TaskStudioBrief> studio = task.executingStudio();
        TapArea* viewStudio = nullptr;
        if (studio)
            viewStudio = previewLink(
                QStringLiteral("查看工作室"),
                [id = studio->id] { goToPage(routes::aiStudioDetail, QVariantMap{{QStringLiteral("studioId"), id}}); },
                fresh);
        QVBoxLayout* studioBody = previewSection(column, fresh, QStringLiteral("执行工作室"), viewStudio);
        if (!studio) {
            studioBody->addWidget(previewNotice(QStringLiteral("任务尚未分配到工作室"), fresh));
        } else {
            auto* box = new PreviewBox(fresh);
            auto* boxColumn = new QVBoxLayout(box);
            boxColumn->setContentsMargins(kPreviewGap, kPreviewGap, kPreviewGap, kPreviewGap);
            boxColumn->addWidget(previewText(QStringLiteral("\u201C") + studio->name + QStringLiteral("\u201D"),
                                             typeStep::kBodySmall, QFont::DemiBold, kPreviewTitle, box));
            auto* tiles = new QHBoxLayout;
            const auto tile = [box](const QString& label, const QString& value, ColourOf colour) {
                auto* t = new PreviewBox(box, [](const StudioTaskViewPalette& p) { return p.cardBorder; });
                auto* c = new QVBoxLayout(t);
                c->setContentsMargins(spaceStep::kSm, spaceStep::kSm, spaceStep::kSm, spaceStep::kSm);
                c->addWidget(previewText(label, typeStep::kCaptionSmall, QFont::Normal, kPreviewGrey, t));
                c->addWidget(previewText(value, typeStep::kCaption, QFont::DemiBold, std::move(colour), t));
                return t;
            };
            tiles->addWidget(tile(QStringLiteral("成员"), QStringLiteral("%1 人").arg(studio->memberCount), kPreviewGrey), 1);
            const int position = int(studio->status);
            const ColourOf statusColourOf = position == 0
                ? ColourOf([](const StudioTaskViewPalette& p) { return p.progressDone; })
                : position == 1 ? ColourOf([](const StudioTaskViewPalette& p) { return p.progressMiddle; })
                                : kPreviewGrey;
            tiles->addWidget(tile(QStringLiteral("状态"), studioStatusLabel(studio->status), statusColourOf), 1);
            boxColumn->addLayout(tiles);
            studioBody->addWidget(box);
        }

        // 4. Points statistics.
        const QList<KnowledgeArtifact> artifacts =
            task.knowledgeCore ? task.knowledgeCore->artifacts : QList<KnowledgeArtifact>();
        std::int64_t total = 0;
        QList<std::pair<QString, std::int64_t>> byType;
        for (const KnowledgeArtifact& artifact : artifacts) {
            total += artifact.finalDeductionPower;
            const QString label = knowledgeArtifactTypeLabel(artifact.type);
            auto entry = std::find_if(byType.begin(), byType.end(), [&label](const auto& e) { return e.first == label; });
            if (entry == byType.end())
                byType.append({label, artifact.finalDeductionPower});
            else
                entry->second += artifact.finalDeductionPower;
        }
        const ColourOf green = [](const StudioTaskViewPalette& p) { return p.output; };
        QVBoxLayout* points = previewSection(column, fresh, QStringLiteral("积分消耗统计"),
                                             new PreviewChip(QStringLiteral("%1 积分").arg(total), palette.output, fresh));
        if (artifacts.isEmpty()) {
            points->addWidget(previewNotice(QStringLiteral("暂无任务产出"), fresh));
        } else {
            const auto box = [fresh](const QString& title) {
                auto* b = new PreviewBox(fresh);
                auto* c = new QVBoxLayout(b);
                c->setContentsMargins(kPreviewGap, kPreviewGap, kPreviewGap, kPreviewGap);
                c->setSpacing(spaceStep::kSm);
                if (!title.isEmpty())
                    c->addWidget(previewText(title, typeStep::kCaption, QFont::DemiBold, kPreviewTitle, b));
                return std::pair{b, c};
            };
            auto [totals, totalsColumn] = box(QStringLiteral("总消耗统计"));
            totalsColumn->addLayout(previewRow(totals, QStringLiteral("产出数量"), QStringLiteral("%1 个").arg(artifacts.size())));
            totalsColumn->addLayout(previewRow(totals, QStringLiteral("总积分消耗"), QStringLiteral("%1 积分").arg(total), green));
            totalsColumn->addLayout(previewRow(totals, QStringLiteral("平均消耗"),
                                               oneDecimal(double(total) / double(artifacts.size())) + QStringLiteral(" 积分/内容")));
            points->addWidget(totals);
            auto [types, typesColumn] = box(QStringLiteral("按类型统计"));
            for (const auto& [label, sum] : byType) {
                const QString share = total < 1 ? QStringLiteral("0") : oneDecimal(double(sum) / double(total) * 100.0);
                typesColumn->addLayout(previewRow(types, label, QStringLiteral("%1积分 (%2%)").arg(sum).arg(share)));
            }
            points->addWidget(types);
            auto [details, detailsColumn] = box({});
            auto* detailHead = new QHBoxLayout;
            detailHead->addWidget(previewText(QStringLiteral("产出详情"), typeStep::kCaption, QFont::DemiBold, kPreviewTitle,
                                              details),
                                  1);
            if (params_.onOpenKnowledge)
                detailHead->addWidget(previewLink(
                    QStringLiteral("详情"),
                    [self] {
                        if (self && self->params_.onOpenKnowledge) {
                            const auto open = self->params_.onOpenKnowledge;
                            open();
                        }
                    },
                    details));
            detailsColumn->addLayout(detailHead);
            for (const KnowledgeArtifact& artifact : artifacts) {
                auto* row = new QHBoxLayout;
                row->setSpacing(spaceStep::kSm);
                auto* dot = new PreviewBox(details, fixedColour(knowledgeArtifactTypeColor(artifact.type)), true);
                dot->setFixedSize(8, 8);
                row->addWidget(dot);
                auto* names = new QVBoxLayout;
                names->setSpacing(0);
                names->addWidget(previewText(artifact.name, typeStep::kCaption, QFont::DemiBold, kPreviewTitle, details, 1,
                                             true));
                names->addWidget(previewText(knowledgeArtifactTypeLabel(artifact.type), typeStep::kCaptionSmall,
                                             QFont::Normal, kPreviewGrey, details));
                row->addLayout(names, 1);
                row->addWidget(new PreviewChip(QString::number(artifact.finalDeductionPower), palette.output, details));
                detailsColumn->addLayout(row);
            }
            if (running) {
                detailsColumn->addSpacing(spaceStep::kSm);
                detailsColumn->addWidget(new TaskRunningIndicator(details));
            }
            points->addWidget(details);
        }

        // 5. History.
        struct Entry {
            QString label;
            QDateTime at;
            QColor colour;
            int icon;
        };
        QList<Entry> entries{{QStringLiteral("任务创建"), task.createdAt, palette.secondaryText, material::kAdd}};
        if (assignment) {
            if (assignment->startedAt)
                entries.append({QStringLiteral("任务开始"), *assignment->startedAt, palette.progressDone, material::kPlayArrow});
            if (assignment->completedAt)
                entries.append(
                    {QStringLiteral("任务完成"), *assignment->completedAt, palette.progressDone, material::kCheckCircle});
            if (task.status == GlobalTaskStatus::failed)
                entries.append({QStringLiteral("任务失败"), assignment->lastActivityAt.valueOr(QDateTime()),
                                palette.danger, material::kError});
        }
        QVBoxLayout* history = previewSection(column, fresh, QStringLiteral("任务历史"));
        auto* historyBox = new PreviewBox(fresh);
        auto* historyColumn = new QVBoxLayout(historyBox);
        historyColumn->setContentsMargins(kPreviewGap, spaceStep::kSm, kPreviewGap, spaceStep::kSm);
        const QDateTime now = Clock::instance().now();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            auto* row = new QWidget(historyBox);
            row->setObjectName(QStringLiteral("historyEntry"));
            row->setProperty("label", e.label);
            auto* r = new QHBoxLayout(row);
            r->setContentsMargins(0, spaceStep::kSm, 0, spaceStep::kSm);
            r->setSpacing(spaceStep::kSm);
            r->addWidget(new PreviewTile(e.icon, e.colour, row, 24));
            auto* texts = new QVBoxLayout;
            texts->setSpacing(0);
            texts->addWidget(previewText(e.label, typeStep::kCaption, QFont::DemiBold, kPreviewTitle, row));
            // A failure the server gave no time for shows without one.
            if (e.at.isValid())
                texts->addWidget(previewText(formatRelativeTime(e.at, now), typeStep::kCaptionSmall, QFont::Normal,
                                             kPreviewGrey, row));
            r->addLayout(texts, 1);
            if (e.at.isValid()) {
                auto* chip = new PreviewChip(formatHistoryTime(e.at, now), e.colour, row);
                chip->setObjectName(QStringLiteral("historyTime"));
                r->addWidget(chip);
            }
            historyColumn->addWidget(row);
            if (i + 1 < entries.size()) {
                auto* rule = new PreviewBox(historyBox, [](const StudioTaskViewPalette& p) { return p.rule; }, true);
                rule->setFixedHeight(1);
                historyColumn->addWidget(rule);
            }
        }
        history->addWidget(historyBox);
        column->addStretch();
    }
    QWidget* old = scroll_->takeWidget();
    if (old) {
        old->hide();
        old->deleteLater();
    }
    content_ = fresh;
    scroll_->setWidget(fresh);
    scroll_->setWidgetResizable(true);
    fresh->setAutoFillBackground(false);
    if (bar)
        bar->setValue(offset);
    placeCard();
}

QStringList TaskPreviewPanel::shownTexts() const
{
    QStringList texts;
    for (GeneralText* text : card_->findChildren<GeneralText*>())
        if (text->isVisibleTo(card_) || !card_->isVisible())
            texts << text->text();
    return texts;
}

} // namespace mofan
