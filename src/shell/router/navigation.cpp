/*
 * Sends page moves to one of two routers: shell pages use the one attached to the process-wide
 * history, top-level pages the one whose view contains the calling widget. Where no router is
 * found, the move shows nothing.
 */
#include "shell/router/navigation.h"

#include "shell/router/route_history.h"
#include "shell/router/router_view.h"

namespace mofan {

namespace {

// The router of the nearest RouterView above the widget.
AppRouter* routerShowing(const QWidget* widget)
{
    // The search starts at the widget itself, so a RouterView passed in finds its own router; a
    // null widget gives null.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<const RouterView*>(w))
            return view->router();
    }
    return nullptr;
}

} // namespace

void goToPage(const QString& path, const RouteExtra& extra)
{
    RouteHistory::instance().pushRoute(path, extra);
}

void goToPageOutsideHistory(const QString& path, const RouteExtra& extra)
{
    // Null before a router is attached and again once it is destroyed, as the history holds a
    // QPointer.
    if (AppRouter* router = RouteHistory::instance().router())
        router->go(path, extra);
}

void goToPreviousPage()
{
    RouteHistory::instance().goBack();
}

void replaceTopLevelPage(const QWidget* from, const QString& path, const RouteExtra& extra)
{
    if (AppRouter* router = routerShowing(from))
        router->go(path, extra);
}

void stackTopLevelPage(const QWidget* from, const QString& path, const RouteExtra& extra)
{
    if (AppRouter* router = routerShowing(from))
        router->push(path, extra);
}

void leaveTopLevelPage(const QWidget* from)
{
    if (AppRouter* router = routerShowing(from); router && router->canPop())
        router->pop();
}

} // namespace mofan
