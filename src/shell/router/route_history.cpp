/*
 * Keeps a back and a forward stack of locations and tells the attached router to go to whatever
 * ends up on top of the back stack. That top is the history's current page, so the back stack
 * keeps at least one entry, at first "/my".
 */
#include "shell/router/route_history.h"

namespace mofan {

RouteHistory::RouteHistory()
{
    back_.push_back({QStringLiteral("/my"), {}});
}

RouteHistory& RouteHistory::instance()
{
    static RouteHistory history;
    return history;
}

void RouteHistory::pushRoute(const QString& path, const RouteExtra& extra)
{
    // A push ends the forward branch: after A, B and back to A, pushing C leaves A, C and nothing
    // to go forward to.
    forward_.clear();
    if (back_.empty() || back_.back().path != path) {
        back_.push_back({path, extra});
        if (back_.size() > kMaxEntries)
            back_.pop_front();
    }
    // A repeated push of the page shown only updates its extra.
    back_.back() = {path, extra};
    navigate(back_.back());
}

void RouteHistory::goBack()
{
    if (back_.size() <= 1)
        return;
    forward_.push_back(std::move(back_.back()));
    back_.pop_back();
    navigate(back_.back());
}

void RouteHistory::goForward()
{
    if (forward_.empty())
        return;
    back_.push_back(std::move(forward_.back()));
    forward_.pop_back();
    navigate(back_.back());
}

void RouteHistory::navigate(const RouteHistoryEntry& entry)
{
    if (router_)
        router_->go(entry.path, entry.extra);
}

} // namespace mofan
