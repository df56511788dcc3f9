/*
 * Turns each call into one HTTP request: build the JSON body if there is one, await a client for
 * the signed-in user, send, and hand back the server's result as it came. The client is made anew
 * for each request, so none is kept between calls. creationDomainOptions differs: it builds on
 * creationDomains and turns refusals and exceptions alike into an empty optional.
 */
#include "virtual_humans/services/virtual_human_api.h"

#include "core/api/token_api_client.h"
#include "core/logging/log_text.h"
#include "records/json_read.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

namespace mofan {

QCoro::Task<Result<ApiResult>> VirtualHumanApi::list() const
{
    const TokenApiClient client = co_await createSignedInTokenClient();
    co_return co_await client.get(QString::fromLatin1(kListPath));
}

QCoro::Task<Result<ApiResult>> VirtualHumanApi::deleteVirtualHuman(QString id) const
{
    Json body = Json::object();
    body["id"] = jsonText(id);
    const TokenApiClient client = co_await createSignedInTokenClient();
    co_return co_await client.postJson(QString::fromLatin1(kDeletePath), body);
}

// The parameters are taken by value because they then live in the coroutine's frame; a reference
// could dangle once the first co_await suspends.
QCoro::Task<Result<ApiResult>> VirtualHumanApi::generateComplete(QString description, QString avatar,
                                                                 QStringList domainIds) const
{
    Json ids = Json::array();
    for (const QString& id : domainIds)
        ids.push_back(jsonText(id));
    Json body = Json::object();
    body["description"] = jsonText(description);
    body["avatar"] = jsonText(avatar);
    body["domain_ids"] = std::move(ids);
    const TokenApiClient client = co_await createSignedInTokenClient();
    co_return co_await client.postJson(QString::fromLatin1(kGeneratePath), body);
}

QCoro::Task<Result<ApiResult>> VirtualHumanApi::creationDomains() const
{
    const TokenApiClient client = co_await createSignedInTokenClient();
    co_return co_await client.get(QString::fromLatin1(kDomainsPath));
}

QCoro::Task<std::optional<QList<DomainOption>>> VirtualHumanApi::creationDomainOptions() const
{
    std::optional<QList<DomainOption>> options;
    QString error;
    try {
        const Result<ApiResult> reply = co_await creationDomains();
        // Throwing sends a refusal down the same path as a missing user or an unreadable list: the
        // catch below keeps the text for the log.
        if (reply.isLeft())
            throw std::runtime_error("Failed to load domains");
        // A reply without data is read as a null Json. options is assigned only after the parse
        // returns, so a throw leaves it empty.
        options = domainOptionsFromJson(reply.value().data.valueOr(Json()));
    } catch (...) {
        error = describeException(std::current_exception());
    }
    if (!error.isEmpty())
        qDebug().noquote() << QStringLiteral("获取领域失败: ") + error;
    co_return options;
}

QCoro::Task<Result<ApiResult>> VirtualHumanApi::createSimple(Json body) const
{
    const TokenApiClient client = co_await createSignedInTokenClient();
    co_return co_await client.postJson(QString::fromLatin1(kCreatePath), body);
}

QCoro::Task<Result<ApiResult>> VirtualHumanApi::updateSimple(Json body) const
{
    const TokenApiClient client = co_await createSignedInTokenClient();
    co_return co_await client.postJson(QString::fromLatin1(kUpdatePath), body);
}

QCoro::Task<Result<ApiResult>> VirtualHumanApi::generateProperty(Json body) const
{
    const TokenApiClient client = co_await createSignedInTokenClient();
    co_return co_await client.postJson(QString::fromLatin1(kGeneratePropertyPath), body);
}

} // namespace mofan
