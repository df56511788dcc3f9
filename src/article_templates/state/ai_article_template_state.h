#pragma once
// What the template screens of one host show: the system templates, the
// user's templates page after page, the loading and error flags of both
// lists and the chosen template. Templates compare by identity, so a reload
// that brings equal-looking templates is still a new state.
#include "article_templates/models/article_template.h"

#include "records/maybe.h"
#include "records/record.h"
#include "records/ref.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct AIArticleTemplateState {
    QList<Ref<ArticleTemplate>> systemTemplates;
    QList<Ref<ArticleTemplate>> userTemplates;
    bool isLoadingSystem = false;
    bool hasErrorSystem = false;
    // A user load or a save is running.
    bool isLoadingUser = false;
    Nullable<QString> errorMessageSystem;
    // The last user load, save, copy or delete failed.
    bool hasErrorUser = false;
    Nullable<QString> errorMessageUser;
    bool hasMore = true;
    // The next user page to ask for.
    std::int64_t currentPage = 1;
    // The server's count of the user's templates for the last query.
    std::int64_t totalCount = 0;
    Ref<ArticleTemplate> selectedTemplate;
    // The domain of the last completed load.
    Nullable<QString> selectedDomainId;
};
MOFAN_RECORD(AIArticleTemplateState, systemTemplates, userTemplates, isLoadingSystem, hasErrorSystem, isLoadingUser,
             errorMessageSystem, hasErrorUser, errorMessageUser, hasMore, currentPage, totalCount, selectedTemplate,
             selectedDomainId)

} // namespace mofan
