#pragma once
// Helpers for tests that run asynchronous code on the Qt event loop.
//
//   auto user = runTask(service.fetchUser());          // awaits a QCoro::Task<T>
//   ASSERT_TRUE(pumpUntil([&] { return seen.size() == 2; }));
//
// The timeouts are safety nets against a hanging test; nothing here waits a
// fixed time.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>

namespace mofan::test {

// Runs the event loop until `done` holds or `timeoutMs` passed; returns `done()`.
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() >= timeoutMs)
            return done();
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Delivers what is already queued (posted events, finished timers of 0 ms,
// deferred deletes) without waiting for anything new.
inline void processPendingEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

namespace detail {

template <typename T>
struct TaskRun {
    std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> value;
    std::exception_ptr error;
    bool done = false;
};

template <typename T>
QCoro::Task<> driveTask(QCoro::Task<T> task, std::shared_ptr<TaskRun<T>> run)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await task;
        else
            run->value.emplace(co_await task);
    } catch (...) {
        run->error = std::current_exception();
    }
    run->done = true;
}

} // namespace detail

// Awaits the task on the event loop and gives its result; an exception the
// task raised is rethrown here. Throws std::runtime_error when the task has
// not finished within `timeoutMs` (it then keeps running on its own).
template <typename T>
T runTask(QCoro::Task<T> task, int timeoutMs = 10000)
{
    auto run = std::make_shared<detail::TaskRun<T>>();
    auto driver = detail::driveTask<T>(std::move(task), run);
    if (!pumpUntil([&] { return run->done; }, timeoutMs))
        throw std::runtime_error("task did not finish within " + std::to_string(timeoutMs) + " ms");
    if (run->error)
        std::rethrow_exception(run->error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*run->value);
}

} // namespace mofan::test
