/*
 * Holds the checks for Json values that the record readers call; metadata given as an object or as
 * a text ends up in the same form, a Ref to an object of its own, and is written back as an
 * object.
 */
#include "article_templates/models/template_fields.h"

#include "records/json.h"
#include "records/json_read.h"

#include <string>

namespace mofan::templates {

void requireObject(const Json& json, const char* what)
{
    if (!json.is_object())
        throw JsonReadError(what, "is not an object");
}

Ref<Json> readMetadata(const Json& json)
{
    const Json* value = findMember(json, "metadata");
    if (!value || value->is_null())
        return {};
    if (value->is_object())
        return makeRef<Json>(*value);
    if (value->is_string())
        return metadataFromText(value->get_ref<const std::string&>());
    throw JsonReadError("metadata", "is neither an object nor a text holding one");
}

Ref<Json> metadataFromText(std::string_view text)
{
    std::optional<Json> decoded = parseJson(text);
    // Parsing alone is not enough: "[1]" is refused, while "{}" gives a Ref to an empty object,
    // which differs from none.
    if (!decoded || !decoded->is_object())
        throw JsonReadError("metadata", "is a text that does not hold a JSON object");
    return makeRef<Json>(std::move(*decoded));
}

Json metadataJson(const Ref<Json>& metadata)
{
    return metadata ? *metadata : Json();
}

} // namespace mofan::templates
