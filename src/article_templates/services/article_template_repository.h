#pragma once
// The server's template API: system and user lists, create, update, delete
// and copy. It keeps nothing; every operation makes a client for the
// signed-in user afresh.
//
// Every operation raises ServiceError (printed "Exception: " and its text)
// when it fails, after logging the cause: a refused reply (its cause prints
// as "Exception: " and the server's message), no signed-in user, no reply, or
// data that cannot be read.
#include "article_templates/models/article_template.h"
#include "article_templates/models/template_list_page.h"
#include "article_templates/models/template_list_query.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

struct HttpReply;

class ArticleTemplateRepository {
public:
    static constexpr const char* kSystemTemplatesPath = "/api/v1/system-article-templates";
    static constexpr const char* kUserTemplatesPath = "/api/v1/user-article-templates";
    static constexpr const char* kCreatePath = "/api/v1/create-article-templates";
    static constexpr const char* kUpdatePath = "/api/v1/update-article-templates";
    static constexpr const char* kDeletePath = "/api/v1/delete-article-templates";
    static constexpr const char* kCopyPath = "/api/v1/article-templates/copy";

    // GET with the query's parameters; the reply's data read as a page.
    // Fails with "获取模版列表失败: " and the printed cause.
    QCoro::Task<TemplateListPage> fetchSystemTemplates(TemplateListQuery query) const;
    QCoro::Task<TemplateListPage> fetchUserTemplates(TemplateListQuery query) const;

    // A new template (id empty or "new") is created: POST templateCreateBody,
    // giving the server's template from the reply. Any other is updated: POST
    // templateUpdateBody, giving the template passed in. Fails with
    // "保存模版失败" alone; the cause only goes to the log.
    QCoro::Task<ArticleTemplate> saveTemplateToServer(ArticleTemplate articleTemplate) const;

    // POST {"id"}. Fails with "删除模版失败: " and the printed cause.
    QCoro::Task<> deleteTemplateOnServer(QString id) const;

    // POST {"template_id", "name", "description"}; the new template from the
    // reply. Fails with "复制模版失败: " and the printed cause.
    QCoro::Task<ArticleTemplate> copyTemplateOnServer(QString templateId, QString name, QString description) const;
};

// A template list reply read as a page straight from its text, without a
// Json value for it (a page can be megabytes). A refusal raises ServiceError
// with the server's message; data that cannot be read raises JsonReadError.
TemplateListPage templateListPageFromReply(const HttpReply& reply);

} // namespace mofan
