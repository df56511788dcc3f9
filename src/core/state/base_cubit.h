#pragma once
// The base of cubits whose state carries a loading flag and an error message
// (states built on BaseState). setLoading/setError emit a copy of the current
// state with only that field changed; a subclass whose copy changes more
// (resets a pending map, keeps a page size) overrides them.
//
// safeAsync runs one asynchronous operation for the cubit: loading on, error
// cleared, the operation awaited, then onSuccess or the error text stored and
// onError told, loading off. Nothing is changed on a cubit closed meanwhile.
// The operation's error never escapes: the caller gets nothing instead.
//
//   auto run = safeAsync(
//       [api = api_]() -> QCoro::Task<QList<Member>> { co_return co_await api->members(); },
//       [this](const QList<Member>& members) { ... emit(...); },
//       [this](const QString& error) { ... });
//   co_await std::move(run);
//
// The operation is stored in safeAsync's own frame, so a coroutine lambda may
// capture by value. Inside a coroutine, name the task before awaiting it:
// GCC 12 destroys the lambda arguments of a call awaited in place twice. The
// cubit is kept alive until safeAsync returns when it is owned by a
// shared_ptr.
#include "core/clock/clock.h"
#include "core/state/cubit.h"
#include "records/maybe.h"

#include <QDebug>
#include <QString>

#include <QCoro/QCoroTask>

#include <concepts>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace mofan {

template <typename S>
concept LoadingErrorState = std::copyable<S> && requires(S s) {
    s.isLoading = true;
    s.errorMessage = Nullable<QString>();
};

namespace detail {
template <typename Task>
struct TaskValue;
template <typename T>
struct TaskValue<QCoro::Task<T>> {
    using type = T;
};
template <typename Op>
using OperationValue = typename TaskValue<std::invoke_result_t<Op&>>::type;

// What safeAsync takes and gives for an operation with a result of type T:
// the result (nothing on failure) and a success callback that sees it.
template <typename T>
struct SafeAsyncTypes {
    using Outcome = std::optional<T>;
    using OnSuccess = std::function<void(const T&)>;
};
// Without a result: whether it succeeded, and a callback without arguments.
template <>
struct SafeAsyncTypes<void> {
    using Outcome = bool;
    using OnSuccess = std::function<void()>;
};
} // namespace detail

template <LoadingErrorState S>
class BaseCubit : public Cubit<S> {
public:
    using Cubit<S>::Cubit;

    virtual void setLoading(bool loading)
    {
        S next = this->state();
        next.isLoading = loading;
        this->emit(std::move(next));
    }

    // An absent message clears the error.
    virtual void setError(Nullable<QString> message)
    {
        S next = this->state();
        next.errorMessage = std::move(message);
        this->emit(std::move(next));
    }

    void clearError() { setError(Nullable<QString>()); }

    // Gives the operation's result, or nothing when it failed; for an
    // operation without a result, whether it succeeded.
    template <typename Op, typename T = detail::OperationValue<Op>>
    QCoro::Task<typename detail::SafeAsyncTypes<T>::Outcome>
    safeAsync(Op operation, typename detail::SafeAsyncTypes<T>::OnSuccess onSuccess = nullptr,
              std::function<void(const QString&)> onError = nullptr, bool showLoading = true)
    {
        auto self = this->keepAlive();
        const qint64 number = begin(showLoading);
        typename detail::SafeAsyncTypes<T>::Outcome outcome{};
        bool failed = false;
        QString error;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await operation();
                outcome = true;
                succeed(number, onSuccess);
            } else {
                outcome.emplace(co_await operation());
                succeed(number, onSuccess ? std::function<void()>([&] { onSuccess(*outcome); }) : nullptr);
            }
        } catch (const std::exception& e) {
            failed = true;
            error = QString::fromUtf8(e.what());
        } catch (...) {
            failed = true;
            error = unknownError();
        }
        if (failed) {
            outcome = {};
            fail(number, error, onError, showLoading);
        }
        endLoading(showLoading);
        co_return std::move(outcome);
    }

private:
    static void print(const QString& line) { qDebug().noquote() << line; }
    static QString unknownError() { return QStringLiteral("Unknown error"); }

    qint64 begin(bool showLoading)
    {
        const qint64 number = Clock::instance().nowMs();
        print(QStringLiteral("[BaseCubit] 开始安全执行异步操作 #%1").arg(number));
        if (showLoading && !this->isClosed())
            setLoading(true);
        if (!this->isClosed())
            clearError();
        return number;
    }

    // A failing success callback counts as a failure of the operation.
    void succeed(qint64 number, const std::function<void()>& onSuccess)
    {
        if (this->isClosed())
            print(QStringLiteral("[BaseCubit] - Cubit已关闭，跳过成功回调 #%1").arg(number));
        else if (onSuccess)
            onSuccess();
    }

    void fail(qint64 number, const QString& error, const std::function<void(const QString&)>& onError,
              bool showLoading)
    {
        print(QStringLiteral("[BaseCubit] - 操作 #") + QString::number(number) + QStringLiteral(" 失败: ") + error);
        try {
            if (this->isClosed()) {
                print(QStringLiteral("[BaseCubit] - Cubit已关闭，跳过设置错误 #%1").arg(number));
            } else {
                print(QStringLiteral("[BaseCubit] - 设置错误信息 #%1").arg(number));
                setError(error);
            }
            if (onError) {
                print(QStringLiteral("[BaseCubit] - 调用错误回调 #%1").arg(number));
                onError(error);
            }
        } catch (...) {
            // The loading flag still goes off; the handler's own error reaches the caller.
            endLoading(showLoading);
            throw;
        }
    }

    void endLoading(bool showLoading)
    {
        if (showLoading && !this->isClosed())
            setLoading(false);
    }
};

} // namespace mofan
