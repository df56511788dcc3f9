#include "studio_tasks/state/task_preview_poller.h"

#include "studio_tasks/services/global_task_api.h"
#include "studio_tasks/state/global_task_cubit.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

namespace mofan {

namespace {

void pollerLog(const QString& line)
{
    qDebug().noquote() << QStringLiteral("TaskPreviewPanel: ") + line;
}

// Same id, status and progress (both absent counts as the same).
bool samePollSubject(const Nullable<GlobalTask>& a, const Nullable<GlobalTask>& b)
{
    if (!a || !b)
        return !a && !b;
    return a->id == b->id && a->status == b->status && a->progressPercentage() == b->progressPercentage();
}

bool samePollSubjectAndModel(const Nullable<GlobalTask>& a, const Nullable<GlobalTask>& b)
{
    return samePollSubject(a, b) && (!a || a->isPrimaryModel == b->isPrimaryModel);
}

} // namespace

TaskPreviewPoller::TaskPreviewPoller(std::shared_ptr<GlobalTaskApi> service, std::weak_ptr<GlobalTaskCubit> taskCubit,
                                     Clock& clock)
    : service_(std::move(service)), taskCubit_(std::move(taskCubit)), clock_(clock)
{
}

TaskPreviewPoller::~TaskPreviewPoller() = default;

void TaskPreviewPoller::start(Nullable<GlobalTask> task)
{
    hostTask_ = task;
    takeHostCopy(std::move(task));
    refreshPolling();
}

void TaskPreviewPoller::takeHostCopy(Nullable<GlobalTask> task)
{
    currentTask_ = std::move(task);
    // Polls asked about the copy before were overtaken by the host's word:
    // another task's answer, or an older one of this task, changes nothing.
    subject_ = subjectOrder_.take();
}

void TaskPreviewPoller::setHostTask(Nullable<GlobalTask> task)
{
    const Nullable<GlobalTask> before = std::exchange(hostTask_, std::move(task));
    const Nullable<GlobalTask>& input = hostTask_;
    if (!samePollSubjectAndModel(before, input)) {
        // The host handing back what the poll brought is no news: polling
        // again at once would follow each moved progress with another
        // request, as fast as the server answers.
        if (input && samePollSubjectAndModel(currentTask_, input)) {
            currentTask_ = input;
            return;
        }
        takeHostCopy(input);
        refreshPolling();
        return;
    }
    // A copy of another task, status or progress gives way; other
    // differences of the host's copy are not shown.
    if (input && !(currentTask_ && *currentTask_ == *input) && !samePollSubject(currentTask_, input)) {
        takeHostCopy(input);
        refreshPolling();
    }
}

Nullable<GlobalTask> TaskPreviewPoller::shownTask() const
{
    return currentTask_ ? currentTask_ : hostTask_;
}

void TaskPreviewPoller::refreshPolling()
{
    stopPolling();
    if (currentTask_ && isRunning(currentTask_->status))
        startPolling();
}

void TaskPreviewPoller::startPolling()
{
    if (!currentTask_ || closed_)
        return;
    const QString id = currentTask_->id;
    pollerLog(QStringLiteral("启动任务轮询 - TaskId: ") + id);
    runDetached(pollTask(id));
    const std::weak_ptr<TaskPreviewPoller> weak = weak_from_this();
    pollTimer_ = clock_.periodic(kPollMs, [weak, id] {
        if (const auto self = weak.lock(); self && !self->closed_)
            runDetached(self->pollTask(id));
    });
}

void TaskPreviewPoller::stopPolling()
{
    pollTimer_.cancel();
    pollerLog(QStringLiteral("停止任务轮询"));
}

QCoro::Task<> TaskPreviewPoller::pollTask(QString taskId)
{
    if (closed_)
        co_return;
    // Kept alive by the poll when its owner lets go meanwhile.
    const std::shared_ptr<TaskPreviewPoller> self = weak_from_this().lock();
    const std::shared_ptr<GlobalTaskApi> service = service_;
    const RequestOrder::Ticket subject = subject_;
    const RequestOrder::Ticket poll = pollOrder_.take();
    QString failure;
    Nullable<GlobalTask> fetched;
    try {
        if (!service)
            throw std::runtime_error("no task service");
        if (!taskCubit_.lock())
            throw std::runtime_error("no task list");
        auto call = service->fetchTask(taskId);
        GlobalTask task = co_await std::move(call);
        fetched = std::move(task);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (closed_)
        co_return;
    if (!fetched) {
        pollerLog(QStringLiteral("轮询失败 - Error: ") + failure);
        co_return;
    }
    // Ticks do not wait for earlier polls, so answers may come out of order.
    if (!subjectOrder_.isLatest(subject) || !pollOrder_.land(poll)) {
        pollerLog(QStringLiteral("轮询结果已过时，不采用 - TaskId: ") + taskId);
        co_return;
    }
    const GlobalTask task = *fetched;
    pollerLog(QStringLiteral("轮询成功 - Status: ") + globalTaskStatusLabel(task.status) + QStringLiteral(", Progress: ")
              + QString::number(task.progressPercentage(), 'f', 1) + QStringLiteral("%"));
    currentTask_ = task;
    changed();
    if (const auto cubit = taskCubit_.lock())
        cubit->replaceTask(task, [id = task.id](const GlobalTask& entry) { return entry.id == id; });
    if (closed_)
        co_return;
    if (!isRunning(task.status)) {
        stopPolling();
        changed();
    }
}

void TaskPreviewPoller::close()
{
    closed_ = true;
    pollTimer_.cancel();
}

void TaskPreviewPoller::changed()
{
    if (onChange_ && !closed_) {
        const auto onChange = onChange_;
        onChange();
    }
}

} // namespace mofan
