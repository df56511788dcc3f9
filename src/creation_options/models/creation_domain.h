#pragma once
// The first level of the creation taxonomy, as the virtual humans carry it:
// a domain with its sub-domains in server order.
#include "creation_options/models/creation_sub_domain.h"

namespace mofan {

struct CreationDomain {
    QString id;
    QString name;
    QString description;
    QDateTime createdAt;
    QDateTime updatedAt;
    QList<CreationSubDomain> subDomains;
};
MOFAN_RECORD(CreationDomain, id, name, description, createdAt, updatedAt, subDomains)

// "id" takes the text form of any value; "name" and "description" must be
// texts; a missing date is the time of reading; a missing or null
// "sub_domains" gives none. Throws JsonReadError naming the key.
CreationDomain creationDomainFromJson(const Json& json);
Json creationDomainToJson(const CreationDomain& domain);

} // namespace mofan
