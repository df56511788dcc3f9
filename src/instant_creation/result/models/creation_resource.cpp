/*
 * Maps each source to one resource, using its address both as the second line and as the link.
 */
#include "instant_creation/result/models/creation_resource.h"

namespace mofan {

QList<CreationResource> creationResourcesOf(const QList<SearchContext>& sources)
{
    QList<CreationResource> resources;
    resources.reserve(sources.size());
    for (const SearchContext& source : sources)
        resources.append({source.name, source.url, source.url});
    return resources;
}

} // namespace mofan
