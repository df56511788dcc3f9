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

// "metadata": an object is kept, a text must hold the JSON of an object;
// none when missing or null. Any other value throws JsonReadError.
Ref<Json> readMetadata(const Json& json);
// The object a metadata text holds; throws JsonReadError when it holds none.
Ref<Json> metadataFromText(std::string_view text);
// The metadata object, or null.
Json metadataJson(const Ref<Json>& metadata);

} // namespace mofan::templates
