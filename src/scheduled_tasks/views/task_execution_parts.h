#pragma once
// What the execution area takes from the features above it. This folder lies
// below instant creation, workspace and publishing, so it names the work it
// needs as small interfaces here and those features' registrations put their
// implementations into the run's registry:
// - `TaskCreationViewMaker`: instant creation's view in its automatic mode;
// - `TaskPublishArea`: the publish page's auto-publishing work area with its
//   publishing view, for one run;
// - `TaskRunPublishing`: one run's publishing, opened per execution area and
//   dropped with it: the article's import and that run's publish area;
//   `TaskPublishingSource` opens it.
// Every callback carries the id of the task it was made for, so a late answer
// of a run that has ended cannot complete or fail the next one.
#include "scheduled_tasks/models/scheduled_task.h"

#include "records/broadcast.h"
#include "records/json_fwd.h"

#include <qcoro/qcorotask.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace mofan {

class MainFrame;

struct TaskCreationCallbacks {
    // The creation's result map and its generated images (none when it sent none).
    std::function<void(const QString& taskId, const Json& result, const std::optional<QStringList>& images)>
        created;
    std::function<void(const QString& taskId, const QString& errorText)> failed;
};

class TaskCreationViewMaker {
public:
    virtual ~TaskCreationViewMaker() = default;
    // Instant creation writing the article of `task` without the user: the
    // task's title as topic, its virtual human, options, taxonomy, template,
    // web search and image settings. It calls one of the callbacks once, or
    // neither when its automatic conditions are not met.
    virtual QWidget* makeCreationView(const ScheduledTask& task, TaskCreationCallbacks callbacks,
                                      QWidget* parent) = 0;
};

// The publish page's answer: whether publishing succeeded, its status texts
// and whether any account took the document.
using TaskPublishDone = std::function<void(bool success, const QStringList& statuses, bool published)>;

class TaskPublishArea {
public:
    virtual ~TaskPublishArea() = default;
    // While set, the publishing view is shown instead of the work area.
    virtual bool isPublishing() const = 0;
    [[nodiscard]] virtual Subscription listenPublishing(std::function<void()> changed) = 0;
    // The work area for the imported article: it picks the accounts, publishes
    // without the user and calls `done` once.
    virtual QWidget* makeWorkArea(const QStringList& accountIds, TaskPublishDone done, QWidget* parent) = 0;
    virtual QWidget* makePublishingView(QWidget* parent) = 0;
};

struct TaskArticleImport {
    bool success = false;
    // The text the step shows: the success text or why it stopped.
    QString message;
    // The new article's name, once it arrived.
    QString articleName;
};

class TaskRunPublishing {
public:
    virtual ~TaskRunPublishing() = default;
    // Imports the markdown as a new article named `title` with its images;
    // `progress` hears the texts shown meanwhile.
    virtual QCoro::Task<TaskArticleImport> importArticle(QString markdown, QString title, QStringList images,
                                                         std::function<void(QString)> progress) = 0;
    // The publish area of the imported article (null before a successful
    // import, or when no publish page is plugged in).
    virtual std::shared_ptr<TaskPublishArea> publishArea() = 0;
};

// Opens one run's publishing over the main frame the runner shows in (null
// once it is gone); registered by the publishing feature.
struct TaskPublishingSource {
    std::function<std::shared_ptr<TaskRunPublishing>(MainFrame* frame)> open;
};

struct TaskExecutionParts {
    std::shared_ptr<TaskCreationViewMaker> creation;
    // Opens the publishing of one run; its publish state holder closes when
    // the returned object goes.
    std::function<std::shared_ptr<TaskRunPublishing>()> openPublishing;
};

} // namespace mofan
