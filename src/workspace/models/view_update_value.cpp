/*
 * Turns text, given as a QString or as UTF-8 characters, into the union's JSON alternative.
 */
#include "workspace/models/view_update_value.h"

#include "records/json_read.h"

namespace mofan {

ViewUpdateValue::ViewUpdateValue(const QString& text) : Union(jsonText(text)) {}

ViewUpdateValue::ViewUpdateValue(const char* text) : Union(jsonText(QString::fromUtf8(text))) {}

} // namespace mofan
