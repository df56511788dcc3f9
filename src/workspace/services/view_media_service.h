#pragma once
// The requests of the cover editors: the cover layout of a view and the
// images among its media, for articles (with their places) and for videos
// (one cover). Each succeeds only on an accepted reply and then has the view
// list read the view again; a refused or failed request changes nothing and
// shows nothing. New images come as addresses already uploaded.
#include "core/images/cover_type.h"
#include "core/result/result.h"
#include "workspace/models/view_entity.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class ViewListBloc;

class ViewMediaService {
public:
    static constexpr const char* kAddPath = "/api/v1/user-workspace-view-add-media";
    static constexpr const char* kUpdatePath = "/api/v1/user-workspace-view-update-media";
    static constexpr const char* kDeletePath = "/api/v1/user-workspace-view-del-media";

    explicit ViewMediaService(std::shared_ptr<ViewListBloc> viewList);

    // {"view_id", "cover_type"}
    QCoro::Task<bool> updateViewCoverType(ViewEntity view, CoverType type) const;

    // Article covers. Adding gives the id of the new item (the first entry
    // of the reply's list); none when it failed or the reply has no entry.
    QCoro::Task<std::optional<QString>> addViewMediaItem(ViewEntity view, int position, QString url) const;
    // "id" is null without an item.
    QCoro::Task<bool> updateViewMediaItem(ViewEntity view, int position, QString url,
                                          std::optional<ViewMedia> item) const;
    QCoro::Task<bool> deleteViewMediaItem(ViewEntity view, ViewMedia item) const;

    // The video cover: no places. Adding gives "" on success.
    QCoro::Task<std::optional<QString>> addVideoCover(ViewEntity view, QString url) const;
    QCoro::Task<bool> updateVideoCover(ViewEntity view, QString url, ViewMedia item) const;
    QCoro::Task<bool> deleteVideoCover(ViewEntity view, ViewMedia item) const;

private:
    // Posts and, when accepted, refreshes the view; the reply when accepted.
    QCoro::Task<std::optional<ApiResult>> send(QString path, Json body, ViewEntity view) const;

    std::shared_ptr<ViewListBloc> viewList_;
};

} // namespace mofan
