#pragma once
// The process-wide service registry for one test: empty when the guard is
// made, emptied again when it goes, also when an ASSERT ends the test early.
//
//   test::ScopedRegistry registry;
//   registry->registerFactory<KeyValueStore>([] { return std::make_shared<PreferencesKeyValueStore>(); });
#include "core/registry/service_registry.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <exception>

namespace mofan::test {

class ScopedRegistry {
public:
    ScopedRegistry() { reset(); }
    ~ScopedRegistry() { reset(); }
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

    ServiceRegistry& operator*() const { return ServiceRegistry::instance(); }
    ServiceRegistry* operator->() const { return &ServiceRegistry::instance(); }

private:
    static void reset()
    {
        try {
            runTask(ServiceRegistry::instance().reset());
        } catch (const std::exception& e) {
            ADD_FAILURE() << "resetting the service registry failed: " << e.what();
        }
    }
};

} // namespace mofan::test
