#pragma once
// The server calls on workspace views. Each takes a fresh client for the
// signed-in user and posts a JSON body; a refusal gives the failure, no
// signed-in user throws ServiceError and a transport error throws
// TransportError.
#include "core/result/result.h"
#include "records/json.h"
#include "records/maybe.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <cstdint>

namespace mofan {

class WorkspaceViewApi {
public:
    static constexpr const char* kPaginatePath = "/api/v1/user-workspace-views-paginate";
    static constexpr const char* kCreatePath = "/api/v1/create-workspace-view";
    static constexpr const char* kCopyPath = "/api/v1/copy-workspace-view";
    static constexpr const char* kDeletePath = "/api/v1/delete-workspace-view";
    static constexpr const char* kViewPath = "/api/v1/user-workspace-view";
    static constexpr const char* kUpdatePath = "/api/v1/update-workspace-view";
    static constexpr const char* kAddMediaPath = "/api/v1/user-workspace-view-add-media";

    // {"user_workspace_id", "before_id", "limit"}; data {"data": [view], "has_more"}.
    QCoro::Task<Result<ApiResult>> paginate(QString workspaceId, std::int64_t beforeId, int limit) const;
    // {"user_workspace_id", "view_type", "content", "title"}, absent values as null; data: the new view.
    QCoro::Task<Result<ApiResult>> createView(QString workspaceId, Nullable<QString> viewType,
                                              Nullable<QString> content, Nullable<QString> title) const;
    // {"view_id"}; data: the copy.
    QCoro::Task<Result<ApiResult>> copyView(QString viewId) const;
    // {"view_id"}
    QCoro::Task<Result<ApiResult>> deleteView(QString viewId) const;
    // {"view_id"}; data: the view with its content.
    QCoro::Task<Result<ApiResult>> fetchView(QString viewId) const;
    // {"view_id", "name"}
    QCoro::Task<Result<ApiResult>> renameView(QString viewId, QString name) const;

    // {"view_id", "cover_type"}
    QCoro::Task<Result<ApiResult>> updateCoverType(QString viewId, int coverType) const;
    // {"view_id", "user_workspace_id", "media_url": [urls], "sort_order"}
    QCoro::Task<Result<ApiResult>> addMedia(QString viewId, QString workspaceId, QStringList urls,
                                            int sortOrder) const;

    // Any other request on views: `body` posted to `path`.
    static QCoro::Task<Result<ApiResult>> post(QString path, Json body);
};

} // namespace mofan
