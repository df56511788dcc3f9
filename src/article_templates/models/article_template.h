#pragma once
// An article template: a named outline of sections that the AI follows when
// it writes an article. The server keeps system templates for everybody and
// each user's own (new ones, copies and templates extracted from a text).
//
// Templates have no value equality: holders keep them as Ref<ArticleTemplate>
// and tell them apart by identity. They have no printed form of their own
// either, so a state that lists hundreds of them prints one short line each.
#include "article_templates/models/template_section.h"

#include "creation_options/models/creation_domain.h"
#include "records/json_fwd.h"
#include "records/maybe.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct ArticleTemplate {
    // The id a template has until the server has stored it.
    static constexpr const char* kNewId = "new";

    QString id;
    QString name;
    QString description;
    // One emoji.
    QString icon;
    QString domainId;
    QString subDomainId = QStringLiteral("0");
    QString trackId = QStringLiteral("0");
    bool isCustom = false;
    QString userId;
    QString originalId;
    bool isEnabled = true;
    std::int64_t sortOrder = 0;
    std::int64_t creationCount = 0;
    QDateTime createdAt;
    QDateTime updatedAt;
    QList<TemplateSection> sections;
    Nullable<CreationDomain> domain;

    // Whether the server has not stored it yet: the id is empty or "new".
    bool isNew() const;

    // All seventeen keys in the order of the fields: dates as ISO-8601
    // texts, sections through templateSectionToJson, the domain through
    // creationDomainToJson or null.
    Json toJson() const;
};

// Ids in their text form ("" when missing, "0" for user_id and original_id);
// texts must be texts ("" when missing); is_enabled defaults to true; a
// missing date is the time of reading; "sections" null or missing gives none;
// "domain" is read when it is an object. Throws JsonReadError naming the key:
// one unreadable section makes the whole template unreadable.
ArticleTemplate articleTemplateFromJson(const Json& json);

// The body of a new template: name, description, icon, domain_id and the
// sections as {title, description, example, is_required, sort_order,
// metadata, points}, key points without ids; no sub-domain or track.
Json templateCreateBody(const ArticleTemplate& articleTemplate);

// The body of a change: id, name, description, icon and the sections as in
// the create body (without their ids), key points with theirs.
Json templateUpdateBody(const ArticleTemplate& articleTemplate);

} // namespace mofan
