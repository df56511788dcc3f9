/*
 * Builds template records from JSON with function templates nested like the data: page, template,
 * section, key point. Each level first checks that its value is an object and then fills a record
 * member by member, with defaults for much of what is missing. Errors are not caught here, so one
 * bad key point discards the whole page being read. The overloads declared ahead of the templates
 * do the steps that differ between Json values and parsed elements.
 */
#pragma once
// The readers of the template records, written once for a Json value and for
// an element of a parsed reply (records/json_dom_read.h): a page of hundreds
// of templates is read straight from the reply's text, without a Json value
// for it. The member readers of both kinds share their names, so the
// templates below take either.
#include "article_templates/models/article_template.h"
#include "article_templates/models/template_fields.h"
#include "article_templates/models/template_key_point.h"
#include "article_templates/models/template_list_page.h"
#include "article_templates/models/template_section.h"

#include "core/clock/clock.h"
#include "records/json_dom_read.h"

namespace mofan::templates {

// These overloads must stay declared before the templates: for a simdjson element,
// argument-dependent lookup searches simdjson's namespace and not this one, so a later declaration
// would not be found.
void requireObject(simdjson::dom::element json, const char* what);
Ref<Json> readMetadata(simdjson::dom::element json);

// "keywords": a text holding a JSON list gives its elements as texts; a
// non-empty list its elements joined by "," as one keyword; anything else none.
QStringList readKeyPointKeywords(const Json& json);
QStringList readKeyPointKeywords(simdjson::dom::element json);

CreationDomain readTemplateDomain(const Json& json);
// Turns the element into a Json value first, so both kinds go through creationDomainFromJson().
CreationDomain readTemplateDomain(simdjson::dom::element json);

// Without an id, a clock standing at 1700000000123 ms gives the id "1700000000123".
template <class Value>
QString readItemId(const Value& json)
{
    const Nullable<QString> id = readNullableTextForm(json, "id");
    return id ? id.value() : QString::number(Clock::instance().nowMs());
}

// The clock is read at each call, so created_at and updated_at, when both are missing, may differ
// slightly.
template <class Value>
QDateTime readDateOrNow(const Value& json, std::string_view key)
{
    const Nullable<QDateTime> date = optionalDateTime(json, key);
    return date ? date.value() : Clock::instance().now();
}

template <class Value>
TemplateKeyPoint readKeyPoint(const Value& json)
{
    requireObject(json, "key point");
    TemplateKeyPoint point;
    point.id = readItemId(json);
    point.title = requireText(json, "title");
    point.description = requireText(json, "description");
    point.example = optionalText(json, "example");
    point.keywords = readKeyPointKeywords(json);
    // The fallback repeats the record's own default, so a missing member leaves the point
    // required.
    point.isRequired = optionalBool(json, "is_required").valueOr(true);
    point.sortOrder = optionalInt(json, "sort_order").valueOr(0);
    point.metadata = readMetadata(json);
    return point;
}

template <class Value>
TemplateSection readSection(const Value& json)
{
    requireObject(json, "section");
    TemplateSection section;
    section.id = readItemId(json);
    section.title = requireText(json, "title");
    section.description = requireText(json, "description");
    section.example = optionalText(json, "example");
    section.isRequired = optionalBool(json, "is_required").valueOr(true);
    // A section must have its "points", whereas a template may lack "sections". The const
    // reference also extends the life of a list returned by value.
    const auto& points = requireList(json, "points");
    section.points.reserve(qsizetype(points.size()));
    for (const auto& point : points)
        section.points.append(readKeyPoint(point));
    section.sortOrder = optionalInt(json, "sort_order").valueOr(0);
    section.metadata = readMetadata(json);
    return section;
}

template <class Value>
ArticleTemplate readTemplate(const Value& json)
{
    requireObject(json, "template");
    ArticleTemplate read;
    // No id is made from the clock here, unlike for sections and key points; an empty one makes
    // isNew() true.
    read.id = readTextForm(json, "id");
    read.name = optionalText(json, "name").valueOr(QString());
    read.description = optionalText(json, "description").valueOr(QString());
    read.icon = optionalText(json, "icon").valueOr(QString());
    read.domainId = readTextForm(json, "domain_id");
    read.subDomainId = readTextForm(json, "sub_domain_id");
    read.trackId = readTextForm(json, "track_id");
    read.isCustom = optionalBool(json, "is_custom").valueOr(false);
    read.userId = readNullableTextForm(json, "user_id").valueOr(QStringLiteral("0"));
    read.originalId = readNullableTextForm(json, "original_id").valueOr(QStringLiteral("0"));
    read.isEnabled = optionalBool(json, "is_enabled").valueOr(true);
    read.sortOrder = optionalInt(json, "sort_order").valueOr(0);
    read.creationCount = optionalInt(json, "creation_count").valueOr(0);
    read.createdAt = readDateOrNow(json, "created_at");
    read.updatedAt = readDateOrNow(json, "updated_at");
    if (const auto sections = optionalList(json, "sections")) {
        read.sections.reserve(qsizetype(sections->size()));
        for (const auto& section : *sections)
            read.sections.append(readSection(section));
    }
    if (const auto domain = optionalObject(json, "domain"))
        read.domain = readTemplateDomain(*domain);
    return read;
}

template <class Value>
TemplateListPage readListPage(const Value& json)
{
    requireObject(json, "data");
    TemplateListPage page;
    // Taken from the reply, not counted: a page of 20 out of 250 matches gives total 250 and 20
    // templates.
    page.total = optionalInt(json, "total").valueOr(0);
    if (const auto templates = optionalList(json, "templates")) {
        // The count is known up front, so the list need not regrow while the page is filled.
        page.templates.reserve(qsizetype(templates->size()));
        for (const auto& item : *templates)
            page.templates.append(readTemplate(item));
    }
    return page;
}

} // namespace mofan::templates
