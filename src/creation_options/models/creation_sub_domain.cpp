/*
 * Converts the middle level of the taxonomy to and from JSON, passing each track to its own reader
 * and writer.
 */
#include "creation_options/models/creation_sub_domain.h"

#include "creation_options/models/taxonomy_json.h"

namespace mofan {

CreationSubDomain creationSubDomainFromJson(const Json& json)
{
    taxonomy::requireObjectValue(json, "sub_domain");
    CreationSubDomain subDomain;
    subDomain.id = readTextForm(json, "id");
    // domainId is taken from the JSON as it stands and is not compared with the id of the domain
    // that holds this sub-domain.
    subDomain.domainId = readTextForm(json, "domain_id");
    subDomain.name = optionalText(json, "name").valueOr(QString());
    subDomain.description = optionalText(json, "description").valueOr(QString());
    subDomain.createdAt = taxonomy::readDate(json, "created_at");
    subDomain.updatedAt = taxonomy::readDate(json, "updated_at");
    subDomain.tracks = taxonomy::readChildren<CreationTrack>(json, "tracks", creationTrackFromJson);
    return subDomain;
}

// The keys match those read above, and dates filled in while reading are written out as if they
// had been sent.
Json creationSubDomainToJson(const CreationSubDomain& subDomain)
{
    return Json{
        {"id", jsonText(subDomain.id)},
        {"domain_id", jsonText(subDomain.domainId)},
        {"name", jsonText(subDomain.name)},
        {"description", jsonText(subDomain.description)},
        {"created_at", jsonDateTime(subDomain.createdAt)},
        {"updated_at", jsonDateTime(subDomain.updatedAt)},
        {"tracks", taxonomy::writeChildren(subDomain.tracks, creationTrackToJson)},
    };
}

} // namespace mofan
