#pragma once
// What a page is built with: the extra its route was opened with and the
// root view it is shown in, whose app-wide holders (the appearance settings,
// what other parts provide) it may read.
#include "shell/router/app_router.h"

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

namespace mofan {

class RootView;

struct PageContext {
    const RouteExtra& extra;
    RootView& root;
};

using RootPageBuilder = std::function<QWidget*(const PageContext&)>;
// Page builders by route path.
using RootPageTable = QHash<QString, RootPageBuilder>;

} // namespace mofan
