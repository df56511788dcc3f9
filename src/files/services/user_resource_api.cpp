/*
 * Builds the JSON bodies for listing, searching and deleting cloud files and sends them through
 * one helper, post(). Listing and searching share a path and differ in the body, which carries
 * "query" for one and "file_name" for the other. The public methods only prepare the body and hand
 * on the helper's task.
 */
#include "files/services/user_resource_api.h"

#include "core/api/token_api_client.h"
#include "records/json_read.h"

namespace mofan {

// Path and body are taken by value because they must survive the wait for the client. The reply is
// awaited here, not passed on as a task, so that the local client lives until it arrives.
QCoro::Task<Result<ApiResult>> UserResourceApi::post(QString path, Json body)
{
    const TokenApiClient client = co_await createSignedInTokenClient();
    co_return co_await client.postJson(path, body);
}

QCoro::Task<Result<ApiResult>> UserResourceApi::listPage(std::int64_t beforeId, QString fileType, QString query) const
{
    Json body = Json::object();
    body["before_id"] = beforeId;
    body["file_type"] = jsonText(fileType);
    body["query"] = jsonText(query);
    return post(QString::fromLatin1(kListPath), std::move(body));
}

QCoro::Task<Result<ApiResult>> UserResourceApi::searchByName(QString fileType, QString fileName) const
{
    Json body = Json::object();
    body["before_id"] = 0;
    body["file_type"] = jsonText(fileType);
    body["file_name"] = jsonText(fileName);
    return post(QString::fromLatin1(kListPath), std::move(body));
}

QCoro::Task<Result<ApiResult>> UserResourceApi::deleteResources(QStringList ids) const
{
    Json list = Json::array();
    for (const QString& id : ids)
        list.push_back(jsonText(id));
    Json body = Json::object();
    body["ids"] = std::move(list);
    return post(QString::fromLatin1(kDeletePath), std::move(body));
}

} // namespace mofan
