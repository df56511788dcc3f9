/*
 * Runs each cover or media change as a coroutine with the same three steps: copy the view list
 * pointer, await the matching ViewMediaService request, then hand the outcome to refreshAfter.
 * That static helper adds a ViewsEventRefreshView once the service has accepted the change, so the
 * values sent are not written into the list here. Code after each await uses just the coroutine's
 * own locals and parameters, not members, and a new action has to keep to that.
 */
#include "workspace/state/view_media_actions.h"

#include "workspace/state/view_list_bloc.h"

namespace mofan {

ViewMediaActions::ViewMediaActions(ViewMediaService service, std::shared_ptr<ViewListBloc> viewList)
    : service_(std::move(service)), viewList_(std::move(viewList))
{
}

// Each change copies the view list before its request: the actions may go
// while the request runs.
void ViewMediaActions::refreshAfter(const std::shared_ptr<ViewListBloc>& viewList, bool accepted,
                                    const ViewEntity& view)
{
    // A null list, or one closed while the request ran, gets no event; the caller still receives
    // the service's answer.
    if (accepted && viewList && !viewList->isClosed())
        viewList->add(ViewsEventRefreshView{view});
}

QCoro::Task<bool> ViewMediaActions::updateViewCoverType(ViewEntity view, CoverType type) const
{
    const auto viewList = viewList_;
    const bool accepted = co_await service_.updateViewCoverType(view, type);
    refreshAfter(viewList, accepted, view);
    co_return accepted;
}

// Acceptance and id are separate: an accepted reply without an id still refreshes the list, though
// the caller gets an empty optional.
QCoro::Task<std::optional<QString>> ViewMediaActions::addViewMediaItem(ViewEntity view, int position,
                                                                       QString url) const
{
    const auto viewList = viewList_;
    const ViewMediaAddReply reply = co_await service_.addViewMediaItem(view, position, url);
    refreshAfter(viewList, reply.accepted, view);
    co_return std::optional<QString>(reply.id);
}

QCoro::Task<bool> ViewMediaActions::updateViewMediaItem(ViewEntity view, int position, QString url,
                                                        std::optional<ViewMedia> item) const
{
    const auto viewList = viewList_;
    const bool accepted = co_await service_.updateViewMediaItem(view, position, url, item);
    refreshAfter(viewList, accepted, view);
    co_return accepted;
}

QCoro::Task<bool> ViewMediaActions::deleteViewMediaItem(ViewEntity view, ViewMedia item) const
{
    const auto viewList = viewList_;
    const bool accepted = co_await service_.deleteViewMediaItem(view, item);
    refreshAfter(viewList, accepted, view);
    co_return accepted;
}

// The service answers with a plain bool, so success is an optional holding an empty string and
// refusal is nullopt; callers must test whether a value is present, not its text.
QCoro::Task<std::optional<QString>> ViewMediaActions::addVideoCover(ViewEntity view, QString url) const
{
    const auto viewList = viewList_;
    const bool accepted = co_await service_.addVideoCover(view, url);
    refreshAfter(viewList, accepted, view);
    co_return accepted ? std::optional<QString>(QString()) : std::nullopt;
}

QCoro::Task<bool> ViewMediaActions::updateVideoCover(ViewEntity view, QString url, ViewMedia item) const
{
    const auto viewList = viewList_;
    const bool accepted = co_await service_.updateVideoCover(view, url, item);
    refreshAfter(viewList, accepted, view);
    co_return accepted;
}

QCoro::Task<bool> ViewMediaActions::deleteVideoCover(ViewEntity view, ViewMedia item) const
{
    const auto viewList = viewList_;
    const bool accepted = co_await service_.deleteVideoCover(view, item);
    refreshAfter(viewList, accepted, view);
    co_return accepted;
}

QCoro::Task<bool> ViewMediaActions::addVideo(ViewEntity view, QString path) const
{
    const auto viewList = viewList_;
    const bool accepted = co_await service_.addVideo(view, path);
    refreshAfter(viewList, accepted, view);
    co_return accepted;
}

// The service gets the video alone; `view` is needed just to tell the list which entry to read
// again.
QCoro::Task<bool> ViewMediaActions::updateVideo(ViewEntity view, ViewMedia video, QString path, QString extra) const
{
    const auto viewList = viewList_;
    const bool accepted = co_await service_.updateVideo(video, path, extra);
    refreshAfter(viewList, accepted, view);
    co_return accepted;
}

} // namespace mofan
