/*
 * Adds, replaces and removes the cover image of a video record on the server. Each platform has a
 * set of paths naming its three endpoints and the body key for the record's id, and the three
 * operations take such a set and share one posting helper. That helper turns refusals and
 * exceptions into an empty optional after logging them, so the operations report failure by their
 * result instead of throwing.
 */
#include "publishers/video_cover_media.h"

#include "core/api/token_api_client.h"
#include "core/logging/log.h"
#include "records/json_read.h"
#include "workspace/services/view_media_service.h"

#include <exception>

namespace mofan {

namespace {

// The reply's data when the server accepted the request; none when it
// refused, did not answer or nobody is signed in.
QCoro::Task<std::optional<Json>> postCoverMedia(QString path, Json body)
{
    try {
        const TokenApiClient client = co_await createSignedInTokenClient();
        const Result<ApiResult> reply = co_await client.postJson(path, body);
        // An accepted reply without data still gives a filled optional holding a null Json. That
        // keeps "accepted, nothing returned" apart from a failure, which update and remove rely
        // on.
        if (reply.isRight())
            co_return reply.value().data.valueOr(Json());
        logWarning(QStringLiteral("[VideoCover] ") + path + QStringLiteral(" refused: ") + reply.failure().msg);
    } catch (const std::exception& error) {
        logWarning(QStringLiteral("[VideoCover] ") + path + QStringLiteral(" failed: ") + QString::fromUtf8(error.what()));
    }
    co_return std::nullopt;
}

} // namespace

const VideoCoverMediaPaths& douyinCoverMediaPaths()
{
    // A function-local static is built once, on the first call, and lasts until the program ends,
    // so the returned reference stays valid for callers that keep it.
    static const VideoCoverMediaPaths paths {"/api/v1/douyin-view-add-media", "/api/v1/douyin-view-update-media",
                                             "/api/v1/douyin-view-del-media", "douyin_view_id"};
    return paths;
}

const VideoCoverMediaPaths& kuaishouCoverMediaPaths()
{
    static const VideoCoverMediaPaths paths {"/api/v1/kuaishou-view-add-media", "/api/v1/kuaishou-view-update-media",
                                             "/api/v1/kuaishou-view-del-media", "kuaishou_view_id"};
    return paths;
}

const VideoCoverMediaPaths& shipinhaoCoverMediaPaths()
{
    // The closing true sets typed, which makes addVideoCoverMedia() send a media type along with
    // the image.
    static const VideoCoverMediaPaths paths {"/api/v1/shipinhao-view-add-media",
                                             "/api/v1/shipinhao-view-update-media",
                                             "/api/v1/shipinhao-view-del-media", "shipinhao_view_id", true};
    return paths;
}

QCoro::Task<std::optional<QString>> addVideoCoverMedia(VideoCoverMediaPaths paths, QString recordId,
                                                       QString objectKey)
{
    // For record "7" and object key "a.png" on Channels the body is {"shipinhao_view_id": "7",
    // "media_url": ["a.png"], "media_type": "image"}. The URL is a list here, even for one image,
    // whereas an update sends a plain string.
    Json body = Json::object();
    body[paths.recordKey] = jsonText(recordId);
    body["media_url"] = Json::array({jsonText(objectKey)});
    if (paths.typed)
        body["media_type"] = "image";
    const std::optional<Json> data = co_await postCoverMedia(QString::fromLatin1(paths.add), std::move(body));
    // Stops before looking for an id, since a failed request has no data to read one from.
    if (!data)
        co_return std::nullopt;
    co_return firstAddedMediaId(*data);
}

QCoro::Task<bool> updateVideoCoverMedia(VideoCoverMediaPaths paths, QString mediaId, QString objectKey)
{
    Json body = Json::object();
    // This is the id of the media entry, not of the record, so paths.recordKey plays no part in
    // updates or removals.
    body["id"] = jsonText(mediaId);
    body["media_url"] = jsonText(objectKey);
    const std::optional<Json> data = co_await postCoverMedia(QString::fromLatin1(paths.update), std::move(body));
    // Success means the server accepted the request; the content of the reply is ignored, so null
    // data also counts as true.
    co_return data.has_value();
}

QCoro::Task<bool> removeVideoCoverMedia(VideoCoverMediaPaths paths, QString mediaId)
{
    Json body = Json::object();
    body["id"] = jsonText(mediaId);
    const std::optional<Json> data = co_await postCoverMedia(QString::fromLatin1(paths.remove), std::move(body));
    co_return data.has_value();
}

} // namespace mofan
