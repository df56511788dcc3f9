#pragma once
// One key point of a template section: what the article covers there and the
// keywords it uses. It has no equality of its own; a section compares the
// list that holds its key points by identity.
#include "records/json_fwd.h"
#include "records/maybe.h"
#include "records/ref.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace mofan {

struct TemplateKeyPoint {
    QString id;
    QString title;
    QString description;
    Nullable<QString> example;
    QStringList keywords;
    bool isRequired = true;
    std::int64_t sortOrder = 0;
    // A JSON object; null when there is none.
    Ref<Json> metadata;
};

// "title" and "description" must be texts; a missing "id" is the current time
// in milliseconds. "keywords" given as a text holding a JSON list gives its
// elements as texts; given as a list, its elements joined by "," as one
// keyword, so that saving the point again keeps them; anything else none.
// Throws JsonReadError naming the key.
TemplateKeyPoint templateKeyPointFromJson(const Json& json);

// id, title, description, example, keywords (a list of texts), is_required,
// sort_order, metadata; absent values as null.
Json templateKeyPointToJson(const TemplateKeyPoint& point);
// The same without the id, the form of a new template's key points.
Json templateKeyPointCreateJson(const TemplateKeyPoint& point);

} // namespace mofan
