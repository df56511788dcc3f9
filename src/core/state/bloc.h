#pragma once
// A state holder that takes events. E is a std::variant of event structs;
// each event type gets its handler with on<Event>() in the constructor:
//
//   using CounterEvent = std::variant<Increment, Reset>;
//   class CounterBloc : public Bloc<CounterEvent, CounterState> {
//   public:
//       CounterBloc() : Bloc(CounterState{})
//       {
//           on<Increment>([this](const Increment& e) { return onIncrement(e); });   // a coroutine
//           on<Reset>([this](const Reset&) { emit(CounterState{}); });              // plain
//       }
//   };
//
// A handler may be a coroutine (returning QCoro::Task<>). Every added event
// starts its handler at once: a new event does not wait for a running one. An
// exception escaping a handler goes to the observer. The bloc is kept alive
// while its handlers run when it is owned by a shared_ptr. Events added after
// close are dropped.
#include "core/state/cubit.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>

namespace mofan {

namespace detail {
template <typename T, typename Variant>
struct IsAlternative;
template <typename T, typename... Ts>
struct IsAlternative<T, std::variant<Ts...>> : std::bool_constant<(std::is_same_v<T, Ts> || ...)> {};
} // namespace detail

template <typename E, typename S>
class Bloc : public Cubit<S> {
public:
    using Event = E;

    explicit Bloc(S initial) : Cubit<S>(std::move(initial)) {}

    void add(E event)
    {
        if (this->isClosed())
            return;
        auto it = handlers_.find(std::visit([](const auto& e) { return std::type_index(typeid(e)); }, event));
        if (it == handlers_.end()) {
            this->addError(QStringLiteral("no handler for the event %1").arg(eventName(event)));
            return;
        }
        // Runs until its first suspension; the task needs no owner.
        runHandler(this->keepAlive(), this, it->second, std::move(event));
    }

protected:
    using Handler = std::function<QCoro::Task<>(const E&)>;

    // Registers the handler of one event type; a later registration replaces it.
    template <typename Ev, typename F>
    void on(F handler)
    {
        static_assert(detail::IsAlternative<Ev, E>::value, "the event type is not part of this bloc's events");
        using R = std::invoke_result_t<F&, const Ev&>;
        if constexpr (std::is_void_v<R>) {
            handlers_[std::type_index(typeid(Ev))] = [handler = std::move(handler)](const E& e) mutable {
                handler(std::get<Ev>(e));
                return finished();
            };
        } else {
            static_assert(std::is_same_v<R, QCoro::Task<>>, "a handler returns void or QCoro::Task<>");
            handlers_[std::type_index(typeid(Ev))] = [handler = std::move(handler)](const E& e) mutable {
                return handler(std::get<Ev>(e));
            };
        }
    }

private:
    static QCoro::Task<> finished() { co_return; }

    static QString eventName(const E& event)
    {
        return QString::fromUtf8(std::visit([](const auto& e) { return typeid(e).name(); }, event));
    }

    // The handler and the event are copied into this frame, so they outlive
    // the handler's own coroutine.
    static QCoro::Task<> runHandler(std::shared_ptr<StateHolder> keepAlive, Bloc* bloc, Handler handler, E event)
    {
        bool failed = false;
        QString failure;
        try {
            co_await handler(event);
        } catch (const std::exception& e) {
            failed = true;
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failed = true;
            failure = QStringLiteral("unknown error");
        }
        if (failed)
            bloc->addError(failure);
    }

    std::unordered_map<std::type_index, Handler> handlers_;
};

} // namespace mofan
