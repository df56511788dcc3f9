/*
 * Imports a run's generated article, then lets the publish page's work area publish it and reports
 * the outcome to the runner. The constructor draws a waiting pane and starts the import at once.
 * The import's answer either adds an error to that pane or sets articleCreated_, after which
 * render() draws a header above the work area instead. The work area answers through
 * completeTaskAfterPublish, which redraws first and then hands a result record to the controller
 * if the same task is still running. Panes are rebuilt from the member fields, while the work area
 * and the publishing view are made once and kept.
 */
#include "scheduled_tasks/views/task_publish_step_view.h"

#include "core/state/run_detached.h"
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
#include "scheduled_tasks/views/task_execution_views.h"

#include <QFont>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kPublishStepGap = spaceStep::kMd;
constexpr int kPublishStepPadding = spaceStep::kLg;
constexpr int kPublishStepRadius = spaceStep::kSm;
constexpr int kPublishStepBigIcon = spaceStep::k5xl;
constexpr int kPublishStepSpinner = spaceStep::k3xl;
constexpr int kPublishStepBarHeight = spaceStep::kXsSm;
constexpr int kPublishStepBarWidth = 320; // a short bar under the centred texts
constexpr int kPublishStepSmallIcon = spaceStep::kLgXl;

// A framed block: a rounded border around its lines.
class PublishStepFrame : public QWidget {
public:
    explicit PublishStepFrame(QWidget* parent) : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(kPublishStepPadding, kPublishStepGap, kPublishStepPadding, kPublishStepGap);
        column->setSpacing(spaceStep::kXs);
    }
    // The cast holds because the constructor installs a QVBoxLayout; giving the frame another kind
    // of layout would break it.
    QVBoxLayout* column() const { return static_cast<QVBoxLayout*>(layout()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(themeColorsOf(this).divider, 1));
        painter.setBrush(Qt::NoBrush);
        // A one pixel pen is centred on its path, so the rectangle is drawn in by half a pixel to
        // keep the whole line inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPublishStepRadius,
                                kPublishStepRadius);
    }
};

// A thin bar filled to a fraction, in the accent or the error colour.
class PublishStepBar : public QWidget {
public:
    PublishStepBar(double fraction, bool error, QWidget* parent) : QWidget(parent), fraction_(fraction), error_(error)
    {
        setFixedSize(kPublishStepBarWidth, kPublishStepBarHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppThemeColors& colors = themeColorsOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const double radius = height() / 2.0;
        painter.setBrush(colors.progressBarBGColor);
        painter.drawRoundedRect(rect(), radius, radius);
        // The fraction is clamped first, so progress outside 0 to 100 can't draw past the ends:
        // 0.45 of the 320 pixel bar fills 144, and 1.3 fills 320. A fill of zero is skipped,
        // leaving just the background.
        const int fill = static_cast<int>(width() * std::clamp(fraction_, 0.0, 1.0));
        if (fill > 0) {
            painter.setBrush(error_ ? colors.red : colors.primary);
            painter.drawRoundedRect(QRect(0, 0, fill, height()), radius, radius);
        }
    }

private:
    double fraction_;
    bool error_;
};

// The colour comes as a pointer to a theme member, not as a fixed QColor, and is handed on to
// taskThemedText for each line. An empty heading adds no row, so the block then holds just its
// lines.
PublishStepFrame* linesBlock(const QString& heading, const QStringList& lines, QColor AppThemeColors::*lineColor,
                             QWidget* parent)
{
    auto* frame = new PublishStepFrame(parent);
    if (!heading.isEmpty())
        frame->column()->addWidget(
            taskThemedText(heading, typeStep::kBody, true, &AppThemeColors::text, frame, Qt::AlignLeft));
    for (const QString& line : lines)
        frame->column()->addWidget(taskThemedText(line, typeStep::kBodySmall, false, lineColor, frame, Qt::AlignLeft));
    return frame;
}

// Keeps the controller for the whole report.
QCoro::Task<> finishPublishedTask(std::shared_ptr<TaskRunnerController> controller, Json result)
{
    co_await controller->finishTaskWithResult(std::move(result));
}

QCoro::Task<> importIntoStep(QPointer<TaskPublishStepView> view, QCoro::Task<TaskArticleImport> import,
                             std::function<void(const TaskArticleImport&)> finished)
{
    // The view can be deleted while the import is awaited, so the guarded pointer is tested after
    // the await and not before. The import task and the callback are by-value parameters, which
    // the coroutine keeps for its whole length.
    const TaskArticleImport outcome = co_await std::move(import);
    if (view)
        finished(outcome);
}

// Takes a part out of the view at once; it is deleted from the event loop.
void dropNow(QWidget* part)
{
    // The first render has no earlier part to drop, so null is accepted.
    if (!part)
        return;
    // Hiding and leaving the layout take effect now, so the replacement never shares the space
    // with the old part. Deletion waits because a redraw can start inside a callback that is still
    // running.
    part->hide();
    if (QWidget* owner = part->parentWidget(); owner && owner->layout())
        owner->layout()->removeWidget(part);
    part->deleteLater();
}

} // namespace

TaskPublishStepView::TaskPublishStepView(std::shared_ptr<TaskRunnerController> controller, ScheduledTask task,
                                         std::optional<QString> content, std::optional<QString> title,
                                         std::optional<QStringList> images,
                                         std::weak_ptr<TaskRunPublishing> publishing, QWidget* parent)
    : QWidget(parent), controller_(std::move(controller)), task_(std::move(task)), content_(std::move(content)),
      title_(std::move(title)), images_(std::move(images)), publishing_(std::move(publishing))
{
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(kPublishStepGap);
    if (controller_)
        listeningRunner_ = controller_->listen([this] {
            // Runner changes matter here just for the progress bar, and the bar follows the runner
            // only while the import is under way. After a failure or a created article a redraw
            // would show nothing new.
            if (!articleCreated_ && isProcessing_)
                renderProgress();
        });
    render();
    startImport();
}

TaskPublishStepView::~TaskPublishStepView() = default;

// Starts the import without waiting for it. Both early exits go through fail(), so the reason
// appears on the waiting pane and no import is begun.
void TaskPublishStepView::startImport()
{
    if (!content_ || content_->isEmpty()) {
        fail(QStringLiteral("生成的内容为空，无法创建爆文"));
        return;
    }
    // The view holds this object weakly, because the execution area owns it; it can be gone by
    // now, and then there is nothing to import with.
    auto publishing = publishing_.lock();
    if (!publishing) {
        fail(QStringLiteral("创建爆文时发生错误: 没有可用的发布功能"));
        return;
    }
    statusText_ = QStringLiteral("正在将内容导入到爆文编辑器中...");
    render();
    // An article without a title of its own takes the task's title as its name.
    const QString name = title_.value_or(task_.title);
    // The progress and finish callbacks can arrive after the view is deleted, so they hold a
    // guarded pointer instead of this.
    QPointer<TaskPublishStepView> self(this);
    auto progress = [self](QString text) {
        if (self) {
            self->statusText_ = std::move(text);
            self->render();
        }
    };
    auto finished = [self](const TaskArticleImport& outcome) {
        if (self)
            self->importFinished(outcome);
    };
    QCoro::Task<TaskArticleImport> import =
        publishing->importArticle(*content_, name, images_.value_or(QStringList()), std::move(progress));
    runDetached(importIntoStep(self, std::move(import), std::move(finished)));
}

void TaskPublishStepView::importFinished(const TaskArticleImport& outcome)
{
    if (!outcome.success) {
        fail(outcome.message);
        return;
    }
    // The publishing object is locked again because it may have gone away during the import. In
    // that case area_ stays null and the header is shown without a work area, though the article
    // itself counts as created.
    auto publishing = publishing_.lock();
    area_ = publishing ? publishing->publishArea() : nullptr;
    isProcessing_ = false;
    articleCreated_ = true;
    createdName_ = outcome.articleName;
    statusText_ = outcome.message;
    render();
}

// Ends the waiting state with an error: the spinner goes, the bar turns full and red, and the
// message joins the list. The controller isn't told, so the run itself goes on.
void TaskPublishStepView::fail(const QString& error)
{
    isProcessing_ = false;
    errors_ << error;
    render();
}

void TaskPublishStepView::completeTaskAfterPublish(bool success, const QStringList& statuses, bool published)
{
    // This flag records that an answer has come, whatever it was. The published argument is
    // separate: it picks the status line and goes into the result record. With success false and
    // published true the line is kPublishedPartly; with both false it says that no account
    // succeeded.
    published_ = true;
    publishStatuses_ = statuses;
    statusText_ = success ? kPublishedAll : published ? kPublishedPartly : QStringLiteral("没有账号发布成功，文档未发布");
    if (!success)
        errors_ << kPublishError;
    // The answer is drawn before the checks below, so the user sees it even when the run has ended
    // and nothing is reported.
    render();
    if (!controller_ || !controller_->isExecuting())
        return;
    const std::optional<ScheduledTask> current = controller_->runnerState().currentTask;
    // A late answer for a run that has ended leaves the next task alone.
    if (!current || current->id != task_.id)
        return;
    Json platforms = Json::array();
    for (const QString& status : publishStatuses_)
        platforms.push_back(status.toStdString());
    Json result = Json::object();
    // A missing content or title is written as JSON null, not as an empty string. The task's
    // title, which named the article in that case, isn't put in its place.
    result["content"] = content_ ? Json(content_->toStdString()) : Json(nullptr);
    result["title"] = title_ ? Json(title_->toStdString()) : Json(nullptr);
    result["published"] = published;
    result["platforms"] = std::move(platforms);
    result["success"] = success;
    Json report = Json::object();
    report["task_id"] = current->id.toStdString();
    report["result"] = std::move(result);
    // The report is sent detached; the coroutine holds its own share of the controller, so
    // deleting this view doesn't cut it short.
    runDetached(finishPublishedTask(controller_, std::move(report)));
}

void TaskPublishStepView::render()
{
    // articleCreated_ is never set back, so the waiting pane doesn't return once the article
    // exists; later errors appear in the header instead.
    if (articleCreated_)
        renderPublishing();
    else
        renderProgress();
}

void TaskPublishStepView::renderProgress()
{
    const AppThemeColors& colors = themeColorsOf(this);
    // The pane is rebuilt whole on each call, so its rows always match the current fields and no
    // row needs updating by itself.
    dropNow(progressPane_);
    progressPane_ = new QWidget(this);
    auto* column = new QVBoxLayout(progressPane_);
    column->setContentsMargins(kPublishStepPadding, kPublishStepPadding, kPublishStepPadding, kPublishStepPadding);
    column->setSpacing(kPublishStepGap);
    column->addStretch(1);
    if (isProcessing_)
        column->addWidget(new LoadingSpinner(kPublishStepSpinner, colors.primary, 3, progressPane_), 0,
                          Qt::AlignHCenter);
    if (!errors_.isEmpty())
        column->addWidget(materialIcon(material::kError, kPublishStepBigIcon, colors.red, progressPane_), 0,
                          Qt::AlignHCenter);
    column->addWidget(taskThemedText(statusText_, typeStep::kSubtitle, true, &AppThemeColors::text, progressPane_));
    column->addWidget(taskThemedText(isProcessing_ ? QStringLiteral("文章内容已生成，正在将内容导入到爆文编辑器中")
                                                    : QStringLiteral("处理完成"),
                                      typeStep::kBody, false, &AppThemeColors::hint, progressPane_));
    if (title_)
        column->addWidget(linesBlock({}, {QStringLiteral("标题: ") + *title_}, &AppThemeColors::text, progressPane_));
    if (!publishStatuses_.isEmpty())
        column->addWidget(linesBlock(QStringLiteral("发布状态:"), publishStatuses_, &AppThemeColors::text, progressPane_));
    if (!errors_.isEmpty())
        column->addWidget(linesBlock({}, errors_, &AppThemeColors::red, progressPane_));
    // The runner counts progress from 0 to 100, so 45 gives 0.45; without a controller it is 0.
    // Once processing has stopped the bar is full, and the error flag decides its colour.
    const double fraction =
        isProcessing_ ? (controller_ ? controller_->runnerState().progress : 0) / 100.0 : 1.0;
    column->addWidget(new PublishStepBar(fraction, !errors_.isEmpty(), progressPane_), 0, Qt::AlignHCenter);
    column->addWidget(taskThemedText(errors_.isEmpty() ? QStringLiteral("请稍候，处理过程需要几秒钟...")
                                                        : QStringLiteral("处理过程中遇到错误，请检查上方提示"),
                                      typeStep::kBodySmall, false, errors_.isEmpty() ? &AppThemeColors::hint : &AppThemeColors::red,
                                      progressPane_));
    column->addStretch(1);
    layout_->addWidget(progressPane_, 1);
}

void TaskPublishStepView::renderPublishing()
{
    const AppThemeColors& colors = themeColorsOf(this);
    dropNow(progressPane_);
    progressPane_ = nullptr;
    // The column, the work area and the publishing listener are made on the first call only.
    // Making the work area again would start over with a publish that may already be running, so
    // later calls replace just the header.
    if (!areaColumn_) {
        areaColumn_ = new QWidget(this);
        auto* column = new QVBoxLayout(areaColumn_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kPublishStepGap);
        layout_->addWidget(areaColumn_, 1);
        if (area_) {
            // The area is shared and can outlive this view, so its callbacks check a guarded
            // pointer.
            QPointer<TaskPublishStepView> self(this);
            workArea_ = area_->makeWorkArea(task_.targetAccountIds,
                                            [self](bool success, const QStringList& statuses, bool published) {
                                                if (self)
                                                    self->completeTaskAfterPublish(success, statuses, published);
                                            },
                                            areaColumn_);
            listeningPublish_ = area_->listenPublishing([self] {
                if (self)
                    self->showPublishingOrArea();
            });
        }
    }
    auto* column = static_cast<QVBoxLayout*>(areaColumn_->layout());
    dropNow(areaHeader_);
    areaHeader_ = new QWidget(areaColumn_);
    auto* header = new QVBoxLayout(areaHeader_);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(kPublishStepGap);
    auto* box = new PublishStepFrame(areaHeader_);
    auto* row = new QHBoxLayout();
    row->setSpacing(spaceStep::kSm);
    row->addWidget(materialIcon(material::kCheckCircle, kPublishStepSmallIcon, colors.green, box));
    row->addWidget(taskThemedText(QStringLiteral("爆文创建成功: ") + createdName_, typeStep::kBody, true,
                                   &AppThemeColors::text, box, Qt::AlignLeft),
                   1);
    if (published_) {
        auto* chip = new TaskTintBox(TaskTintBox::Tint::success, box);
        auto* chipRow = new QHBoxLayout(chip);
        chipRow->setContentsMargins(spaceStep::kSm, spaceStep::k2xs, spaceStep::kSm, spaceStep::k2xs);
        chipRow->setSpacing(spaceStep::kXs);
        chipRow->addWidget(materialIcon(material::kDoneAll, typeStep::kBody, colors.green, chip));
        chipRow->addWidget(taskThemedText(QStringLiteral("已发布"), typeStep::kCaption, true, &AppThemeColors::green, chip));
        row->addWidget(chip);
    }
    box->column()->addLayout(row);
    if (published_)
        box->column()->addWidget(taskThemedText(statusText_, typeStep::kBodySmall, false, &AppThemeColors::text, box,
                                                 Qt::AlignLeft));
    header->addWidget(box);
    if (!publishStatuses_.isEmpty())
        header->addWidget(linesBlock(QStringLiteral("发布状态:"), publishStatuses_, &AppThemeColors::text, areaHeader_));
    if (!errors_.isEmpty())
        header->addWidget(linesBlock({}, errors_, &AppThemeColors::red, areaHeader_));
    // The new header goes in at index 0 because the work area is already in the column on later
    // calls; appending would put the header below it.
    column->insertWidget(0, areaHeader_);
    if (workArea_ && column->indexOf(workArea_) < 0)
        column->addWidget(workArea_, 1);
    if (!workArea_)
        column->addStretch(1);
    showPublishingOrArea();
}

// Swaps between the work column and the publishing view, which share the layout with equal
// stretch, so one of them must be hidden for the other to fill the space. The publishing view is
// made when publishing is first seen, then hidden and reused. The work column is hidden rather
// than dropped, so the work area lives on while it publishes.
void TaskPublishStepView::showPublishingOrArea()
{
    const bool publishing = area_ && area_->isPublishing();
    if (publishing && !publishingView_) {
        publishingView_ = area_->makePublishingView(this);
        layout_->addWidget(publishingView_, 1);
    }
    if (publishingView_)
        publishingView_->setVisible(publishing);
    if (areaColumn_)
        areaColumn_->setVisible(!publishing);
}

} // namespace mofan
