/*
 * Talks to the template endpoints as coroutines that each wait for a signed-in client, send one
 * request and turn the reply into a page or a template. Lists go through fetchTemplatePage, which
 * reads the reply without building a Json for it; saving, deleting and copying go through
 * postTemplateData, which hands back the reply's data. Failures inside a try are noted as text,
 * then logged and raised again as a ServiceError after the handler.
 */
#include "article_templates/services/article_template_repository.h"

#include "core/api/api_envelope.h"
#include "core/api/service_error.h"
#include "core/api/token_api_client.h"
#include "core/logging/log.h"
#include "records/json.h"
#include "records/json_read.h"

#include <exception>
#include <optional>

namespace mofan {

namespace {

// The data of a reply the server accepted, moved out of it (a page of
// templates can be megabytes); null when it sent none. A refusal raises the
// server's message.
Json acceptedTemplateData(Result<ApiResult>& reply)
{
    // The left side is a refusal. It must be ruled out first, as value() is read below.
    if (reply.isLeft())
        throw ServiceError(reply.failure().msg);
    // Taken by reference so that the move empties the reply itself. The caller's reply is a local
    // that is not read again.
    Nullable<Json>& data = reply.value().data;
    return data ? std::move(data.value()) : Json();
}

// Path and body are taken by value: the coroutine's frame then owns them while it waits, whatever
// becomes of the caller's variables.
QCoro::Task<Json> postTemplateData(QString path, Json body)
{
    const TokenApiClient client = co_await createSignedInTokenClient();
    Result<ApiResult> reply = co_await client.postJson(path, body);
    co_return acceptedTemplateData(reply);
}

QCoro::Task<TemplateListPage> fetchTemplatePage(QString path, TemplateListQuery query)
{
    const std::optional<QueryParameters> parameters = templateListQueryToParameters(query);
    TemplateListPage page;
    bool failed = false;
    QString cause;
    try {
        const TokenApiClient client = co_await createSignedInTokenClient();
        QNetworkRequest request = client.request(path, parameters);
        const HttpReply reply = co_await ApiConnection::exchange(QByteArrayLiteral("GET"), std::move(request));
        page = templateListPageFromReply(reply);
    } catch (...) {
        failed = true;
        // The text has to be taken inside the handler, since current_exception gives null once it
        // is left.
        cause = describeException(std::current_exception());
    }
    if (failed) {
        logError(cause);
        // A server message "x" arrives as ServiceError("x"), is described as "Exception: x" and
        // leaves here as "获取模版列表失败: Exception: x".
        throw ServiceError(QStringLiteral("获取模版列表失败: ") + cause);
    }
    co_return page;
}

} // namespace

TemplateListPage templateListPageFromReply(const HttpReply& reply)
{
    TemplateListPage page;
    // One reader per form the data can come in. Both write to the local page by reference, so page
    // must be declared first and outlive the parse; if neither runs, the default page is returned.
    const ApiDataReader readPage{[&page](const simdjson::dom::element& data) { page = templateListPageFromDom(data); },
                                 [&page](const Json& data) { page = templateListPageFromJson(data); }};
    const Result<ApiResult> result = parseApiEnvelope(reply, readPage);
    // The result serves only to detect a refusal; the page has already been filled by a reader.
    if (result.isLeft())
        throw ServiceError(result.failure().msg);
    return page;
}

QCoro::Task<TemplateListPage> ArticleTemplateRepository::fetchSystemTemplates(TemplateListQuery query) const
{
    // Hands on the inner task without being a coroutine itself. That task holds the path and query
    // by value and uses nothing of this repository object.
    return fetchTemplatePage(QString::fromLatin1(kSystemTemplatesPath), std::move(query));
}

QCoro::Task<TemplateListPage> ArticleTemplateRepository::fetchUserTemplates(TemplateListQuery query) const
{
    return fetchTemplatePage(QString::fromLatin1(kUserTemplatesPath), std::move(query));
}

QCoro::Task<ArticleTemplate> ArticleTemplateRepository::saveTemplateToServer(ArticleTemplate articleTemplate) const
{
    // Decided once, because the path, the body's form and whether the reply is read must all
    // agree.
    const bool creates = articleTemplate.isNew();
    const QString path = QString::fromLatin1(creates ? kCreatePath : kUpdatePath);
    ArticleTemplate saved = articleTemplate;
    bool failed = false;
    QString cause;
    try {
        Json body = creates ? templateCreateBody(articleTemplate) : templateUpdateBody(articleTemplate);
        // Awaited for updates too: a refusal is raised from here, so an update the server turned
        // down is not reported as saved.
        const Json data = co_await postTemplateData(path, std::move(body));
        // An update gives back the template as it was sent; the reply's data is not read.
        if (creates)
            saved = articleTemplateFromJson(data);
    } catch (...) {
        failed = true;
        cause = describeException(std::current_exception());
    }
    if (failed) {
        logError(QStringLiteral("保存模版失败: ") + cause);
        throw ServiceError(QStringLiteral("保存模版失败"));
    }
    co_return saved;
}

QCoro::Task<> ArticleTemplateRepository::deleteTemplateOnServer(QString id) const
{
    Json body = Json::object();
    body["id"] = jsonText(id);
    const QString path = QString::fromLatin1(kDeletePath);
    bool failed = false;
    QString cause;
    try {
        // The data given back is dropped; the wait matters because a refusal or a lost connection
        // is raised through it.
        co_await postTemplateData(path, std::move(body));
    } catch (...) {
        failed = true;
        cause = describeException(std::current_exception());
    }
    if (failed) {
        logError(cause);
        throw ServiceError(QStringLiteral("删除模版失败: ") + cause);
    }
}

QCoro::Task<ArticleTemplate> ArticleTemplateRepository::copyTemplateOnServer(QString templateId, QString name,
                                                                          QString description) const
{
    Json body = Json::object();
    body["template_id"] = jsonText(templateId);
    body["name"] = jsonText(name);
    body["description"] = jsonText(description);
    const QString path = QString::fromLatin1(kCopyPath);
    ArticleTemplate copy;
    bool failed = false;
    QString cause;
    try {
        const Json data = co_await postTemplateData(path, std::move(body));
        // Kept inside the try, so a reply that cannot be read as a template fails like a refused
        // copy. A reply without data gets here as a null Json.
        copy = articleTemplateFromJson(data);
    } catch (...) {
        failed = true;
        cause = describeException(std::current_exception());
    }
    if (failed) {
        logError(cause);
        throw ServiceError(QStringLiteral("复制模版失败: ") + cause);
    }
    co_return copy;
}

} // namespace mofan
