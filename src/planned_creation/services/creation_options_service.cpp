/*
 * Makes one GET request with the signed-in user's client and gives either the parsed option fields
 * or the failure of the reply.
 */
#include "planned_creation/services/creation_options_service.h"

#include "core/api/token_api_client.h"

namespace mofan {

QCoro::Task<Result<QList<CreationConfigField>>> fetchCreationOptions()
{
    const TokenApiClient client = co_await createSignedInTokenClient();
    QueryParameters query;
    query.insert(QStringLiteral("card_id"), QString::fromLatin1(kCreationConfigCardId));
    const std::optional<QueryParameters> queryParameters = query;
    const QString path = QString::fromLatin1(kCreationConfigPath);
    const Result<ApiResult> reply = co_await client.get(path, queryParameters);
    if (reply.isLeft())
        co_return Result<QList<CreationConfigField>>::left(reply.failure());
    // A reply can arrive and still report no success; that too ends as a left.
    if (!reply.value().success)
        co_return Result<QList<CreationConfigField>>::left(ApiFailure::fromResult(reply.value()));
    // Missing data goes to the reader as JSON null, which leaves the verdict on it to the reader.
    const CreationConfig config = creationConfigFromJson(reply.value().data.valueOr(Json()));
    QList<CreationConfigField> fields = config.fields;
    co_return Result<QList<CreationConfigField>>::right(fields);
}

} // namespace mofan
