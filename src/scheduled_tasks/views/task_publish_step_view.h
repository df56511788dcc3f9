#pragma once
// The publish step of a run: imports the created article as a new article of
// the workspace with its images, then shows the publish page's work area,
// which publishes it to the task's accounts without the user; its answer
// completes the task with the result record. An empty article, a failed
// import or one that times out stays on the screen; the runner's time-out
// ends such a run.
#include "scheduled_tasks/models/scheduled_task.h"
#include "scheduled_tasks/views/task_execution_parts.h"

#include "records/broadcast.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace mofan {

class TaskRunnerController;

class TaskPublishStepView : public QWidget {
    Q_OBJECT
public:
    static inline const QString kPublishedAll = QStringLiteral("发布任务已完成");
    static inline const QString kPublishedPartly = QStringLiteral("发布任务部分未完成，请查看结果");
    static inline const QString kPublishError = QStringLiteral("发布过程中出现错误，请查看发布状态");

    // `publishing` is the run's, held by the execution area.
    TaskPublishStepView(std::shared_ptr<TaskRunnerController> controller, ScheduledTask task,
                        std::optional<QString> content, std::optional<QString> title,
                        std::optional<QStringList> images, std::weak_ptr<TaskRunPublishing> publishing,
                        QWidget* parent = nullptr);
    ~TaskPublishStepView() override;

    bool isProcessing() const { return isProcessing_; }
    bool articleCreated() const { return articleCreated_; }
    bool published() const { return published_; }
    const QString& statusText() const { return statusText_; }
    const QStringList& publishStatuses() const { return publishStatuses_; }
    const QStringList& errors() const { return errors_; }
    // The work area and the publishing view once made (null before).
    QWidget* workArea() const { return workArea_; }
    QWidget* publishingView() const { return publishingView_; }

    // The publish page's answer; `published` false: no account took it.
    void completeTaskAfterPublish(bool success, const QStringList& statuses, bool published = true);

private:
    void startImport();
    void importFinished(const TaskArticleImport& outcome);
    void fail(const QString& error);
    void render();
    void renderProgress();
    void renderPublishing();
    void showPublishingOrArea();

    std::shared_ptr<TaskRunnerController> controller_;
    ScheduledTask task_;
    std::optional<QString> content_;
    std::optional<QString> title_;
    std::optional<QStringList> images_;
    std::weak_ptr<TaskRunPublishing> publishing_;
    std::shared_ptr<TaskPublishArea> area_;
    Subscription listeningPublish_;
    Subscription listeningRunner_;

    bool isProcessing_ = true;
    bool articleCreated_ = false;
    bool published_ = false;
    QString createdName_;
    QString statusText_ = QStringLiteral("正在创建爆文...");
    QStringList publishStatuses_;
    QStringList errors_;

    QVBoxLayout* layout_ = nullptr;
    QWidget* progressPane_ = nullptr;
    QWidget* areaColumn_ = nullptr;
    QWidget* areaHeader_ = nullptr;
    QWidget* workArea_ = nullptr;
    QWidget* publishingView_ = nullptr;
};

} // namespace mofan
