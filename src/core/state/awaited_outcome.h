#pragma once
// An operation awaited to its outcome, its value or its failure's text, so
// that a holder can ask its RequestOrder before either changes anything: an
// answer that is no longer current changes nothing, not even a loading flag
// (which BaseCubit::safeAsync would turn off). The failure is worded as
// safeAsync words it.
//
//   auto read = awaitOutcome(service->fetchPage(query));
//   const AwaitedOutcome<Page> outcome = co_await std::move(read);
//   if (isClosed() || !order_.isLatest(ticket))
//       co_return;
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <utility>

namespace mofan {

template <class T>
struct AwaitedOutcome {
    std::optional<T> value; // nothing when the operation failed
    QString error;
};

template <class T>
QCoro::Task<AwaitedOutcome<T>> awaitOutcome(QCoro::Task<T> operation)
{
    AwaitedOutcome<T> outcome;
    try {
        outcome.value.emplace(co_await std::move(operation));
    } catch (const std::exception& e) {
        outcome.error = QString::fromUtf8(e.what());
    } catch (...) {
        outcome.error = QStringLiteral("Unknown error");
    }
    co_return outcome;
}

} // namespace mofan
