/*
 * Converts the lowest level of the taxonomy, which has no children, to and from JSON.
 */
#include "creation_options/models/creation_track.h"

#include "creation_options/models/taxonomy_json.h"

namespace mofan {

CreationTrack creationTrackFromJson(const Json& json)
{
    taxonomy::requireObjectValue(json, "track");
    CreationTrack track;
    // Unlike the ids of domains and sub-domains, both ids here must be texts: an id sent as the
    // number 7 is refused with a JsonReadError, where a domain would take it as "7". A missing id
    // becomes an empty text.
    track.id = optionalText(json, "id").valueOr(QString());
    track.subDomainId = optionalText(json, "sub_domain_id").valueOr(QString());
    track.name = optionalText(json, "name").valueOr(QString());
    track.description = optionalText(json, "description").valueOr(QString());
    track.example = optionalText(json, "example").valueOr(QString());
    track.createdAt = taxonomy::readDate(json, "created_at");
    track.updatedAt = taxonomy::readDate(json, "updated_at");
    return track;
}

Json creationTrackToJson(const CreationTrack& track)
{
    return Json{
        {"id", jsonText(track.id)},
        {"sub_domain_id", jsonText(track.subDomainId)},
        {"name", jsonText(track.name)},
        {"description", jsonText(track.description)},
        {"example", jsonText(track.example)},
        {"created_at", jsonDateTime(track.createdAt)},
        {"updated_at", jsonDateTime(track.updatedAt)},
    };
}

} // namespace mofan
