#pragma once
// What a planned task hands the input page for its unattended run: the
// task's options, switches and image settings in place of the user's
// remembered ones, and its taxonomy and template by id. An absent value
// leaves the page's start value; an empty id chooses nothing at that level.
#include "records/json.h"
#include "records/maybe.h"

#include <QString>

namespace mofan {

// The input page's log lines, in both modes, start with the chosen virtual
// human's id in these brackets, or with the uninitialised prefix before one
// is chosen.
inline const QString kPlannedTaskLogOpening = QStringLiteral("【计划任务创作:");
inline const QString kPlannedTaskUninitialisedPrefix = QStringLiteral("【计划任务创作:未初始化】");
inline QString plannedTaskLogPrefix(const QString& virtualHumanId)
{
    return kPlannedTaskLogOpening + virtualHumanId + QStringLiteral("】");
}

struct PlannedTaskPresets {
    Nullable<Json> options;
    Nullable<bool> webSearch;
    Nullable<bool> imageGeneration;
    Nullable<Json> imageSettings;
    QString templateId;
    QString domainId;
    QString subDomainId;
    QString trackId;
};

} // namespace mofan
