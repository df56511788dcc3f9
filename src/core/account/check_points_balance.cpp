/*
 * Allows a run unless the balance is known to be used up or the check itself throws.
 */
#include "core/account/check_points_balance.h"

#include "core/account/insufficient_points_presenter.h"
#include "core/account/points_bloc.h"
#include "core/api/token_api_client.h"
#include "core/logging/log_text.h"
#include "records/json_read.h"

#include <QDebug>

namespace mofan {

namespace {

bool isUsedUp(const Json& data)
{
    const Json* power = findMember(data, "power");
    return power && power->is_number() && power->get<double>() <= 0;
}

} // namespace

QCoro::Task<bool> checkPointsBalance(QPointer<QObject> page)
{
    try {
        const TokenApiClient client = co_await createSignedInTokenClient();
        const Result<ApiResult> reply = co_await client.get(PointsBloc::kBalancePath);
        if (reply.isRight() && reply.value().success && isUsedUp(reply.value().data.valueOr(Json::object()))) {
            // The page may have been destroyed during the awaits above, which leaves the QPointer
            // null; the answer is false either way.
            if (page)
                presentInsufficientPoints(page);
            co_return false;
        }
        // Failure replies end here too, not only balances above 0.
        co_return true;
    } catch (...) {
        qDebug().noquote() << describeException(std::current_exception());
        co_return false;
    }
}

} // namespace mofan
