#pragma once
// The editable form of one planned task: what the task editor is opened with,
// changes copy by copy, and hands back to the opener, which turns it into a
// ScheduledTask for the planned-task store. Besides the task's own choices it
// carries the accounts the editor offers and the taxonomy and template
// objects chosen in the editor, whose ids win over the stored ones.
#include "article_templates/models/article_template.h"
#include "scheduled_tasks/models/scheduled_task.h"
#include "virtual_humans/models/virtual_human.h"

#include "accounts/models/platform_entity.h"
#include "creation_options/models/creation_config_field.h"
#include "creation_options/models/creation_domain.h"
#include "records/json.h"
#include "records/maybe.h"
#include "records/record.h"
#include "records/ref.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace mofan {

struct TaskDraft {
    QString id; // "" for a new task
    QString title;
    QDateTime scheduledTime; // local time
    Nullable<VirtualHuman> virtualHuman;
    bool shouldPublish = false;
    QStringList targetAccountIds;
    QStringList targetPlatformIds; // platform keys of the chosen accounts, each once
    QList<PlatformEntity> accounts; // the accounts the editor offers
    bool isEditing = false;
    Nullable<QString> templateId;
    Nullable<QString> domainId;
    Nullable<QString> subDomainId;
    Nullable<QString> trackId;
    Json creationConfigs = Json::object(); // chosen option values by option key
    CreationCategories creationCategories;  // chosen category by option key
    Nullable<bool> webSearchEnabled;
    Nullable<bool> imageGenerationEnabled;
    Nullable<Json> imageGenerationSettings; // an object
    Nullable<QString> memoryPrompt;         // kept from the task, never edited
    Nullable<CreationDomain> domain;
    Nullable<CreationSubDomain> subDomain;
    Nullable<CreationTrack> track;
    Ref<ArticleTemplate> template_;
};
MOFAN_RECORD(TaskDraft, id, title, scheduledTime, virtualHuman, shouldPublish, targetAccountIds, targetPlatformIds,
             accounts, isEditing, templateId, domainId, subDomainId, trackId, creationConfigs, creationCategories,
             webSearchEnabled, imageGenerationEnabled, imageGenerationSettings, memoryPrompt, domain, subDomain, track,
             template_)

// The draft the editor opens with, at local time `now`.
//
// A new task (no `existing`) runs on `date` at now's hour and minute, seconds
// dropped; on today's date ten minutes later (carrying into the next hour or
// day). A day in the past is taken as it is: the editor's check refuses it.
// It has the given title, publishes nothing and has no virtual human yet (the
// editor picks the remembered one).
//
// From an existing task: its choices, the virtual human of `virtualHumans`
// with the task's id, else the first of the list (none for an empty list),
// and no taxonomy or template objects yet (the editor restores them from the
// ids). A category of the task that is not a text is dropped.
TaskDraft newTaskDraft(const QList<PlatformEntity>& accounts, const QDate& date, const ScheduledTask* existing,
                       const QList<VirtualHuman>& virtualHumans, const QString& title, const QDateTime& now);

// The saved draft as a scheduled task to create or update: status scheduled,
// no progress or execution yet. A chosen template, domain, sub-domain or track
// object gives its id in place of the stored one; unset switches are off.
ScheduledTask taskFromDraft(const TaskDraft& draft);

// The category map in the task's JSON form and back; values that are not
// texts are dropped on the way in.
Json creationCategoriesToJson(const CreationCategories& categories);
CreationCategories creationCategoriesFromJson(const Json& object);

} // namespace mofan
