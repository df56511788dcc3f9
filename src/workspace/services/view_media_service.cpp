/*
 * Builds the JSON bodies for a view's cover type and media items and posts them through
 * WorkspaceViewApi::post, one request per method. The methods keep no state between calls: each
 * fills an object from its arguments and passes it to sendViewMedia, where a refusal and a thrown
 * error both become an empty optional. What is left for the caller is whether a reply came back,
 * and for a new article cover also the id read from it.
 */
#include "workspace/services/view_media_service.h"

#include "core/result/result.h"
#include "records/json_read.h"
#include "workspace/services/workspace_view_api.h"

#include <exception>

namespace mofan {

namespace {

// Add requests carry "media_url" as a list even for a single address, so "u" goes out as ["u"].
// Update requests send the bare text instead; the two shapes are not interchangeable.
Json urlList(const QString& url)
{
    return Json::array({jsonText(url)});
}

// Names an existing item by its id. Deletes send this body as it is, while updates put their
// changed fields on top of it.
Json itemIdBody(const ViewMedia& item)
{
    Json body = Json::object();
    body["id"] = jsonText(item.id);
    return body;
}

// The reply when the server accepted the request; none when it refused or
// did not answer.
QCoro::Task<std::optional<ApiResult>> sendViewMedia(QString path, Json body)
{
    try {
        // The await stays inside the try because an error thrown by the request surfaces here, and
        // the callers have no handler of their own.
        const Result<ApiResult> reply = co_await WorkspaceViewApi::post(path, std::move(body));
        if (reply.isLeft())
            co_return std::nullopt;
        co_return reply.value();
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

} // namespace

std::optional<QString> firstAddedMediaId(const Json& data)
{
    // The order of the tests matters: front() needs a non-empty array, and the key lookup below
    // needs an object.
    if (!data.is_array() || data.empty() || !data.front().is_object())
        return std::nullopt;
    const Json* id = data.front().contains("id") ? &data.front()["id"] : nullptr;
    // A whole number such as 42 comes out as the text "42". A fraction, a null or a missing id
    // gives none.
    if (!id || !(id->is_string() || id->is_number_integer()))
        return std::nullopt;
    return id->is_string() ? QString::fromStdString(id->get<std::string>()) : QString::number(id->get<std::int64_t>());
}

QCoro::Task<bool> ViewMediaService::updateViewCoverType(ViewEntity view, CoverType type) const
{
    Json body = Json::object();
    body["view_id"] = jsonText(view.id);
    body["cover_type"] = coverTypeNumber(type);
    // The cover type belongs to the view and not to a media item, so this goes to the view's
    // update path instead of this class's own kUpdatePath.
    const auto reply = co_await sendViewMedia(QString::fromLatin1(WorkspaceViewApi::kUpdatePath), std::move(body));
    co_return reply.has_value();
}

QCoro::Task<ViewMediaAddReply> ViewMediaService::addViewMediaItem(ViewEntity view, int position, QString url) const
{
    Json body = Json::object();
    body["view_id"] = jsonText(view.id);
    body["user_workspace_id"] = jsonText(view.userWorkspaceID);
    body["media_url"] = urlList(url);
    body["sort_order"] = position;
    const auto reply = co_await sendViewMedia(QString::fromLatin1(kAddPath), std::move(body));
    ViewMediaAddReply added;
    if (reply) {
        added.accepted = true;
        // Absent data is read as JSON null, which yields no id, so a reply can be accepted and
        // still have none.
        added.id = firstAddedMediaId(reply->data.valueOr(Json()));
    }
    co_return added;
}

QCoro::Task<bool> ViewMediaService::updateViewMediaItem(ViewEntity view, int position, QString url,
                                                        std::optional<ViewMedia> item) const
{
    Json body = Json::object();
    // The key stays in the body as an explicit null when there is no item; it is not left out.
    body["id"] = item ? jsonText(item->id) : Json(nullptr);
    body["media_url"] = jsonText(url);
    body["sort_order"] = position;
    const auto reply = co_await sendViewMedia(QString::fromLatin1(kUpdatePath), std::move(body));
    co_return reply.has_value();
}

QCoro::Task<bool> ViewMediaService::deleteViewMediaItem(ViewEntity view, ViewMedia item) const
{
    const auto reply = co_await sendViewMedia(QString::fromLatin1(kDeletePath), itemIdBody(item));
    co_return reply.has_value();
}

QCoro::Task<bool> ViewMediaService::addVideoCover(ViewEntity view, QString url) const
{
    Json body = Json::object();
    body["user_workspace_id"] = jsonText(view.userWorkspaceID);
    body["view_id"] = jsonText(view.id);
    body["media_url"] = urlList(url);
    const auto reply = co_await sendViewMedia(QString::fromLatin1(kAddPath), std::move(body));
    co_return reply.has_value();
}

QCoro::Task<bool> ViewMediaService::updateVideoCover(ViewEntity view, QString url, ViewMedia item) const
{
    Json body = itemIdBody(item);
    body["media_url"] = jsonText(url);
    const auto reply = co_await sendViewMedia(QString::fromLatin1(kUpdatePath), std::move(body));
    co_return reply.has_value();
}

QCoro::Task<bool> ViewMediaService::deleteVideoCover(ViewEntity view, ViewMedia item) const
{
    const auto reply = co_await sendViewMedia(QString::fromLatin1(kDeletePath), itemIdBody(item));
    co_return reply.has_value();
}

QCoro::Task<bool> ViewMediaService::addVideo(ViewEntity view, QString path) const
{
    Json body = Json::object();
    body["view_id"] = jsonText(view.id);
    body["user_workspace_id"] = jsonText(view.userWorkspaceID);
    body["media_url"] = urlList(path);
    // Cover and video share the add path; apart from the address, this field is what sets the body
    // apart from addVideoCover's.
    body["media_type"] = "video";
    const auto reply = co_await sendViewMedia(QString::fromLatin1(kAddPath), std::move(body));
    co_return reply.has_value();
}

QCoro::Task<bool> ViewMediaService::updateVideo(ViewMedia video, QString path, QString extra) const
{
    Json body = itemIdBody(video);
    body["media_url"] = jsonText(path);
    // The report travels as one string value and not as a nested object, and it is not parsed
    // here.
    body["extra"] = jsonText(extra);
    const auto reply = co_await sendViewMedia(QString::fromLatin1(kUpdatePath), std::move(body));
    co_return reply.has_value();
}

} // namespace mofan
