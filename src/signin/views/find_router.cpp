/*
 * Walks up the parent chain, starting with the widget itself, and returns the router of the first
 * RouterView it meets.
 */
#include "signin/views/find_router.h"

#include "shell/router/router_view.h"

namespace mofan {

AppRouter* findRouter(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<const RouterView*>(w))
            return view->router();
    }
    return nullptr;
}

} // namespace mofan
