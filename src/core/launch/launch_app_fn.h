#pragma once
// How sign-in screens start the application anew for the stored user: the
// launcher's serialised launchApp, handed in by whoever makes the blocs.
#include <QCoro/QCoroTask>

#include <functional>

namespace mofan {

using LaunchAppFn = std::function<QCoro::Task<>()>;

} // namespace mofan
