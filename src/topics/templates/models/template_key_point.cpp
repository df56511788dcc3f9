/*
 * Converts a template's key point between JSON and its record. Reading goes through the shared
 * template readers, with separate handling for keywords, which may arrive as a list or as a text
 * holding one. Writing has two forms that share writeKeyPointFields and differ only in the id. The
 * record keeps keywords as a list of words and metadata as an object or nothing.
 */
#include "topics/templates/models/template_key_point.h"

#include "topics/templates/models/template_fields.h"

#include "records/json.h"
#include "records/json_dom.h"
#include "records/json_read.h"

#include <string>

namespace mofan {

namespace {

// The words of a keywords text, read straight from the text: a page of
// templates holds thousands of them.
QStringList keywordsFromText(std::string_view text)
{
    QStringList words;
    try {
        // The dom must live until the loop ends, because the elements and string views below point
        // into it.
        const JsonDom dom(text);
        if (!dom.root()) {
            // Only an integer beyond 64 bits gets here.
            const Json slow = dom.slowly();
            // This path keeps the same rules as the fast one: the root must be a list, and words
            // that are not strings are taken in their text form.
            if (!slow.is_array())
                throw JsonReadError("keywords", "is a text that does not hold a JSON list");
            for (const Json& word : slow)
                words.append(jsonTextForm(word));
            return words;
        }
        const simdjson::dom::element root = *dom.root();
        if (root.type() != simdjson::dom::element_type::ARRAY)
            throw JsonReadError("keywords", "is a text that does not hold a JSON list");
        // value_unsafe skips simdjson's error check, so it may only follow the type test above;
        // the string case below relies on its own test in the same way.
        const simdjson::dom::array items = root.get_array().value_unsafe();
        words.reserve(qsizetype(items.size()));
        for (const simdjson::dom::element item : items) {
            if (item.type() == simdjson::dom::element_type::STRING) {
                const std::string_view word = item.get_string().value_unsafe();
                words.append(QString::fromUtf8(word.data(), qsizetype(word.size())));
            } else {
                words.append(jsonTextForm(jsonFromDom(item, 1)));
            }
        }
    } catch (const JsonParseError&) {
        throw JsonReadError("keywords", "is a text that does not hold a JSON list");
    }
    return words;
}

// The two forms give different results: the text "[\"a\",\"b\"]" yields two words, while the list
// ["a","b"] yields the single word "a,b". A missing or null member, an empty list or any other
// kind yields no words.
QStringList readKeyPointKeywords(const Json& json)
{
    const Json* value = findMember(json, "keywords");
    if (!value)
        return {};
    if (value->is_string())
        return keywordsFromText(value->get_ref<const std::string&>());
    QStringList words;
    if (value->is_array() && !value->empty()) {
        // A list as the server may send it: its words kept together, so that
        // nothing is lost when the point is written back.
        QStringList parts;
        parts.reserve(qsizetype(value->size()));
        for (const Json& word : *value)
            parts.append(jsonTextForm(word));
        words.append(parts.join(QLatin1Char(',')));
    }
    return words;
}

// The members both written forms share, after the id when there is one.
void writeKeyPointFields(Json& out, const TemplateKeyPoint& point)
{
    out["title"] = jsonText(point.title);
    out["description"] = jsonText(point.description);
    out["example"] = jsonNullableText(point.example);
    out["keywords"] = jsonTextList(point.keywords);
    out["is_required"] = point.isRequired;
    out["sort_order"] = point.sortOrder;
    out["metadata"] = templates::metadataJson(point.metadata);
}

} // namespace

TemplateKeyPoint templateKeyPointFromJson(const Json& json)
{
    templates::requireObject(json, "key point");
    TemplateKeyPoint point;
    point.id = templates::readItemId(json);
    // Title and description have no fallback, unlike the fields below; a point without
    // "is_required" counts as required.
    point.title = requireText(json, "title");
    point.description = requireText(json, "description");
    point.example = optionalText(json, "example");
    point.keywords = readKeyPointKeywords(json);
    point.isRequired = optionalBool(json, "is_required").valueOr(true);
    point.sortOrder = optionalInt(json, "sort_order").valueOr(0);
    point.metadata = templates::readMetadata(json);
    return point;
}

Json templateKeyPointToJson(const TemplateKeyPoint& point)
{
    Json out = Json::object();
    out["id"] = jsonText(point.id);
    writeKeyPointFields(out, point);
    return out;
}

// Leaves the id out, so an id that readItemId made up from the clock is not sent when the point is
// created.
Json templateKeyPointCreateJson(const TemplateKeyPoint& point)
{
    Json out = Json::object();
    writeKeyPointFields(out, point);
    return out;
}

} // namespace mofan
