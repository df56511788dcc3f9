/*
 * Holds the field readers shared by the template records, with fallbacks for absent values and a
 * JsonReadError for wrong shapes. Missing ids and dates are filled from the same Clock instance.
 * Metadata is normalised to an object or nothing, and metadataJson turns nothing back into JSON
 * null.
 */
#include "topics/templates/models/template_fields.h"

#include "core/clock/clock.h"
#include "records/json.h"
#include "records/json_read.h"

#include <string>

namespace mofan::templates {

void requireObject(const Json& json, const char* what)
{
    if (!json.is_object())
        throw JsonReadError(what, "is not an object");
}

QString readItemId(const Json& json)
{
    const Nullable<QString> id = readNullableTextForm(json, "id");
    return id ? id.value() : QString::number(Clock::instance().nowMs());
}

QDateTime readDateOrNow(const Json& json, std::string_view key)
{
    const Nullable<QDateTime> date = optionalDateTime(json, key);
    return date ? date.value() : Clock::instance().now();
}

Ref<Json> readMetadata(const Json& json)
{
    const Json* value = findMember(json, "metadata");
    if (!value || value->is_null())
        return {};
    if (value->is_object())
        return makeRef<Json>(*value);
    if (value->is_string()) {
        // The text "{\"a\":1}" becomes an object with one member, while "[1]" parses but is
        // refused because it is a list.
        std::optional<Json> decoded = parseJson(value->get_ref<const std::string&>());
        if (!decoded || !decoded->is_object())
            throw JsonReadError("metadata", "is a text that does not hold a JSON object");
        return makeRef<Json>(std::move(*decoded));
    }
    // Numbers, booleans and lists end here.
    throw JsonReadError("metadata", "is neither an object nor a text holding one");
}

Json metadataJson(const Ref<Json>& metadata)
{
    return metadata ? *metadata : Json();
}

} // namespace mofan::templates
