#pragma once
// Which templates a list request asks for: a domain, optionally narrowed to
// a sub-domain and a track, and one page of them.
#include "records/maybe.h"
#include "records/ordered_map.h"

#include <QString>

#include <cstdint>

namespace mofan {

struct TemplateListQuery {
    QString domainId;
    Nullable<QString> subDomainId;
    Nullable<QString> trackId;
    // Counted from 1.
    std::int64_t page = 1;
    std::int64_t pageSize = 0;
};

// The query parameters in this order: "domain_id"; "sub_domain_id" and
// "track_id" only when given (an empty text is given); "page" and
// "page_size" as decimal texts.
OrderedMap<QString, QString> templateListQueryToParameters(const TemplateListQuery& query);

} // namespace mofan
