#pragma once
// One entry of a creation's list of all resources: a title, a second line
// under it and the address it opens.
#include "instant_creation/engine/models/search_context.h"

#include "records/record.h"

#include <QList>
#include <QString>

namespace mofan {

struct CreationResource {
    QString title;
    QString subtitle;
    QString url;
};
MOFAN_RECORD(CreationResource, title, subtitle, url)

// The creation's sources as resources, in their order: the page's name as
// the title and its address under it.
QList<CreationResource> creationResourcesOf(const QList<SearchContext>& sources);

} // namespace mofan
