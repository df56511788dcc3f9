#pragma once
// An await with a time limit on the app clock: the task's outcome when it
// comes within the limit, else TimeLimitError. A task past its limit runs on
// by itself and its outcome is dropped, so it must not need its caller.
//
//   const QList<Member> members = co_await awaitWithin(Clock::instance(), 30000, loadMembers());
#include "core/clock/clock.h"
#include "records/one_shot.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace mofan {

class TimeLimitError : public std::runtime_error {
public:
    explicit TimeLimitError(qint64 limitMs);
    qint64 limitMs() const { return limitMs_; }

private:
    qint64 limitMs_;
};

namespace detail {
template <class T>
QCoro::Task<void> forwardOutcome(QCoro::Task<T> task, OneShot<T> outcome)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            outcome.complete();
        } else {
            T value = co_await std::move(task);
            outcome.complete(std::move(value));
        }
    } catch (...) {
        outcome.fail(std::current_exception());
    }
}
} // namespace detail

// The clock must outlive the wait.
template <class T>
QCoro::Task<T> awaitWithin(Clock& clock, qint64 limitMs, QCoro::Task<T> task)
{
    // Resumed from the event loop: the limit's timer is not torn down from
    // inside its own callback.
    OneShot<T> outcome = OneShot<T>::resumingFromEventLoop();
    // Never throws, so it may outlive this frame unawaited.
    auto forwarding = detail::forwardOutcome<T>(std::move(task), outcome);
    const TimerHandle limit = clock.singleShot(limitMs, [outcome, limitMs]() mutable {
        outcome.fail(std::make_exception_ptr(TimeLimitError(limitMs)));
    });
    if constexpr (std::is_void_v<T>) {
        co_await outcome;
    } else {
        T value = co_await outcome;
        co_return value;
    }
}

} // namespace mofan
