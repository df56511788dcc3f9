#pragma once
// What blocs and cubits share: open until closed, errors reported to the
// observer that was global when the holder was made.
//
// Holders live in std::shared_ptr. A member coroutine keeps
// `auto self = keepAlive();` for its whole run and checks isClosed() after each
// await where it may only act on an open holder.
//
// close() is a coroutine so that a holder owning other objects can await their
// disposal before it closes itself:
//   QCoro::Task<> close() override
//   {
//       auto self = keepAlive();
//       co_await subCubit_->close();
//       co_await Cubit::close();
//   }
// Callers that need not wait simply call close() and drop the task; the base
// close completes at once. Closing twice is harmless.
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

#include "core/state/bloc_observer.h"

namespace mofan {

class StateHolder : public std::enable_shared_from_this<StateHolder> {
public:
    StateHolder();
    virtual ~StateHolder();
    StateHolder(const StateHolder&) = delete;
    StateHolder& operator=(const StateHolder&) = delete;

    bool isClosed() const { return closed_; }
    virtual QCoro::Task<> close();

    // Reports an error to the holder's observer.
    void addError(const QString& error);

    // The name the observer is told: the class name without its namespace.
    virtual QString holderName() const;

protected:
    // Runs once, when the holder turns closed.
    virtual void onClosed() {}
    // A reference that keeps the holder alive across awaits; empty when the
    // holder is not owned by a shared_ptr (then its owner keeps it alive).
    std::shared_ptr<StateHolder> keepAlive() { return weak_from_this().lock(); }

private:
    std::shared_ptr<BlocObserver> observer_;
    bool closed_ = false;
};

} // namespace mofan
