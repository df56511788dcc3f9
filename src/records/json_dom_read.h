#pragma once
// The member readers of records/json_read.h for an element of a parsed text
// (records/json_dom.h), with the same rules and the same errors, for a
// reader written once over both (a function template taking a Json value or
// an element) that reads replies of megabytes without a Json value for them.
// Of a repeated key the last value counts, as in a parsed Json value.
#include "records/json_dom.h"
#include "records/json_read.h"

#include <optional>
#include <string_view>

namespace mofan {

// The member, or nothing when obj is not an object or has no such member.
std::optional<simdjson::dom::element> findMember(simdjson::dom::element obj, std::string_view key);

QString requireText(simdjson::dom::element obj, std::string_view key);
simdjson::dom::array requireList(simdjson::dom::element obj, std::string_view key);

Nullable<QString> optionalText(simdjson::dom::element obj, std::string_view key);
Nullable<std::int64_t> optionalInt(simdjson::dom::element obj, std::string_view key);
Nullable<std::int64_t> optionalWholeNumber(simdjson::dom::element obj, std::string_view key);
Nullable<bool> optionalBool(simdjson::dom::element obj, std::string_view key);
Nullable<QDateTime> optionalDateTime(simdjson::dom::element obj, std::string_view key);
// The array or object itself; nothing when absent or null.
std::optional<simdjson::dom::array> optionalList(simdjson::dom::element obj, std::string_view key);
std::optional<simdjson::dom::element> optionalObject(simdjson::dom::element obj, std::string_view key);

QString readTextForm(simdjson::dom::element obj, std::string_view key);
Nullable<QString> readNullableTextForm(simdjson::dom::element obj, std::string_view key);
QString jsonTextForm(simdjson::dom::element value);

// The element as a Json value. Its text was held to the nesting limit when
// it was parsed, so the depth around it need not be known.
Json jsonOfElement(simdjson::dom::element element);

} // namespace mofan
