/*
 * Carries a template section between JSON, memory and edited copies. Reading is handed to
 * templates::readSection, while writing builds the object here, key by key. Equality and hashing
 * go by the storage of the key point list instead of its contents, and copyTemplateSection fits
 * that: a copy that keeps its points shares their storage and still compares equal.
 */
#include "article_templates/models/template_section.h"

#include "article_templates/models/template_reading.h"

#include "records/hash.h"
#include "records/json.h"
#include "records/json_read.h"
#include "records/value.h"

#include <functional>

namespace mofan {

namespace {

// Two lists are the same list when they share their storage.
const void* keyPointListIdentity(const QList<TemplateKeyPoint>& points)
{
    // QList copies share one buffer until one of them is changed, so the address tells a kept list
    // from a rebuilt one. Two default-constructed lists both give null and count as the same.
    return points.constData();
}

} // namespace

bool operator==(const TemplateSection& a, const TemplateSection& b)
{
    return a.id == b.id && a.title == b.title && a.description == b.description && a.example == b.example
           && a.isRequired == b.isRequired && keyPointListIdentity(a.points) == keyPointListIdentity(b.points)
           && a.sortOrder == b.sortOrder;
}

// Mixes in the same seven members that operator== compares, the list again by address, so equal
// sections hash alike. A member added to one must be added to the other; metadata stays out of
// both.
std::size_t TemplateSection::hashCode() const
{
    std::size_t h = typeid(TemplateSection).hash_code();
    h = hashCombine(h, hashValue(id));
    h = hashCombine(h, hashValue(title));
    h = hashCombine(h, hashValue(description));
    h = hashCombine(h, hashValue(example));
    h = hashCombine(h, hashValue(isRequired));
    h = hashCombine(h, std::hash<const void*>()(keyPointListIdentity(points)));
    return hashCombine(h, hashValue(sortOrder));
}

TemplateSection templateSectionFromJson(const Json& json)
{
    return templates::readSection(json);
}

Json templateSectionToJson(const TemplateSection& section)
{
    Json points = Json::array();
    for (const TemplateKeyPoint& point : section.points)
        points.push_back(templateKeyPointToJson(point));
    Json out = Json::object();
    out["id"] = jsonText(section.id);
    out["title"] = jsonText(section.title);
    out["description"] = jsonText(section.description);
    // The one text member that may be null, hence the other helper.
    out["example"] = jsonNullableText(section.example);
    out["is_required"] = section.isRequired;
    out["points"] = std::move(points);
    out["sort_order"] = section.sortOrder;
    out["metadata"] = templates::metadataJson(section.metadata);
    return out;
}

TemplateSection copyTemplateSection(const TemplateSection& section, const TemplateSectionChanges& changes)
{
    // Starts from a full copy, so isRequired and metadata, which have no counterpart in the
    // changes, come along untouched.
    TemplateSection copy = section;
    if (changes.id)
        copy.id = changes.id.value();
    if (changes.title)
        copy.title = changes.title.value();
    if (changes.description)
        copy.description = changes.description.value();
    if (changes.example)
        copy.example = changes.example;
    if (changes.points)
        copy.points = changes.points.value();
    if (changes.sortOrder)
        copy.sortOrder = changes.sortOrder.value();
    return copy;
}

} // namespace mofan
