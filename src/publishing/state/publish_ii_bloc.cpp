#include "publishing/state/publish_ii_bloc.h"

#include "core/api/token_api_client.h"
#include "records/json_read.h"

#include <exception>
#include <optional>

namespace mofan {

namespace {

// Built outside the coroutine: GCC 12 can lose values built inside one.
QList<PlatformEntity> publishAccountsOf(const Json& data)
{
    QList<PlatformEntity> accounts;
    if (!data.is_array())
        throw JsonReadError("data", "is no list");
    for (const Json& item : data)
        accounts.append(PlatformEntity::fromJson(item));
    return accounts;
}

} // namespace

PublishIIBloc::PublishIIBloc() : Bloc(PublishIIState{})
{
    on<PublishIIEventInitial>([this](const PublishIIEventInitial&) { return loadUserAccounts(); });
    on<PublishIIEventResetValidateTime>([this](const PublishIIEventResetValidateTime&) { resetValidateTime(); });
}

std::shared_ptr<PublishIIBloc> initPublishIIBloc()
{
    return std::make_shared<PublishIIBloc>();
}

void PublishIIBloc::emitChanged(const std::function<void(PublishIIState&)>& change)
{
    PublishIIState next = state();
    change(next);
    next.isLoading = false;
    // Readers never see a state equal to the one they have, the first one
    // after creation included.
    if (next == state())
        return;
    emit(std::move(next));
}

QCoro::Task<> PublishIIBloc::loadUserAccounts()
{
    auto self = keepAlive();
    std::optional<QList<PlatformEntity>> loaded;
    // A failure leaves the list empty without a word: the page works without
    // accounts and offers to bind some.
    try {
        const Json body = Json::object();
        const TokenApiClient client = co_await createSignedInTokenClient();
        const Result<ApiResult> reply = co_await client.postJson(QString::fromLatin1(kUserPlatformsPath), body);
        if (reply.isRight()) {
            const Json data = reply.value().data.valueOr(Json());
            loaded = publishAccountsOf(data);
        }
    } catch (const std::exception&) {
        loaded.reset();
    }
    if (isClosed() || !loaded)
        co_return;
    const QList<PlatformEntity> accounts = *loaded;
    emitChanged([&accounts](PublishIIState& s) { s.platforms = accounts; });
}

void PublishIIBloc::resetValidateTime()
{
    emitChanged([](PublishIIState& s) { s.validateTime = 0; });
}

} // namespace mofan
