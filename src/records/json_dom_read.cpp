/*
 * Reads typed members out of a parsed simdjson object and throws a JsonReadError naming the key
 * when a value has the wrong kind. The required readers look up with findMember, so a null counts
 * as a value of the wrong kind; the optional ones go through presentMember, which treats null as
 * absent. Each reader checks the element's type before it takes the value with value_unsafe, which
 * makes no check of its own.
 */
#include "records/json_dom_read.h"

#include "records/iso_date_time.h"
#include "records/text.h"
#include "records/whole_number.h"

#include <cstdint>
#include <string>

namespace mofan {

namespace {

using DomType = simdjson::dom::element_type;

// The caller must have made sure that the element is a string.
QString domText(simdjson::dom::element value)
{
    return fromUtf8(value.get_string().value_unsafe());
}

std::optional<simdjson::dom::element> presentMember(simdjson::dom::element obj, std::string_view key)
{
    const std::optional<simdjson::dom::element> value = findMember(obj, key);
    if (value && value->type() != DomType::NULL_VALUE)
        return value;
    return std::nullopt;
}

// Being noreturn, it can end a branch of a reader that returns a value, as in optionalInt and
// optionalWholeNumber.
[[noreturn]] void wrongDomKind(std::string_view key, const char* expected)
{
    throw JsonReadError(std::string(key), std::string("is not ") + expected);
}

QString domTextValue(simdjson::dom::element value, std::string_view key)
{
    if (value.type() != DomType::STRING)
        wrongDomKind(key, "a text");
    return domText(value);
}

} // namespace

std::optional<simdjson::dom::element> findMember(simdjson::dom::element obj, std::string_view key)
{
    if (obj.type() != DomType::OBJECT)
        return std::nullopt;
    // Every member is looked at: of a repeated key the last one counts.
    std::optional<simdjson::dom::element> found;
    // Held in a named variable because value_unsafe refers into a temporary result, which would be
    // gone while the loop still runs.
    const simdjson::dom::object members = obj.get_object().value_unsafe();
    // Each look-up walks the whole object, so reading many keys of a large object costs members
    // times keys.
    for (const simdjson::dom::key_value_pair member : members)
        if (member.key == key)
            found = member.value;
    return found;
}

// An absent key "is missing", while a null or a number "is not a text".
QString requireText(simdjson::dom::element obj, std::string_view key)
{
    const std::optional<simdjson::dom::element> value = findMember(obj, key);
    if (!value)
        throw JsonReadError(std::string(key), "is missing");
    return domTextValue(*value, key);
}

// The array is a view into the parsed tree, not a copy, and must not be used after the tree is
// gone.
simdjson::dom::array requireList(simdjson::dom::element obj, std::string_view key)
{
    const std::optional<simdjson::dom::element> value = findMember(obj, key);
    if (!value)
        throw JsonReadError(std::string(key), "is missing");
    if (value->type() != DomType::ARRAY)
        wrongDomKind(key, "a list");
    return value->get_array().value_unsafe();
}

Nullable<QString> optionalText(simdjson::dom::element obj, std::string_view key)
{
    const std::optional<simdjson::dom::element> value = presentMember(obj, key);
    if (!value)
        return {};
    return domTextValue(*value, key);
}

// Takes integers only: a real is refused even when it is whole, such as 3.0.
Nullable<std::int64_t> optionalInt(simdjson::dom::element obj, std::string_view key)
{
    const std::optional<simdjson::dom::element> value = presentMember(obj, key);
    if (!value)
        return {};
    if (value->type() == DomType::INT64)
        return value->get_int64().value_unsafe();
    // The bound keeps the cast from wrapping: 9223372036854775808, one above INT64_MAX, is refused
    // instead of turning negative.
    if (value->type() == DomType::UINT64 && value->get_uint64().value_unsafe() <= std::uint64_t(INT64_MAX))
        return std::int64_t(value->get_uint64().value_unsafe());
    wrongDomKind(key, "an integer");
}

// Unlike optionalInt this takes reals too, and leaves what becomes of a fraction or an oversized
// value to the helpers of whole_number.h.
Nullable<std::int64_t> optionalWholeNumber(simdjson::dom::element obj, std::string_view key)
{
    const std::optional<simdjson::dom::element> value = presentMember(obj, key);
    if (!value)
        return {};
    switch (value->type()) {
    case DomType::INT64:
        return value->get_int64().value_unsafe();
    case DomType::UINT64:
        return wholeNumberOfUnsigned(value->get_uint64().value_unsafe());
    case DomType::DOUBLE:
        return wholeNumberOfReal(value->get_double().value_unsafe());
    default:
        wrongDomKind(key, "a number");
    }
}

// Only true and false pass; 0, 1 and "true" throw.
Nullable<bool> optionalBool(simdjson::dom::element obj, std::string_view key)
{
    const std::optional<simdjson::dom::element> value = presentMember(obj, key);
    if (!value)
        return {};
    if (value->type() != DomType::BOOL)
        wrongDomKind(key, "a flag");
    return value->get_bool().value_unsafe();
}

// A text that does not parse throws, the empty text included; only an absent or null member gives
// no value.
Nullable<QDateTime> optionalDateTime(simdjson::dom::element obj, std::string_view key)
{
    const std::optional<simdjson::dom::element> value = presentMember(obj, key);
    if (!value)
        return {};
    const QString text = domTextValue(*value, key);
    const std::optional<QDateTime> time = parseIsoDateTime(text);
    if (!time)
        throw JsonReadError(std::string(key), "is not an ISO-8601 date-time: " + text.toStdString());
    return *time;
}

// An empty array comes back as a list without items, which a caller can tell from an absent one.
std::optional<simdjson::dom::array> optionalList(simdjson::dom::element obj, std::string_view key)
{
    const std::optional<simdjson::dom::element> value = presentMember(obj, key);
    if (!value)
        return std::nullopt;
    if (value->type() != DomType::ARRAY)
        wrongDomKind(key, "a list");
    return value->get_array().value_unsafe();
}

std::optional<simdjson::dom::element> optionalObject(simdjson::dom::element obj, std::string_view key)
{
    const std::optional<simdjson::dom::element> value = presentMember(obj, key);
    if (value && value->type() != DomType::OBJECT)
        wrongDomKind(key, "an object");
    return value;
}

// An absent or null member gives a null QString, which looks empty like an empty text does;
// readNullableTextForm keeps the two apart.
QString readTextForm(simdjson::dom::element obj, std::string_view key)
{
    const std::optional<simdjson::dom::element> value = presentMember(obj, key);
    return value ? jsonTextForm(*value) : QString();
}

Nullable<QString> readNullableTextForm(simdjson::dom::element obj, std::string_view key)
{
    const std::optional<simdjson::dom::element> value = presentMember(obj, key);
    if (!value)
        return {};
    return jsonTextForm(*value);
}

QString jsonTextForm(simdjson::dom::element value)
{
    // Texts are the common case and need no Json value on the way.
    if (value.type() == DomType::STRING)
        return domText(value);
    // Other kinds go through the overload for a Json value, so both kinds of reader give the same
    // text for numbers, flags, lists and objects.
    return jsonTextForm(jsonOfElement(value));
}

// Copies the element and all below it, so the result may outlive the parsed tree. Depth is counted
// from the element itself.
Json jsonOfElement(simdjson::dom::element element)
{
    return jsonFromDom(element, 0);
}

} // namespace mofan
