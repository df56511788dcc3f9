#pragma once
// The third level of the creation taxonomy: a track inside a sub-domain, with
// an example text that shows what kind of article the track stands for.
#include "records/json_fwd.h"
#include "records/record.h"

#include <QDateTime>
#include <QString>

namespace mofan {

struct CreationTrack {
    QString id;
    QString subDomainId;
    QString name;
    QString description;
    QString example;
    QDateTime createdAt;
    QDateTime updatedAt;
};
MOFAN_RECORD(CreationTrack, id, subDomainId, name, description, example, createdAt, updatedAt)

// Texts must be texts (absent or null gives ""); a missing date is the time of
// reading. Throws JsonReadError naming the key.
CreationTrack creationTrackFromJson(const Json& json);
// Keys in the order of the fields, dates as ISO-8601 texts.
Json creationTrackToJson(const CreationTrack& track);

} // namespace mofan
