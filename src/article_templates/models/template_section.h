#pragma once
// One section of a template's outline: its writing requirement, an optional
// example and its key points.
#include "article_templates/models/template_key_point.h"

#include "records/json_fwd.h"
#include "records/maybe.h"
#include "records/ref.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace mofan {

struct TemplateSection {
    QString id;
    QString title;
    QString description;
    Nullable<QString> example;
    bool isRequired = true;
    QList<TemplateKeyPoint> points;
    std::int64_t sortOrder = 0;
    // A JSON object; null when there is none.
    Ref<Json> metadata;

    // Equal when id, title, description, example, isRequired and sortOrder
    // are and both hold the very same list of key points (a copy that kept
    // them, not an equal list read again); metadata takes no part.
    friend bool operator==(const TemplateSection& a, const TemplateSection& b);
    std::size_t hashCode() const;
};

// "title", "description" and "points" must be given ("points" a list of
// objects); a missing "id" is the current time in milliseconds; "metadata" an
// object or a text holding one. Throws JsonReadError naming the key.
TemplateSection templateSectionFromJson(const Json& json);

// id, title, description, example, is_required, points, sort_order,
// metadata; absent values as null.
Json templateSectionToJson(const TemplateSection& section);

// What copyTemplateSection replaces; a member left null keeps the section's
// value (so an example cannot be cleared this way).
struct TemplateSectionChanges {
    Nullable<QString> id {};
    Nullable<QString> title {};
    Nullable<QString> description {};
    Nullable<QString> example {};
    Nullable<QList<TemplateKeyPoint>> points {};
    Nullable<std::int64_t> sortOrder {};
};

// The section with the given members replaced; isRequired and metadata are
// always kept.
TemplateSection copyTemplateSection(const TemplateSection& section, const TemplateSectionChanges& changes);

} // namespace mofan
