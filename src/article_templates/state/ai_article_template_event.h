#pragma once
// Events of AIArticleTemplateBloc. The templates they carry compare by
// identity.
#include "article_templates/models/article_template.h"

#include "records/maybe.h"
#include "records/record.h"
#include "records/ref.h"

#include <QString>

#include <variant>

namespace mofan {

// The next page of the user's templates, or with refresh the first one again.
// keyword is carried for the screens; no step reads it.
struct AIArticleTemplateEventLoadUserTemplates {
    QString domainId;
    Nullable<QString> subDomainID;
    Nullable<QString> trackID;
    Nullable<QString> keyword;
    bool refresh = false;
};
MOFAN_RECORD_NAMED(AIArticleTemplateEventLoadUserTemplates, "AIArticleTemplateEvent.loadUserTemplates", domainId,
                   subDomainID, trackID, keyword, refresh)

// The first page of system templates for the taxonomy choice.
struct AIArticleTemplateEventLoadSystemTemplates {
    QString domainId;
    Nullable<QString> subDomainID;
    Nullable<QString> trackID;
};
MOFAN_RECORD_NAMED(AIArticleTemplateEventLoadSystemTemplates, "AIArticleTemplateEvent.loadSystemTemplates", domainId,
                   subDomainID, trackID)

struct AIArticleTemplateEventClearSystemTemplates {};
MOFAN_RECORD_NAMED(AIArticleTemplateEventClearSystemTemplates, "AIArticleTemplateEvent.clearSystemTemplates")

// The template the user chose; an empty one chooses none.
struct AIArticleTemplateEventSelectTemplate {
    Ref<ArticleTemplate> template_;
};
MOFAN_RECORD_NAMED(AIArticleTemplateEventSelectTemplate, "AIArticleTemplateEvent.selectTemplate", template_)

// Copies a template into the user's own under a new name.
struct AIArticleTemplateEventCopyTemplate {
    QString templateId;
    QString name;
    QString description;
};
MOFAN_RECORD_NAMED(AIArticleTemplateEventCopyTemplate, "AIArticleTemplateEvent.copyTemplate", templateId, name,
                   description)

struct AIArticleTemplateEventDeleteTemplate {
    QString templateId;
};
MOFAN_RECORD_NAMED(AIArticleTemplateEventDeleteTemplate, "AIArticleTemplateEvent.deleteTemplate", templateId)

// Creates the template (id empty or "new") or stores its changes.
struct AIArticleTemplateEventSaveTemplate {
    Ref<ArticleTemplate> template_;
};
MOFAN_RECORD_NAMED(AIArticleTemplateEventSaveTemplate, "AIArticleTemplateEvent.saveTemplate", template_)

using AIArticleTemplateEvent =
    std::variant<AIArticleTemplateEventLoadUserTemplates, AIArticleTemplateEventLoadSystemTemplates,
                 AIArticleTemplateEventClearSystemTemplates, AIArticleTemplateEventSelectTemplate,
                 AIArticleTemplateEventCopyTemplate, AIArticleTemplateEventDeleteTemplate,
                 AIArticleTemplateEventSaveTemplate>;

} // namespace mofan
