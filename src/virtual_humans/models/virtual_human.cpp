/*
 * Reads virtual humans from server JSON and writes them back. The scalar members go through two
 * strict helpers, while the profile, the memory and the domains are handed to the converters of
 * their own types. Errors travel as exceptions from whichever level finds them, so the caller gets
 * either a whole record or none.
 */
#include "virtual_humans/models/virtual_human.h"

#include "records/json_read.h"

#include <string>

namespace mofan {

namespace {

// Absent and null both end as the empty string through valueOr; the record does not keep the
// difference.
QString text(const Json& json, std::string_view key)
{
    return optionalText(json, key).valueOr(QString());
}

std::int64_t integer(const Json& json, std::string_view key)
{
    return optionalInt(json, key).valueOr(0);
}

// The member, decoded first when it comes as a JSON text; null when absent.
Json decodedMember(const Json& json, std::string_view key)
{
    const Json* value = findMember(json, key);
    if (!value)
        return Json();
    if (!value->is_string())
        return *value;
    // A string member is taken as JSON in its own right: the text "{\"a\":1}" becomes an object
    // with one member. Just one level is decoded.
    std::optional<Json> decoded = parseJson(value->get_ref<const std::string&>());
    if (!decoded)
        throw JsonReadError(std::string(key), "is a text that is not JSON");
    return std::move(*decoded);
}

} // namespace

VirtualHuman emptyVirtualHuman()
{
    return VirtualHuman{};
}

VirtualHuman virtualHumanFromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("virtual_human", "is not an object");
    VirtualHuman human;
    human.id = text(json, "id");
    human.ownerId = text(json, "owner_id");
    human.width = integer(json, "width");
    human.height = integer(json, "height");
    human.name = text(json, "name");
    human.title = text(json, "title");
    human.hintText = text(json, "hint_text");
    human.animation = text(json, "animation");
    human.dialogue = text(json, "dialogue");
    human.personality = text(json, "personality");
    human.sex = text(json, "sex");
    human.age = integer(json, "age");
    // An absent property arrives as null, which the profile reader turns into the empty profile,
    // so no check is needed here.
    human.property = virtualHumanProfileFromJson(decodedMember(json, "property"));
    // Memory is nullable, unlike the profile: an absent or null member skips the reader and leaves
    // it unset, which virtualHumanToJson writes as null again.
    if (const Json* memory = findMember(json, "memory"); memory && !memory->is_null())
        human.memory = memoryDatasetFromJson(decodedMember(json, "memory"));
    if (const Json* domains = optionalList(json, "domains")) {
        // The element's type is checked before the domain reader sees it, so the error names
        // "domains".
        for (const Json& domain : *domains) {
            if (!domain.is_object())
                throw JsonReadError("domains", "holds an element that is not an object");
            human.domains.append(creationDomainFromJson(domain));
        }
    }
    return human;
}

Json virtualHumanToJson(const VirtualHuman& human)
{
    // The reader takes this list from "domains", but it is written as "creation_domains"; output
    // of this function fed back to virtualHumanFromJson would yield no domains.
    Json domains = Json::array();
    for (const CreationDomain& domain : human.domains)
        domains.push_back(creationDomainToJson(domain));
    return Json{
        {"id", jsonText(human.id)},
        {"name", jsonText(human.name)},
        {"title", jsonText(human.title)},
        {"hint_text", jsonText(human.hintText)},
        {"animation", jsonText(human.animation)},
        {"dialogue", jsonText(human.dialogue)},
        {"personality", jsonText(human.personality)},
        {"property", virtualHumanProfileToJson(human.property)},
        {"memory", human.memory ? memoryDatasetToJson(*human.memory) : Json()},
        {"creation_domains", std::move(domains)},
    };
}

// Linear search that returns a copy of the first match. A miss is no error, so a caller tells it
// by the empty id of the result.
VirtualHuman virtualHumanById(const QList<VirtualHuman>& humans, const QString& id)
{
    for (const VirtualHuman& human : humans)
        if (human.id == id)
            return human;
    return emptyVirtualHuman();
}

} // namespace mofan
