/*
 * Writes a key point with or without its id through one shared helper, so the two forms cannot
 * drift apart in their other members; reading goes to the shared template reader.
 */
#include "article_templates/models/template_key_point.h"

#include "article_templates/models/template_reading.h"

#include "records/json.h"
#include "records/json_read.h"

#include <string>

namespace mofan {

namespace {

// The members both written forms share, after the id when there is one.
void writeKeyPointFields(Json& out, const TemplateKeyPoint& point)
{
    out["title"] = jsonText(point.title);
    out["description"] = jsonText(point.description);
    out["example"] = jsonNullableText(point.example);
    // Keywords read from the list ["a","b"] are the one keyword "a,b" and go out as ["a,b"]; read
    // from a text holding that list, they go out as two.
    out["keywords"] = jsonTextList(point.keywords);
    out["is_required"] = point.isRequired;
    out["sort_order"] = point.sortOrder;
    out["metadata"] = templates::metadataJson(point.metadata);
}

} // namespace

TemplateKeyPoint templateKeyPointFromJson(const Json& json)
{
    return templates::readKeyPoint(json);
}

Json templateKeyPointToJson(const TemplateKeyPoint& point)
{
    Json out = Json::object();
    out["id"] = jsonText(point.id);
    writeKeyPointFields(out, point);
    return out;
}

Json templateKeyPointCreateJson(const TemplateKeyPoint& point)
{
    Json out = Json::object();
    writeKeyPointFields(out, point);
    return out;
}

} // namespace mofan
