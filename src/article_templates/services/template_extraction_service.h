#pragma once
// The server's AI extraction of a template structure: it reads a pasted text,
// works out sections and key points, stores them as a new template of the
// user's (10 points; nothing is charged when it fails) and answers with it.
#include "article_templates/models/article_template.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

class TemplateExtractionService {
public:
    static constexpr const char* kGeneratePath = "/api/v1/article-templates/generate";

    // POST {"content", "domain_id"} with the content exactly as given; the
    // template the server stored. Raises ServiceError (after logging nothing:
    // the caller reports) when nobody is signed in, the server refuses, no
    // reply comes or the reply's data is no template.
    QCoro::Task<ArticleTemplate> generateTemplate(QString content, QString domainId) const;
};

} // namespace mofan
