#pragma once
// One planned creation task of the signed-in user as the server keeps it. The
// server owns every task; the app holds copies. The record has no value
// equality: the same task is found by its id, and holders that keep tasks in
// their states hold them as Ref<ScheduledTask> (compared by identity, printed
// with the generic text).
#include "scheduled_tasks/models/task_status.h"

#include "records/json.h"
#include "records/maybe.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mofan {

struct ScheduledTask {
    QString id;
    QString title; // becomes the creation topic
    QDateTime scheduledTime; // local time
    TaskStatus status = TaskStatus::scheduled;
    double progress = 0.0;
    Nullable<QString> virtualHumanId;
    Nullable<QDateTime> lastExecutionTime; // local time
    Nullable<Json> executionResult;        // an object
    QStringList executionLogs;
    bool shouldPublish = false;
    QStringList targetPlatformIds; // platform keys of the publish accounts
    QStringList targetAccountIds;  // ids of the bound accounts
    Nullable<QString> templateId;
    Nullable<QString> domainId;
    Nullable<QString> subDomainId;
    Nullable<QString> trackId;
    Json creationConfigs = Json::object();    // chosen option values by option key
    Json creationCategories = Json::object(); // chosen categories by option key
    bool webSearchEnabled = false;
    bool imageGenerationEnabled = false;
    Nullable<Json> imageGenerationSettings; // an object
    Nullable<QString> memoryPrompt;

    // Reads a server map. Missing or null members take their defaults, except
    // "scheduledTime", which must be an ISO-8601 text; times with an offset
    // become the same instant in local time. "creationConfigs",
    // "creationCategories" and "imageGenerationSettings" may come as JSON
    // text holding the object. A member of the wrong kind, or a time that does
    // not parse, throws (JsonReadError or JsonParseError) and fails the whole
    // read.
    static ScheduledTask fromJson(const Json& json);

    // The same task with another status.
    ScheduledTask withStatus(TaskStatus next) const;

    // The log form, only for log lines: the status in its printed form
    // ("TaskStatus.completed"), times as local ISO text without a suffix.
    // Never sent to the server.
    Json toJson() const;
};

// The server form of a planned time: the instant at UTC+8, written as
// "yyyy-MM-ddTHH:mm:ss.zzz+08:00". At UTC+8 it is the local wall clock, and
// a time read back from the server and saved unchanged keeps its instant in
// any zone.
QString plannedTimeText(const QDateTime& time);

// The body of the create call: no "id", "status" or "memoryPrompt";
// "virtualHumanId" always (null when none), the template and taxonomy ids
// and the image settings only when set.
Json createTaskBody(const ScheduledTask& task);

// The body of the update call: "id", the create body's keys, then
// "memoryPrompt" when set.
Json updateTaskBody(const ScheduledTask& task);

// The key of a month's task list: "yyyy-MM" of the time in local time.
QString monthKeyOf(const QDateTime& time);

} // namespace mofan
