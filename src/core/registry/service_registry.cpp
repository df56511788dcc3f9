/*
 * Keeps one entry per type and makes or returns objects by the kind of that entry. Objects are
 * held as shared_ptr<void>, so the type_index used as key is what ties an object to its real type.
 * Wrong use, such as a missing or double registration, throws std::logic_error. Lazy singletons
 * are noted in the order they were finished, and reset() disposes of them in reverse before it
 * removes the entries.
 */
#include "core/registry/service_registry.h"


namespace mofan {

namespace {

[[noreturn]] void callerError(const QString& message)
{
    throw std::logic_error(("ServiceRegistry: " + message).toStdString());
}

} // namespace

ServiceRegistry::ServiceRegistry() = default;

ServiceRegistry::~ServiceRegistry() = default;

ServiceRegistry& ServiceRegistry::instance()
{
    static ServiceRegistry registry;
    return registry;
}

QCoro::Task<> ServiceRegistry::completed() { co_return; }

// Both arguments are taken by value, so the entry and the maker stay alive in the coroutine while
// it is suspended.
QCoro::Task<> ServiceRegistry::makeAsync(std::shared_ptr<Entry> entry,
                                         std::function<QCoro::Task<std::shared_ptr<void>>()> make)
{
    try {
        auto object = co_await make();
        if (!object)
            callerError(entry->typeName + " was made as nothing");
        entry->object = std::move(object);
    } catch (...) {
        // The task itself does not fail: the error is kept and thrown at each lookup of the type.
        // Until either result is there, lookup reports the type as not ready.
        entry->asyncError = std::current_exception();
    }
}

void ServiceRegistry::insert(std::type_index type, std::shared_ptr<Entry> entry)
{
    // A second registration throws and leaves the first one in place.
    if (entries_.contains(type))
        callerError(entry->typeName + " is already registered");
    entries_.emplace(type, std::move(entry));
}

std::shared_ptr<void> ServiceRegistry::lookup(std::type_index type, const QString& name)
{
    auto it = entries_.find(type);
    if (it == entries_.end())
        callerError(name + " is not registered");
    const auto entry = it->second; // the map may change while making
    switch (entry->kind) {
    case Kind::Factory:
        return entry->make();
    case Kind::FactoryParam:
        // callerError does not return, so control cannot fall into the next case.
        callerError(name + " needs a parameter of type " + entry->paramTypeName);
    case Kind::Singleton:
        return entry->object;
    case Kind::Lazy:
        if (!entry->object) {
            auto object = entry->make();
            // Making an object may look up its own type and so fill the entry first. That object
            // is kept and the outer one dropped, so all callers share one instance.
            if (!entry->object) { // unless making it looked it up already
                entry->object = std::move(object);
                // Noted only after making succeeded. If making B looks up A, A is noted first, so
                // reset() disposes of B while A still exists. A maker that throws leaves the entry
                // empty, and the next lookup tries again.
                madeLazy_.push_back(entry);
            }
        }
        return entry->object;
    case Kind::Async:
        if (entry->asyncError)
            std::rethrow_exception(entry->asyncError);
        if (!entry->object)
            callerError(name + " is not ready yet");
        return entry->object;
    }
    callerError(name + " has an unknown registration");
}

std::shared_ptr<void> ServiceRegistry::lookupWithParam(std::type_index type, const QString& name, const void* param,
                                                       std::type_index paramType, const QString& paramName)
{
    auto it = entries_.find(type);
    if (it == entries_.end())
        callerError(name + " is not registered");
    const auto entry = it->second;
    if (entry->kind != Kind::FactoryParam)
        callerError(name + " is not registered as a factory with a parameter");
    // The parameter travels as an untyped pointer, so this comparison must pass before the maker
    // may read it.
    if (entry->paramType != paramType)
        callerError(name + " needs a parameter of type " + entry->paramTypeName + ", not " + paramName);
    return entry->makeWithParam(param);
}

QCoro::Task<> ServiceRegistry::reset()
{
    // A copy, because the map can change while a disposal is awaited.
    const auto registered = entries_;
    // Emptying the list first means a second reset does not dispose of the same objects again.
    auto made = std::exchange(madeLazy_, {});
    std::exception_ptr firstFailure;
    // Reverse iterators rather than a reversed view: clang (the fuzz build)
    // does not take libstdc++'s views.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        auto& entry = *it;
        if (!entry->dispose)
            continue;
        try {
            co_await entry->dispose(entry->object);
        } catch (...) {
            // One failing disposal does not stop the others; the first error is kept and thrown
            // once the entries are removed.
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    // Registrations made while disposing (by a new launch) stay.
    for (const auto& [type, entry] : registered) {
        auto it = entries_.find(type);
        // Compares the entry itself, not just the type: a type registered anew in the meantime has
        // another entry and is kept.
        if (it != entries_.end() && it->second == entry)
            entries_.erase(it);
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

} // namespace mofan
