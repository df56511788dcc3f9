#pragma once
// One value of the data map that updates a listed view: a JSON value (the
// selection flag, a new name) or a saved document row. It compares by content
// and prints as the value it holds.
//
//   ViewUpdateData{{"isSelected", true}}
//   ViewUpdateData{{"name", title}}
//   ViewUpdateData{{"document", row}}
#include "records/json.h"
#include "records/ordered_map.h"
#include "records/union.h"
#include "workspace/models/document_entity.h"

#include <QString>

#include <concepts>

namespace mofan {

class ViewUpdateValue : public Union<ViewUpdateValue, Json, DocumentEntity> {
public:
    using Union::Union;
    // Exactly a flag: a text literal must not turn into one.
    template <std::same_as<bool> B>
    ViewUpdateValue(B flag) : Union(Json(flag))
    {
    }
    ViewUpdateValue(const QString& text);
    ViewUpdateValue(const char* text);

    // The JSON value; null when the value is a row.
    const Json* json() const { return as<Json>(); }
    // The row; null when the value is JSON.
    const DocumentEntity* row() const { return as<DocumentEntity>(); }
};

using ViewUpdateData = OrderedMap<QString, ViewUpdateValue>;

} // namespace mofan
