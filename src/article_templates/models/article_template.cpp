/*
 * Writes templates in three JSON forms and reads them through the shared readers. toJson() gives
 * the full record, while the create and update bodies leave out section ids and are built by one
 * helper that takes the key point writer as an argument. That writer decides the one difference
 * inside the sections: whether key points carry their ids.
 */
#include "article_templates/models/article_template.h"

#include "article_templates/models/template_reading.h"

#include "records/json.h"
#include "records/json_read.h"

namespace mofan {

namespace {

// Sections and points go out in list order; sort_order is copied along but not sorted by.
template <class WritePoint>
Json templateBodySections(const ArticleTemplate& articleTemplate, WritePoint writePoint)
{
    // Starts as an array so that a template without sections sends [] instead of null.
    Json sections = Json::array();
    for (const TemplateSection& section : articleTemplate.sections) {
        Json points = Json::array();
        for (const TemplateKeyPoint& point : section.points)
            points.push_back(writePoint(point));
        Json out = Json::object();
        out["title"] = jsonText(section.title);
        out["description"] = jsonText(section.description);
        out["example"] = jsonNullableText(section.example);
        out["is_required"] = section.isRequired;
        out["sort_order"] = section.sortOrder;
        out["metadata"] = templates::metadataJson(section.metadata);
        out["points"] = std::move(points);
        sections.push_back(std::move(out));
    }
    return sections;
}

} // namespace

bool ArticleTemplate::isNew() const
{
    return id.isEmpty() || id == QLatin1String(kNewId);
}

Json ArticleTemplate::toJson() const
{
    Json sectionList = Json::array();
    for (const TemplateSection& section : sections)
        sectionList.push_back(templateSectionToJson(section));
    Json out = Json::object();
    out["id"] = jsonText(id);
    out["name"] = jsonText(name);
    out["description"] = jsonText(description);
    out["icon"] = jsonText(icon);
    out["domain_id"] = jsonText(domainId);
    out["sub_domain_id"] = jsonText(subDomainId);
    out["track_id"] = jsonText(trackId);
    out["is_custom"] = isCustom;
    out["user_id"] = jsonText(userId);
    out["original_id"] = jsonText(originalId);
    out["is_enabled"] = isEnabled;
    out["sort_order"] = sortOrder;
    out["creation_count"] = creationCount;
    out["created_at"] = jsonDateTime(createdAt);
    out["updated_at"] = jsonDateTime(updatedAt);
    out["sections"] = std::move(sectionList);
    // Json() is null, so the key is present even without a domain.
    out["domain"] = domain ? creationDomainToJson(domain.value()) : Json();
    return out;
}

ArticleTemplate articleTemplateFromJson(const Json& json)
{
    // The same template code reads elements of a parsed reply, so a rule changed there changes
    // both ways of reading.
    return templates::readTemplate(json);
}

Json templateCreateBody(const ArticleTemplate& articleTemplate)
{
    Json body = Json::object();
    body["name"] = jsonText(articleTemplate.name);
    body["description"] = jsonText(articleTemplate.description);
    body["icon"] = jsonText(articleTemplate.icon);
    body["domain_id"] = jsonText(articleTemplate.domainId);
    // Ids that the key points still hold, as in a copied template, are dropped by this writer.
    body["sections"] = templateBodySections(articleTemplate, templateKeyPointCreateJson);
    return body;
}

Json templateUpdateBody(const ArticleTemplate& articleTemplate)
{
    Json body = Json::object();
    // The domain is not part of this body, so a domainId changed on the record is not sent by it.
    body["id"] = jsonText(articleTemplate.id);
    body["name"] = jsonText(articleTemplate.name);
    body["description"] = jsonText(articleTemplate.description);
    body["icon"] = jsonText(articleTemplate.icon);
    body["sections"] = templateBodySections(articleTemplate, templateKeyPointToJson);
    return body;
}

} // namespace mofan
