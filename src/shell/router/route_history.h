#pragma once
// Browser-like back and forward between pages. The router is only ever told to
// go to a location; the visited locations and their extras live here. One
// instance for the process: it survives relaunches.
#include "shell/router/app_router.h"

#include <QPointer>
#include <deque>

namespace mofan {

struct RouteHistoryEntry {
    QString path;
    RouteExtra extra;
};

class RouteHistory {
public:
    static constexpr int kMaxEntries = 100;

    RouteHistory();
    static RouteHistory& instance();

    // The router that pages are shown in; set by the root view.
    void attach(AppRouter* router) { router_ = router; }
    AppRouter* router() const { return router_; }

    void pushRoute(const QString& path, const RouteExtra& extra = {});
    void goBack();
    void goForward();

    bool canGoBack() const { return back_.size() >= 2; }
    bool canGoForward() const { return !forward_.empty(); }
    const std::deque<RouteHistoryEntry>& backEntries() const { return back_; }
    const std::deque<RouteHistoryEntry>& forwardEntries() const { return forward_; }

private:
    void navigate(const RouteHistoryEntry& entry);

    std::deque<RouteHistoryEntry> back_;
    std::deque<RouteHistoryEntry> forward_;
    QPointer<AppRouter> router_;
};

} // namespace mofan
