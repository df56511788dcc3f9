#pragma once
// What the cover editors do to a view's cover and media: each change goes to
// the server through ViewMediaService and, once accepted, the view list reads
// the view again (ViewsEvent.refreshView). A refused or failed change leaves
// the list as it was and shows nothing.
#include "workspace/services/view_media_service.h"

#include <memory>

namespace mofan {

class ViewListBloc;

class ViewMediaActions {
public:
    ViewMediaActions(ViewMediaService service, std::shared_ptr<ViewListBloc> viewList);

    QCoro::Task<bool> updateViewCoverType(ViewEntity view, CoverType type) const;

    // Article covers. Adding gives the id of the new item; none when it was
    // refused or the reply has no entry.
    QCoro::Task<std::optional<QString>> addViewMediaItem(ViewEntity view, int position, QString url) const;
    QCoro::Task<bool> updateViewMediaItem(ViewEntity view, int position, QString url,
                                          std::optional<ViewMedia> item) const;
    QCoro::Task<bool> deleteViewMediaItem(ViewEntity view, ViewMedia item) const;

    // The video cover. Adding gives "" once accepted.
    QCoro::Task<std::optional<QString>> addVideoCover(ViewEntity view, QString url) const;
    QCoro::Task<bool> updateVideoCover(ViewEntity view, QString url, ViewMedia item) const;
    QCoro::Task<bool> deleteVideoCover(ViewEntity view, ViewMedia item) const;

    // The video of a video document (see ViewMediaService).
    QCoro::Task<bool> addVideo(ViewEntity view, QString path) const;
    QCoro::Task<bool> updateVideo(ViewEntity view, ViewMedia video, QString path, QString extra) const;

private:
    // After an accepted change: the view list reads the view again.
    static void refreshAfter(const std::shared_ptr<ViewListBloc>& viewList, bool accepted, const ViewEntity& view);

    ViewMediaService service_;
    std::shared_ptr<ViewListBloc> viewList_;
};

} // namespace mofan
