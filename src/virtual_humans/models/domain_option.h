#pragma once
// One creation domain a picker offers: the id that requests send in
// "domain_ids" and the name its chip shows.
#include "records/json_fwd.h"
#include "records/record.h"

#include <QList>
#include <QString>

namespace mofan {

struct DomainOption {
    QString id;
    QString name;
};
MOFAN_RECORD(DomainOption, id, name)

// The domain list of "/api/v1/ai/get-all-creation-domains": an array of
// objects whose "id" and "name" must be texts; other keys are not read.
// Throws JsonReadError otherwise.
QList<DomainOption> domainOptionsFromJson(const Json& list);

} // namespace mofan
