#pragma once
// The second level of the creation taxonomy: a sub-domain of a domain, with
// its tracks in server order.
#include "creation_options/models/creation_track.h"

#include <QList>

namespace mofan {

struct CreationSubDomain {
    QString id;
    QString domainId;
    QString name;
    QString description;
    QDateTime createdAt;
    QDateTime updatedAt;
    QList<CreationTrack> tracks;
};
MOFAN_RECORD(CreationSubDomain, id, domainId, name, description, createdAt, updatedAt, tracks)

// "id" and "domain_id" take the text form of any value; "name" and
// "description" must be texts; a missing date is the time of reading; a
// missing or null "tracks" gives none. Throws JsonReadError naming the key.
CreationSubDomain creationSubDomainFromJson(const Json& json);
Json creationSubDomainToJson(const CreationSubDomain& subDomain);

} // namespace mofan
