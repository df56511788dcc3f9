/*
 * Shapes the JSON body of each workspace view request and hands it to post, the one place where a
 * client is obtained and the request sent. The named methods are plain functions that return
 * post's task, so errors thrown while sending reach the caller when it awaits that task.
 */
#include "workspace/services/workspace_view_api.h"

#include "core/api/token_api_client.h"
#include "records/json_read.h"

namespace mofan {

namespace {

Json viewIdBody(const QString& viewId)
{
    Json body = Json::object();
    body["view_id"] = jsonText(viewId);
    return body;
}

} // namespace

// Path and body are taken by value so that the coroutine owns them while it is suspended;
// references to a caller's locals could dangle by then.
QCoro::Task<Result<ApiResult>> WorkspaceViewApi::post(QString path, Json body)
{
    const TokenApiClient client = co_await createSignedInTokenClient();
    // The client is a local of this coroutine and so stays alive until the reply is in.
    co_return co_await client.postJson(path, body);
}

QCoro::Task<Result<ApiResult>> WorkspaceViewApi::paginate(QString workspaceId, std::int64_t beforeId, int limit) const
{
    Json body = Json::object();
    body["user_workspace_id"] = jsonText(workspaceId);
    // The cursor is sent as a number, although view ids are handled as text elsewhere;
    // ViewListBloc converts the last listed id before it calls this.
    body["before_id"] = beforeId;
    body["limit"] = limit;
    return post(QString::fromLatin1(kPaginatePath), std::move(body));
}

QCoro::Task<Result<ApiResult>> WorkspaceViewApi::createView(QString workspaceId, Nullable<QString> viewType,
                                                            Nullable<QString> content, Nullable<QString> title) const
{
    Json body = Json::object();
    body["user_workspace_id"] = jsonText(workspaceId);
    body["view_type"] = jsonNullableText(viewType);
    body["content"] = jsonNullableText(content);
    body["title"] = jsonNullableText(title);
    return post(QString::fromLatin1(kCreatePath), std::move(body));
}

QCoro::Task<Result<ApiResult>> WorkspaceViewApi::copyView(QString viewId) const
{
    return post(QString::fromLatin1(kCopyPath), viewIdBody(viewId));
}

QCoro::Task<Result<ApiResult>> WorkspaceViewApi::deleteView(QString viewId) const
{
    return post(QString::fromLatin1(kDeletePath), viewIdBody(viewId));
}

QCoro::Task<Result<ApiResult>> WorkspaceViewApi::fetchView(QString viewId) const
{
    return post(QString::fromLatin1(kViewPath), viewIdBody(viewId));
}

QCoro::Task<Result<ApiResult>> WorkspaceViewApi::renameView(QString viewId, QString name) const
{
    Json body = viewIdBody(viewId);
    body["name"] = jsonText(name);
    // Renaming and changing the cover type share this path; the field sent along with "view_id"
    // tells what changes.
    return post(QString::fromLatin1(kUpdatePath), std::move(body));
}

QCoro::Task<Result<ApiResult>> WorkspaceViewApi::updateCoverType(QString viewId, int coverType) const
{
    Json body = viewIdBody(viewId);
    body["cover_type"] = coverType;
    return post(QString::fromLatin1(kUpdatePath), std::move(body));
}

QCoro::Task<Result<ApiResult>> WorkspaceViewApi::addMedia(QString viewId, QString workspaceId, QStringList urls,
                                                          int sortOrder) const
{
    Json body = viewIdBody(viewId);
    body["user_workspace_id"] = jsonText(workspaceId);
    // Made an array from the start, so that an empty list of addresses goes out as [] and not as
    // null.
    Json list = Json::array();
    for (const QString& url : urls)
        list.push_back(jsonText(url));
    body["media_url"] = std::move(list);
    body["sort_order"] = sortOrder;
    return post(QString::fromLatin1(kAddMediaPath), std::move(body));
}

} // namespace mofan
