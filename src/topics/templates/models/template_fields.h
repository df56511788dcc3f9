#pragma once
// Reading and writing steps the template records share.
#include "records/json_fwd.h"
#include "records/ref.h"

#include <QDateTime>
#include <QString>

#include <string_view>

namespace mofan::templates {

// Throws JsonReadError naming `what` when the value is not an object.
void requireObject(const Json& json, const char* what);

// The text form of "id" (12 gives "12"); when missing or null, the current
// time in milliseconds as text, the id of an item the server has not seen.
QString readItemId(const Json& json);

// An ISO-8601 date under `key`; the current time when missing or null.
QDateTime readDateOrNow(const Json& json, std::string_view key);

// "metadata": an object is kept, a text must hold the JSON of an object;
// none when missing or null. Any other value throws JsonReadError.
Ref<Json> readMetadata(const Json& json);
// The metadata object, or null.
Json metadataJson(const Ref<Json>& metadata);

} // namespace mofan::templates
