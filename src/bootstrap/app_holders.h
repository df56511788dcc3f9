#pragma once
// The application-wide state holders of other parts that the root view hands
// to every page, each made on first use: the run's notification settings and
// the hot-topic overview (sent IndexEvent.init when made).
namespace mofan {

class RootView;
class ServiceRegistry;

void provideAppHolders(RootView& root, ServiceRegistry& registry);

} // namespace mofan
