#pragma once
// A capability holder's read awaited to its outcome, so that the holder asks
// its RequestOrder before the answer or the failure changes anything: a read
// that is no longer current changes nothing, not even a loading flag. The
// failure's text is worded as BaseCubit::safeAsync words it.
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>
#include <utility>

namespace mofan {

template <class T>
struct CapabilityReadOutcome {
    std::optional<T> value;
    QString error;
};

template <class T>
QCoro::Task<CapabilityReadOutcome<T>> awaitCapabilityRead(QCoro::Task<T> read)
{
    CapabilityReadOutcome<T> outcome;
    try {
        outcome.value.emplace(co_await std::move(read));
    } catch (const std::exception& e) {
        outcome.error = QString::fromUtf8(e.what());
    } catch (...) {
        outcome.error = QStringLiteral("Unknown error");
    }
    co_return outcome;
}

} // namespace mofan
