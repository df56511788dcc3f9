/*
 * Posts a text and a domain id through a client made for the signed-in user and reads the reply's
 * data as a template, leaving exceptions to whoever awaits the task.
 */
#include "article_templates/services/template_extraction_service.h"

#include "core/api/service_error.h"
#include "core/api/token_api_client.h"
#include "records/json.h"
#include "records/json_read.h"

namespace mofan {

QCoro::Task<ArticleTemplate> TemplateExtractionService::generateTemplate(QString content, QString domainId) const
{
    Json body = Json::object();
    body["content"] = jsonText(content);
    body["domain_id"] = jsonText(domainId);
    const QString path = QString::fromLatin1(kGeneratePath);
    const TokenApiClient client = co_await createSignedInTokenClient();
    Result<ApiResult> reply = co_await client.postJson(path, body);
    if (reply.isLeft())
        throw ServiceError(reply.failure().msg);
    // Refers into reply, a local of the coroutine that outlives the read below. Absent data is
    // read as a null Json.
    const Nullable<Json>& data = reply.value().data;
    // The server has stored the template; reading it only proves the reply is one.
    ArticleTemplate extracted = articleTemplateFromJson(data ? data.value() : Json());
    co_return extracted;
}

} // namespace mofan
