#pragma once
// The shell's part of every run. Services: the file picker, how widget-free
// code shows toasts and the used-up points dialog. Frame-wide: the points
// balance. Launch steps: localisation, the window, the hot-key reset and the
// interface, whose root view takes the pages and holders the other parts
// contributed and builds the main frame around shell pages with the run's
// expired-login signal, profile request and relaunch.
#include <memory>

namespace mofan {

class AppComposition;
class Clock;
class ServiceRegistry;
struct RootViewOptions;
struct ShellContributions;

void registerShell(AppComposition& app);

// The root view as the interface step builds it: the contributed pages and
// app-wide holders, and around shell pages the main frame with the
// contributed extensions, the registry's expired-login bloc, the profile
// request, the relaunch and the update check.
RootViewOptions shellRootViewOptions(std::shared_ptr<const ShellContributions> contributions,
                                     ServiceRegistry& registry, Clock& clock);

} // namespace mofan
