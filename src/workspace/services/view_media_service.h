#pragma once
// The requests of the cover editors: the cover layout of a view and the
// images among its media, for articles (with their places) and for videos
// (one cover). Each tells whether the server accepted it; a refused or failed
// request gives false and nothing else. New images come as addresses already
// uploaded. Reading the view again after a change is the caller's business
// (ViewMediaActions).
#include "core/images/cover_type.h"
#include "core/result/result.h"
#include "records/json_fwd.h"
#include "workspace/models/view_entity.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mofan {

// The answer to an article cover's add request: accepted or not, and the id
// of the new item (the first entry of the reply's list) when the reply has one.
struct ViewMediaAddReply {
    bool accepted = false;
    std::optional<QString> id;
};

// The id of the first entry of an add-media reply's list of new items (a
// text or a whole number), none when the data holds no such entry.
std::optional<QString> firstAddedMediaId(const Json& data);

class ViewMediaService {
public:
    static constexpr const char* kAddPath = "/api/v1/user-workspace-view-add-media";
    static constexpr const char* kUpdatePath = "/api/v1/user-workspace-view-update-media";
    static constexpr const char* kDeletePath = "/api/v1/user-workspace-view-del-media";

    // {"view_id", "cover_type"}
    QCoro::Task<bool> updateViewCoverType(ViewEntity view, CoverType type) const;

    // Article covers. "id" is null in an update without an item.
    QCoro::Task<ViewMediaAddReply> addViewMediaItem(ViewEntity view, int position, QString url) const;
    QCoro::Task<bool> updateViewMediaItem(ViewEntity view, int position, QString url,
                                          std::optional<ViewMedia> item) const;
    QCoro::Task<bool> deleteViewMediaItem(ViewEntity view, ViewMedia item) const;

    // The video cover: no places.
    QCoro::Task<bool> addVideoCover(ViewEntity view, QString url) const;
    QCoro::Task<bool> updateVideoCover(ViewEntity view, QString url, ViewMedia item) const;
    QCoro::Task<bool> deleteVideoCover(ViewEntity view, ViewMedia item) const;

    // The video itself. Adding sends the local file's path as it is (the file
    // is not uploaded) with "media_type" "video"; an update sends the path the
    // player opened and the whole report of the player as JSON text ("extra").
    QCoro::Task<bool> addVideo(ViewEntity view, QString path) const;
    QCoro::Task<bool> updateVideo(ViewMedia video, QString path, QString extra) const;
};

} // namespace mofan
