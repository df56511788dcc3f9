/*
 * Converts a domain to and from JSON, handing its sub-domains to their own reader and writer,
 * which do the same for the tracks below them.
 */
#include "creation_options/models/creation_domain.h"

#include "creation_options/models/taxonomy_json.h"

namespace mofan {

CreationDomain creationDomainFromJson(const Json& json)
{
    taxonomy::requireObjectValue(json, "domain");
    CreationDomain domain;
    domain.id = readTextForm(json, "id");
    domain.name = optionalText(json, "name").valueOr(QString());
    domain.description = optionalText(json, "description").valueOr(QString());
    // Because a missing date is filled with the current time, reading the same JSON twice can give
    // domains with different dates.
    domain.createdAt = taxonomy::readDate(json, "created_at");
    domain.updatedAt = taxonomy::readDate(json, "updated_at");
    domain.subDomains = taxonomy::readChildren<CreationSubDomain>(json, "sub_domains", creationSubDomainFromJson);
    return domain;
}

Json creationDomainToJson(const CreationDomain& domain)
{
    return Json{
        {"id", jsonText(domain.id)},
        {"name", jsonText(domain.name)},
        {"description", jsonText(domain.description)},
        {"created_at", jsonDateTime(domain.createdAt)},
        {"updated_at", jsonDateTime(domain.updatedAt)},
        {"sub_domains", taxonomy::writeChildren(domain.subDomains, creationSubDomainToJson)},
    };
}

} // namespace mofan
