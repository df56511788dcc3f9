/*
 * Turns server JSON into ScheduledTask values, and those back into request bodies and a log form.
 * fromJson reads member by member through helpers that either lead to a default or throw, and
 * brings times to local time. The create and update bodies share putTaskMembers, so a key added
 * there reaches both, while toJson keeps its own list and has to be extended separately.
 */
#include "scheduled_tasks/models/scheduled_task.h"

#include "records/iso_date_time.h"
#include "records/json_read.h"
#include "records/value.h"

#include <string>
#include <string_view>

namespace mofan {

namespace {

// The server's own zone: planned times travel as its wall clock.
constexpr int kPlannedTimeOffsetSeconds = 8 * 3600;

QDateTime requirePlannedTime(const Json& json, std::string_view key)
{
    const QString text = requireText(json, key);
    const auto time = parseIsoDateTime(text);
    if (!time)
        throw JsonReadError(std::string(key), "is not an ISO-8601 date-time");
    // Changes the zone, not the instant: 10:00+08:00 becomes 03:00 on a machine at UTC+1.
    return time->toLocalTime();
}

// An object member that may also come as JSON text holding the object; null
// when absent or null.
Nullable<Json> objectOrObjectText(const Json& json, std::string_view key)
{
    const Json* member = findMember(json, key);
    if (!member || member->is_null())
        return {};
    // Text is parsed first, so the object check below covers both forms: the text "[1]" is refused
    // just as a real array is.
    Json value = member->is_string() ? parseJsonText(member->get_ref<const std::string&>()) : *member;
    if (!value.is_object())
        throw JsonReadError(std::string(key), "is not an object");
    return value;
}

// A time already in local time passes unchanged; the conversion matters for a field that was set
// in another zone.
Json localTimeText(const QDateTime& time)
{
    return jsonText(isoDateTimeText(time.toLocalTime()));
}

// Without a value the key is left out altogether, not written as null.
void putWhenSet(Json& body, const char* key, const Nullable<QString>& value)
{
    if (value)
        body[key] = jsonText(*value);
}

// The create body's members, appended to `body` in the protocol's order.
void putTaskMembers(Json& body, const ScheduledTask& task)
{
    body["title"] = jsonText(task.title);
    body["scheduledTime"] = jsonText(plannedTimeText(task.scheduledTime));
    body["virtualHumanId"] = jsonNullableText(task.virtualHumanId);
    body["shouldPublish"] = task.shouldPublish;
    body["targetPlatformIds"] = jsonTextList(task.targetPlatformIds);
    body["targetAccountIds"] = jsonTextList(task.targetAccountIds);
    putWhenSet(body, "templateId", task.templateId);
    putWhenSet(body, "domainId", task.domainId);
    putWhenSet(body, "subDomainId", task.subDomainId);
    putWhenSet(body, "trackId", task.trackId);
    body["creationConfigs"] = task.creationConfigs;
    body["creationCategories"] = task.creationCategories;
    body["webSearchEnabled"] = task.webSearchEnabled;
    body["imageGenerationEnabled"] = task.imageGenerationEnabled;
    if (task.imageGenerationSettings)
        body["imageGenerationSettings"] = *task.imageGenerationSettings;
}

} // namespace

ScheduledTask ScheduledTask::fromJson(const Json& json)
{
    ScheduledTask task;
    task.id = optionalText(json, "id").valueOr(QString());
    task.title = optionalText(json, "title").valueOr(QString());
    task.scheduledTime = requirePlannedTime(json, "scheduledTime");
    // Two fallbacks meet here: a missing status is read as the text "scheduled", and the last
    // argument stands in for a text that names no status.
    task.status = enumFromName(optionalText(json, "status").valueOr(QStringLiteral("scheduled")), TaskStatus::scheduled);
    task.progress = optionalDouble(json, "progress").valueOr(0.0);
    task.virtualHumanId = optionalText(json, "virtualHumanId");
    if (const auto last = optionalDateTime(json, "lastExecutionTime"))
        task.lastExecutionTime = last->toLocalTime();
    if (const Json* result = optionalObject(json, "executionResult"))
        task.executionResult = *result;
    task.executionLogs = optionalTextList(json, "executionLogs").valueOr(QStringList());
    task.shouldPublish = optionalBool(json, "shouldPublish").valueOr(false);
    task.targetPlatformIds = optionalTextList(json, "targetPlatformIds").valueOr(QStringList());
    task.targetAccountIds = optionalTextList(json, "targetAccountIds").valueOr(QStringList());
    task.templateId = optionalText(json, "templateId");
    task.domainId = optionalText(json, "domainId");
    task.subDomainId = optionalText(json, "subDomainId");
    task.trackId = optionalText(json, "trackId");
    // These two fall back to an empty object because the request bodies write them without a
    // check. imageGenerationSettings below stays null instead, since its absence is what keeps its
    // key out of the body.
    task.creationConfigs = objectOrObjectText(json, "creationConfigs").valueOr(Json::object());
    task.creationCategories = objectOrObjectText(json, "creationCategories").valueOr(Json::object());
    task.webSearchEnabled = optionalBool(json, "webSearchEnabled").valueOr(false);
    task.imageGenerationEnabled = optionalBool(json, "imageGenerationEnabled").valueOr(false);
    task.imageGenerationSettings = objectOrObjectText(json, "imageGenerationSettings");
    task.memoryPrompt = optionalText(json, "memoryPrompt");
    return task;
}

// Works on a full copy, so the task it is called on, which other holders may share through a Ref,
// keeps its status.
ScheduledTask ScheduledTask::withStatus(TaskStatus next) const
{
    ScheduledTask copy = *this;
    copy.status = next;
    return copy;
}

// Unset members follow two rules: virtualHumanId, lastExecutionTime and executionResult appear as
// null, while the template and taxonomy ids, the image settings and memoryPrompt lose their key.
Json ScheduledTask::toJson() const
{
    Json out = Json::object();
    out["id"] = jsonText(id);
    out["title"] = jsonText(title);
    out["scheduledTime"] = localTimeText(scheduledTime);
    out["status"] = jsonText(toString(status));
    out["progress"] = jsonReal(progress);
    out["virtualHumanId"] = jsonNullableText(virtualHumanId);
    out["lastExecutionTime"] = lastExecutionTime ? localTimeText(*lastExecutionTime) : Json();
    out["executionLogs"] = jsonTextList(executionLogs);
    out["executionResult"] = executionResult ? *executionResult : Json();
    out["shouldPublish"] = shouldPublish;
    out["targetPlatformIds"] = jsonTextList(targetPlatformIds);
    out["targetAccountIds"] = jsonTextList(targetAccountIds);
    putWhenSet(out, "templateId", templateId);
    putWhenSet(out, "domainId", domainId);
    putWhenSet(out, "subDomainId", subDomainId);
    putWhenSet(out, "trackId", trackId);
    out["creationConfigs"] = creationConfigs;
    out["creationCategories"] = creationCategories;
    out["webSearchEnabled"] = webSearchEnabled;
    out["imageGenerationEnabled"] = imageGenerationEnabled;
    if (imageGenerationSettings)
        out["imageGenerationSettings"] = *imageGenerationSettings;
    putWhenSet(out, "memoryPrompt", memoryPrompt);
    return out;
}

// toOffsetFromUtc keeps the instant and moves the clock reading, so 03:00 at UTC+1 is written as
// 10:00. The pattern prints no offset; the literal suffix adds it and must agree with
// kPlannedTimeOffsetSeconds, or the text would name another instant.
QString plannedTimeText(const QDateTime& time)
{
    return time.toOffsetFromUtc(kPlannedTimeOffsetSeconds).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
           + QStringLiteral("+08:00");
}

Json createTaskBody(const ScheduledTask& task)
{
    Json body = Json::object();
    putTaskMembers(body, task);
    return body;
}

// An unset memoryPrompt is left out here, so the body does not tell the server that the task has
// none.
Json updateTaskBody(const ScheduledTask& task)
{
    Json body = Json::object();
    body["id"] = jsonText(task.id);
    putTaskMembers(body, task);
    putWhenSet(body, "memoryPrompt", task.memoryPrompt);
    return body;
}

QString monthKeyOf(const QDateTime& time)
{
    // The conversion comes before the date is taken because the month can depend on the zone:
    // 23:30 UTC on 31 January is already February at UTC+8. The month is padded to two digits, so
    // 2 gives "02".
    const QDate date = time.toLocalTime().date();
    return QStringLiteral("%1-%2").arg(date.year()).arg(date.month(), 2, 10, QLatin1Char('0'));
}

} // namespace mofan
