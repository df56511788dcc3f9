#pragma once
// A page that stays when its own location is opened again while it is
// shown: the router view hands it the new extra instead of building the page
// anew, and the page decides what the extra asks of it.
#include "shell/router/app_router.h"

namespace mofan {

class RouteExtraTaker {
public:
    virtual void takeRouteExtra(const RouteExtra& extra) = 0;

protected:
    ~RouteExtraTaker() = default;
};

} // namespace mofan
