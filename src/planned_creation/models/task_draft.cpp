#include "planned_creation/models/task_draft.h"

#include "records/json_read.h"

#include <QTime>

#include <string>

namespace mofan {

namespace {

constexpr int kNewTaskLeadSeconds = 10 * 60;

QDateTime newTaskTime(const QDate& date, const QDateTime& now)
{
    const QDateTime local = now.toLocalTime();
    const QTime minute(local.time().hour(), local.time().minute());
    if (date == local.date())
        return QDateTime(date, minute).addSecs(kNewTaskLeadSeconds);
    return QDateTime(date, minute);
}

Nullable<VirtualHuman> virtualHumanOfTask(const QList<VirtualHuman>& virtualHumans, const Nullable<QString>& id)
{
    if (virtualHumans.isEmpty())
        return {};
    if (id) {
        for (const VirtualHuman& human : virtualHumans) {
            if (human.id == *id)
                return human;
        }
    }
    return virtualHumans.first();
}

} // namespace

Json creationCategoriesToJson(const CreationCategories& categories)
{
    Json object = Json::object();
    for (const auto& [key, value] : categories)
        object[key.toStdString()] = jsonText(value);
    return object;
}

CreationCategories creationCategoriesFromJson(const Json& object)
{
    CreationCategories categories;
    if (!object.is_object())
        return categories;
    for (const auto& [key, value] : object.items()) {
        if (value.is_string())
            categories.insert(QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
    }
    return categories;
}

TaskDraft newTaskDraft(const QList<PlatformEntity>& accounts, const QDate& date, const ScheduledTask* existing,
                       const QList<VirtualHuman>& virtualHumans, const QString& title, const QDateTime& now)
{
    TaskDraft draft;
    draft.accounts = accounts;
    if (!existing) {
        draft.title = title;
        draft.scheduledTime = newTaskTime(date, now);
        return draft;
    }
    draft.id = existing->id;
    draft.title = existing->title;
    draft.scheduledTime = existing->scheduledTime;
    draft.virtualHuman = virtualHumanOfTask(virtualHumans, existing->virtualHumanId);
    draft.shouldPublish = existing->shouldPublish;
    draft.targetAccountIds = existing->targetAccountIds;
    draft.targetPlatformIds = existing->targetPlatformIds;
    draft.isEditing = !existing->id.isEmpty();
    draft.templateId = existing->templateId;
    draft.domainId = existing->domainId;
    draft.subDomainId = existing->subDomainId;
    draft.trackId = existing->trackId;
    draft.creationConfigs = existing->creationConfigs.is_object() ? existing->creationConfigs : Json::object();
    draft.creationCategories = creationCategoriesFromJson(existing->creationCategories);
    draft.webSearchEnabled = existing->webSearchEnabled;
    draft.imageGenerationEnabled = existing->imageGenerationEnabled;
    draft.imageGenerationSettings = existing->imageGenerationSettings;
    draft.memoryPrompt = existing->memoryPrompt;
    return draft;
}

ScheduledTask taskFromDraft(const TaskDraft& draft)
{
    ScheduledTask task;
    task.id = draft.id;
    task.title = draft.title;
    task.scheduledTime = draft.scheduledTime;
    task.status = TaskStatus::scheduled;
    task.progress = 0.0;
    if (draft.virtualHuman)
        task.virtualHumanId = draft.virtualHuman->id;
    task.shouldPublish = draft.shouldPublish;
    task.targetPlatformIds = draft.targetPlatformIds;
    task.targetAccountIds = draft.targetAccountIds;
    task.templateId = draft.template_ ? Nullable<QString>(draft.template_->id) : draft.templateId;
    task.domainId = draft.domain ? Nullable<QString>(draft.domain->id) : draft.domainId;
    task.subDomainId = draft.subDomain ? Nullable<QString>(draft.subDomain->id) : draft.subDomainId;
    task.trackId = draft.track ? Nullable<QString>(draft.track->id) : draft.trackId;
    task.creationConfigs = draft.creationConfigs;
    task.creationCategories = creationCategoriesToJson(draft.creationCategories);
    task.webSearchEnabled = draft.webSearchEnabled.valueOr(false);
    task.imageGenerationEnabled = draft.imageGenerationEnabled.valueOr(false);
    task.imageGenerationSettings = draft.imageGenerationSettings;
    task.memoryPrompt = draft.memoryPrompt;
    return task;
}

} // namespace mofan
