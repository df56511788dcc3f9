/*
 * Awaits the given load within the time limit, carries any exception out of the catch block,
 * prints it and rethrows that same exception, so the caller can still tell failures apart by their
 * type.
 */
#include "studio/services/members_async_handler.h"

#include "studio/models/members_error_info.h"

#include "core/clock/time_limit.h"

#include <QDebug>

#include <exception>

namespace mofan {

QCoro::Task<> runMembersAsync(Clock& clock, QCoro::Task<> load)
{
    std::exception_ptr error;
    try {
        auto limited = awaitWithin(clock, kMembersLoadLimitMs, std::move(load));
        co_await std::move(limited);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        co_return;
    qDebug().noquote() << QStringLiteral("MembersAsyncHandler: 加载工作室成员数据 失败 - ")
                              + toString(MembersErrorInfo::fromError(error));
    std::rethrow_exception(error);
}

} // namespace mofan
