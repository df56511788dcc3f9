#pragma once
// The router that shows a page: the one of the nearest RouterView above it.
class QWidget;

namespace mofan {

class AppRouter;

// nullptr when the widget is not (yet) shown by a router.
AppRouter* findRouter(const QWidget* widget);

} // namespace mofan
