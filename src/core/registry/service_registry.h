#pragma once
// The process-wide service registry, keyed by type. AppLauncher resets it and
// fills it anew at every launch, so what it hands out lives for one launch.
//
//   auto& registry = ServiceRegistry::instance();
//   registry.registerFactory<KeyValueStore>([] { return std::make_shared<KeyValueStore>(); });
//   registry.registerSingleton<AuthBloc>(std::make_shared<AuthBloc>());
//   registry.registerLazySingleton<AppLauncher>(makeLauncher, [](std::shared_ptr<AppLauncher> l) { return l->dispose(); });
//   registry.registerFactoryParam<SettingsUserBloc, UserInfoRef>([](const UserInfoRef& u) { ... });
//   auto bloc = registry.get<SettingsUserBloc>(user);
//
// Kinds: a factory makes a new object at every lookup (with a parameter for
// the parameter kind); a singleton is given at registration; a lazy singleton
// is made at its first lookup and may have a disposal function; an
// asynchronous singleton is made by a task that starts at registration and can
// be looked up once that task has finished.
//
// Errors of the caller throw std::logic_error naming the type: looking up an
// unregistered type, an asynchronous singleton that is not ready, a parameter
// of another type than registered, registering a type twice.
//
// Not locked: registration and lookups happen on the GUI thread.
//
// Everything else comes from here, so a relaunch leaves nothing of the
// previous user behind. What is kept once per process instead, each with its
// reason, is the table of "What may be process-wide" in docs/ARCHITECTURE.md,
// which the build/process_wide test holds true.
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/registry/type_name.h"

namespace mofan {

class ServiceRegistry {
public:
    ServiceRegistry();
    ~ServiceRegistry();
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;

    static ServiceRegistry& instance();

    template <typename T>
    void registerFactory(std::function<std::shared_ptr<T>()> make)
    {
        auto entry = newEntry<T>(Kind::Factory);
        entry->make = [make = std::move(make)]() -> std::shared_ptr<void> { return make(); };
        add<T>(std::move(entry));
    }

    template <typename T, typename P>
    void registerFactoryParam(std::function<std::shared_ptr<T>(const P&)> make)
    {
        auto entry = newEntry<T>(Kind::FactoryParam);
        entry->paramType = std::type_index(typeid(P));
        entry->paramTypeName = typeName<P>();
        entry->makeWithParam = [make = std::move(make)](const void* param) -> std::shared_ptr<void> {
            return make(*static_cast<const P*>(param));
        };
        add<T>(std::move(entry));
    }

    template <typename T>
    void registerSingleton(std::shared_ptr<T> object)
    {
        auto entry = newEntry<T>(Kind::Singleton);
        entry->object = std::move(object);
        add<T>(std::move(entry));
    }

    // `dispose` returns void or QCoro::Task<>; it runs at reset() when the
    // object was made.
    template <typename T, typename Dispose = std::nullptr_t>
    void registerLazySingleton(std::function<std::shared_ptr<T>()> make, Dispose dispose = nullptr)
    {
        auto entry = newEntry<T>(Kind::Lazy);
        entry->make = [make = std::move(make)]() -> std::shared_ptr<void> { return make(); };
        if constexpr (!std::is_same_v<Dispose, std::nullptr_t>) {
            using R = std::invoke_result_t<Dispose&, std::shared_ptr<T>>;
            if constexpr (std::is_void_v<R>) {
                entry->dispose = [dispose = std::move(dispose)](std::shared_ptr<void> object) mutable {
                    dispose(std::static_pointer_cast<T>(object));
                    return completed();
                };
            } else {
                static_assert(std::is_same_v<R, QCoro::Task<>>, "a disposal function returns void or QCoro::Task<>");
                entry->dispose = [dispose = std::move(dispose)](std::shared_ptr<void> object) mutable {
                    return dispose(std::static_pointer_cast<T>(object));
                };
            }
        }
        add<T>(std::move(entry));
    }

    template <typename T>
    void registerAsyncSingleton(std::function<QCoro::Task<std::shared_ptr<T>>()> make)
    {
        auto entry = newEntry<T>(Kind::Async);
        add<T>(entry);
        // The task runs on by itself; after a reset it fills an entry nobody sees.
        makeAsync(entry, [make = std::move(make)]() -> QCoro::Task<std::shared_ptr<void>> {
            co_return co_await make();
        });
    }

    template <typename T>
    std::shared_ptr<T> get()
    {
        return std::static_pointer_cast<T>(lookup(std::type_index(typeid(T)), typeName<T>()));
    }

    template <typename T, typename P>
    std::shared_ptr<T> get(const P& param)
    {
        return std::static_pointer_cast<T>(
            lookupWithParam(std::type_index(typeid(T)), typeName<T>(), &param, std::type_index(typeid(P)), typeName<P>()));
    }

    // For optional services a feature may or may not have registered.
    template <typename T>
    std::shared_ptr<T> getIfRegistered()
    {
        return isRegistered<T>() ? get<T>() : nullptr;
    }

    template <typename T>
    bool isRegistered() const
    {
        return entries_.contains(std::type_index(typeid(T)));
    }

    // Whether get<T>() would give an object without making one or failing:
    // true for singletons, made lazy singletons and finished asynchronous ones.
    template <typename T>
    bool isReady() const
    {
        auto it = entries_.find(std::type_index(typeid(T)));
        return it != entries_.end() && it->second->object != nullptr;
    }

    // Runs the disposal functions of the lazy singletons that were made, the
    // last made first, then forgets every registration made before the call.
    // A failing disposal does not stop the others; the first failure is
    // rethrown once everything is forgotten.
    QCoro::Task<> reset();

private:
    enum class Kind { Factory, FactoryParam, Singleton, Lazy, Async };

    struct Entry {
        Kind kind;
        QString typeName;
        std::function<std::shared_ptr<void>()> make;
        std::function<std::shared_ptr<void>(const void*)> makeWithParam;
        std::type_index paramType = std::type_index(typeid(void));
        QString paramTypeName;
        std::shared_ptr<void> object;
        std::function<QCoro::Task<>(std::shared_ptr<void>)> dispose;
        std::exception_ptr asyncError;
    };

    template <typename T>
    static std::shared_ptr<Entry> newEntry(Kind kind)
    {
        auto entry = std::make_shared<Entry>();
        entry->kind = kind;
        entry->typeName = typeName<T>();
        return entry;
    }

    template <typename T>
    void add(std::shared_ptr<Entry> entry)
    {
        insert(std::type_index(typeid(T)), std::move(entry));
    }

    static QCoro::Task<> completed();
    static QCoro::Task<> makeAsync(std::shared_ptr<Entry> entry,
                                   std::function<QCoro::Task<std::shared_ptr<void>>()> make);

    void insert(std::type_index type, std::shared_ptr<Entry> entry);
    std::shared_ptr<void> lookup(std::type_index type, const QString& name);
    std::shared_ptr<void> lookupWithParam(std::type_index type, const QString& name, const void* param,
                                          std::type_index paramType, const QString& paramName);

    std::unordered_map<std::type_index, std::shared_ptr<Entry>> entries_;
    std::vector<std::shared_ptr<Entry>> madeLazy_; // in the order they were made
};

} // namespace mofan
