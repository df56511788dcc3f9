/*
 * Expands a few overridable defaults into complete task records with their nested assignment and
 * knowledge core. A test names only the fields it cares about; makeTask derives the nested ids
 * from the task id, and makeTasks calls it once per index. Nothing is shared between calls, and
 * the timestamps are constant, so equal input gives equal tasks.
 */
#pragma once
// Tasks as the task page's views get them, built in place: a status, a
// progress, outputs, a studio and the advanced model as a test needs them.
#include "studio_tasks/models/task_records.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace mofan::test {

// Designated initializers must follow declaration order, so moving a field can break makeTasks and
// other callers that name several.
struct TaskFixture {
    QString id = QStringLiteral("t1");
    QString title = QStringLiteral("写一篇春日随笔");
    QString description {};
    GlobalTaskStatus status = GlobalTaskStatus::draft;
    TaskPriority priority = TaskPriority::medium;
    std::optional<double> progress {};
    // 0 still gives a knowledge core, with no artifacts; a negative count skips it.
    int artifacts = 0;
    QString studioName {};
    bool advanced = false;
};

inline GlobalTask makeTask(const TaskFixture& f)
{
    GlobalTask task;
    task.id = f.id;
    task.title = f.title;
    task.description = f.description;
    task.status = f.status;
    task.priority = f.priority;
    task.isPrimaryModel = f.advanced;
    task.createdAt = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    task.updatedAt = task.createdAt;
    // Either field is enough for an assignment: a studio name alone gives progress 0.0, and
    // progress alone sets studioId but no studio record.
    if (f.progress || !f.studioName.isEmpty()) {
        TaskAssignment assignment;
        assignment.id = f.id + QStringLiteral("-a");
        assignment.taskId = f.id;
        assignment.studioId = QStringLiteral("s1");
        assignment.progressPercentage = f.progress.value_or(0.0);
        assignment.assignedAt = task.createdAt;
        if (!f.studioName.isEmpty()) {
            AIStudio studio;
            studio.id = QStringLiteral("s1");
            studio.name = f.studioName;
            assignment.studio = studio;
        }
        task.assignments.push_back(assignment);
    }
    if (f.artifacts >= 0) {
        KnowledgeCore core;
        core.id = f.id + QStringLiteral("-k");
        core.taskId = f.id;
        for (int i = 0; i < f.artifacts; ++i) {
            KnowledgeArtifact artifact;
            artifact.id = QStringLiteral("%1-art%2").arg(f.id).arg(i);
            artifact.name = QStringLiteral("产出%1").arg(i);
            artifact.type = KnowledgeArtifactType::articleDraft;
            core.artifacts.append(artifact);
        }
        task.knowledgeCore = core;
    }
    return task;
}

// Ids count from t0, so a count of 2 gives t0 and t1, the latter also TaskFixture's default id.
inline QList<GlobalTask> makeTasks(int count, GlobalTaskStatus status = GlobalTaskStatus::assigned)
{
    QList<GlobalTask> tasks;
    for (int i = 0; i < count; ++i)
        tasks << makeTask({.id = QStringLiteral("t%1").arg(i), .title = QStringLiteral("任务 %1").arg(i),
                           .description = QStringLiteral("第 %1 个任务的说明").arg(i), .status = status});
    return tasks;
}

} // namespace mofan::test
