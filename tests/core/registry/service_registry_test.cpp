// ServiceRegistry: lifetimes of each kind, reset with disposal, caller errors.
#include <gtest/gtest.h>

#include "core/clock/fake_clock.h"
#include "core/registry/service_registry.h"
#include "support/async.h"

#include <string>
#include <vector>

using namespace mofan;

namespace {

struct Store {
    int id = 0;
};
struct UserHolder {
    std::string user;
};
struct Launcher {
    std::string name;
};
struct Monitor {};
struct Cache {
    int ready = 0;
};
// Not registered in any test; it stands for the type that a lookup cannot find.
struct Unknown {};

// Only logic errors are turned into text; an exception of another kind passes through and fails
// the test. The text "no error" has none of the expected messages in it, so a call that wrongly
// succeeds is noticed.
std::string errorOf(const std::function<void()>& lookup)
{
    try {
        lookup();
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(ServiceRegistry, EachKindHandsOutObjectsWithItsLifetime)
{
    ServiceRegistry registry;
    int made = 0;
    // The counter numbers the objects, which shows that the factory ran once for each lookup.
    registry.registerFactory<Store>([&] { return std::make_shared<Store>(Store{++made}); });
    registry.registerFactoryParam<UserHolder, std::string>([](const std::string& user) {
        return std::make_shared<UserHolder>(UserHolder{user});
    });
    auto single = std::make_shared<Launcher>(Launcher{"given"});
    registry.registerSingleton<Launcher>(single);
    int lazyMade = 0;
    registry.registerLazySingleton<Monitor>([&] {
        ++lazyMade;
        return std::make_shared<Monitor>();
    });

    EXPECT_NE(registry.get<Store>(), registry.get<Store>());
    EXPECT_EQ(made, 2);
    auto a = registry.get<UserHolder>(std::string("alice"));
    EXPECT_EQ(a->user, "alice");
    // The same parameter still gives a new object, so nothing is cached by parameter value.
    EXPECT_NE(a, registry.get<UserHolder>(std::string("alice")));
    EXPECT_EQ(registry.get<Launcher>(), single);

    // Registering a lazy singleton must not make it; it counts as ready only after the first get,
    // and later gets return that same object.
    EXPECT_EQ(lazyMade, 0);
    EXPECT_FALSE(registry.isReady<Monitor>());
    auto monitor = registry.get<Monitor>();
    EXPECT_EQ(registry.get<Monitor>(), monitor);
    EXPECT_EQ(lazyMade, 1);
    EXPECT_TRUE(registry.isRegistered<Monitor>());
    EXPECT_FALSE(registry.isRegistered<Unknown>());
    EXPECT_EQ(registry.getIfRegistered<Monitor>(), monitor);
    // Unlike get, this lookup answers with null for an unregistered type instead of throwing.
    EXPECT_EQ(registry.getIfRegistered<Unknown>(), nullptr);
}

// Time comes from a fake clock, so the 100 ms delay passes only when the test advances it and the
// state in between can be examined.
TEST(ServiceRegistry, AsynchronousSingletonIsHandedOutOnceItsTaskFinished)
{
    FakeClock clock;
    ServiceRegistry registry;
    int started = 0;
    registry.registerAsyncSingleton<Cache>([&clock, &started]() -> QCoro::Task<std::shared_ptr<Cache>> {
        ++started;
        co_await clock.delay(100);
        co_return std::make_shared<Cache>(Cache{1});
    });
    EXPECT_EQ(started, 1); // starts at registration
    EXPECT_TRUE(registry.isRegistered<Cache>());
    EXPECT_FALSE(registry.isReady<Cache>());
    // A lookup before the task has finished throws; it does not wait and does not return null.
    EXPECT_NE(errorOf([&] { registry.get<Cache>(); }).find("is not ready yet"), std::string::npos);

    // Advancing the clock resumes the waiting coroutine, and the registry must be ready at once,
    // without a turn of the event loop.
    clock.advance(100);
    ASSERT_TRUE(registry.isReady<Cache>());
    EXPECT_EQ(registry.get<Cache>()->ready, 1);
    EXPECT_EQ(registry.get<Cache>(), registry.get<Cache>());
}

// Launcher is made before Monitor, so Monitor has to be disposed first. Store is registered with a
// disposer but never looked up, so its disposer must not run.
TEST(ServiceRegistry, ResetDisposesMadeLazySingletonsLastMadeFirstThenForgetsAll)
{
    FakeClock clock;
    ServiceRegistry registry;
    std::vector<std::string> log;
    registry.registerLazySingleton<Launcher>([] { return std::make_shared<Launcher>(Launcher{"launcher"}); },
                                             [&log, &clock](std::shared_ptr<Launcher> l) -> QCoro::Task<> {
                                                 // The entries on both sides of the delay show
                                                 // whether the reset really waits for a disposer that
                                                 // is a coroutine.
                                                 log.push_back("dispose " + l->name + " start");
                                                 co_await clock.delay(10);
                                                 log.push_back("dispose " + l->name + " end");
                                             });
    registry.registerLazySingleton<Monitor>([] { return std::make_shared<Monitor>(); },
                                            [&log](std::shared_ptr<Monitor>) { log.push_back("dispose monitor"); });
    registry.registerLazySingleton<Store>([] { return std::make_shared<Store>(); },
                                          [&log](std::shared_ptr<Store>) { log.push_back("never made"); });
    registry.registerSingleton<UserHolder>(std::make_shared<UserHolder>());

    registry.get<Launcher>();
    registry.get<Monitor>();
    // The reset runs up to its first wait without being awaited, so the log already holds the
    // monitor's entry and the launcher's start.
    auto reset = registry.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"dispose monitor", "dispose launcher start"}));
    EXPECT_TRUE(registry.isRegistered<Launcher>()); // forgotten only after disposal
    // The delay must be over before the task is awaited, since nothing else moves the fake clock.
    clock.advance(10);
    test::runTask(std::move(reset));

    EXPECT_EQ(log, (std::vector<std::string>{"dispose monitor", "dispose launcher start", "dispose launcher end"}));
    EXPECT_FALSE(registry.isRegistered<Launcher>());
    EXPECT_FALSE(registry.isRegistered<UserHolder>());

    // A new launch registers again; another reset disposes nothing old.
    registry.registerSingleton<UserHolder>(std::make_shared<UserHolder>(UserHolder{"new"}));
    test::runTask(registry.reset());
    // Still three entries: the old disposers were forgotten together with their registrations.
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(registry.isRegistered<UserHolder>());
}

// Launcher is made last and so is disposed first, and its disposer throws. Monitor must still be
// disposed after it and both types forgotten; only then does the error reach the caller.
TEST(ServiceRegistry, FailingDisposalDoesNotStopTheReset)
{
    ServiceRegistry registry;
    bool otherDisposed = false;
    registry.registerLazySingleton<Monitor>([] { return std::make_shared<Monitor>(); },
                                            [&](std::shared_ptr<Monitor>) { otherDisposed = true; });
    registry.registerLazySingleton<Launcher>([] { return std::make_shared<Launcher>(); },
                                             [](std::shared_ptr<Launcher>) { throw std::runtime_error("dispose failed"); });
    registry.get<Monitor>();
    registry.get<Launcher>();

    EXPECT_THROW(test::runTask(registry.reset()), std::runtime_error);
    EXPECT_TRUE(otherDisposed);
    EXPECT_FALSE(registry.isRegistered<Monitor>());
    EXPECT_FALSE(registry.isRegistered<Launcher>());
}

TEST(ServiceRegistry, CallerErrorsNameTheType)
{
    ServiceRegistry registry;
    registry.registerFactoryParam<UserHolder, std::string>([](const std::string& u) { return std::make_shared<UserHolder>(UserHolder{u}); });
    registry.registerFactory<Store>([] { return std::make_shared<Store>(); });

    struct Case {
        const char* name;
        std::function<void()> call;
        std::string message;
    };
    // The expected messages are fragments. The spelling of the std::string type name differs
    // between standard libraries, so the texts stop before it or start after it.
    const std::vector<Case> cases = {
        {"unregistered", [&] { registry.get<Unknown>(); }, "Unknown is not registered"},
        {"parameter missing", [&] { registry.get<UserHolder>(); }, "UserHolder needs a parameter of type "},
        {"parameter of another type", [&] { registry.get<UserHolder>(42); }, ", not int"},
        {"parameter given to a plain factory", [&] { registry.get<Store>(1); }, "Store is not registered as a factory with a parameter"},
        {"registered twice", [&] { registry.registerFactory<Store>([] { return std::make_shared<Store>(); }); },
         "Store is already registered"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = errorOf(c.call);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // The common prefix tells the registry's own errors from other logic errors.
        EXPECT_TRUE(error.starts_with("ServiceRegistry: ")) << error;
    }
}
