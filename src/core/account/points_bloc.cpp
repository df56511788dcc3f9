#include "core/account/points_bloc.h"

#include "core/api/token_api_client.h"
#include "core/logging/log.h"

namespace mofan {

namespace {

// Built outside the coroutine: GCC 12 may lose a braced aggregate made in one.
UserState stateOf(const Json& data)
{
    return UserState{makeRef<PointsBalance>(PointsBalance::fromJson(data))};
}

} // namespace

PointsBloc::PointsBloc() : Bloc(UserState{})
{
    on<UserEventInitial>([this](const UserEventInitial&) { return load(); });
    on<UserEventRefresh>([this](const UserEventRefresh&) { return load(); });
}

QCoro::Task<> PointsBloc::load()
{
    auto self = keepAlive();
    const RequestOrder::Ticket ticket = loadOrder_.take();
    try {
        // Throws when nobody is signed in or the stored user has no token.
        const TokenApiClient client = co_await createSignedInTokenClient();
        const Result<ApiResult> reply = co_await client.get(kBalancePath);
        if (reply.isLeft() || !reply.value().success || !loadOrder_.land(ticket))
            co_return;
        emit(stateOf(reply.value().data.valueOr(Json::object())));
    } catch (...) {
        logError(QStringLiteral("[PointsBloc] 获取用户积分失败: ") + describeException(std::current_exception()));
    }
}

} // namespace mofan
