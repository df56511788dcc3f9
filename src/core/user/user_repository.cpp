#include "core/user/user_repository.h"

#include "core/api/api_client.h"
#include "core/logging/log.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"

namespace mofan {

QCoro::Task<Result<Ref<UserInfo>>> UserRepository::getCurrentUserProfile()
{
    using R = Result<Ref<UserInfo>>;
    try {
        const ApiClient client = co_await createApiClient();
        const auto reply = co_await client.get(QStringLiteral("/api/v1/get-user"));
        if (reply.isLeft())
            co_return R::left(reply.failure());
        co_return R::right(makeRef<UserInfo>(UserInfo::fromJson(reply.value().data.valueOr(Json()))));
    } catch (const std::exception& error) {
        logError(QStringLiteral("getCurrentUserProfile error: ") + QString::fromUtf8(error.what()));
        co_return R::left(ApiFailure(false, {}, QString(), ErrorCode::UserUnauthorized));
    }
}

QCoro::Task<void> UserRepository::saveStoredUser(QString userJsonText)
{
    PreferencesKeyValueStore store;
    co_await store.write(QString::fromLatin1(kStoredUserKey), protectStoredUserText(userJsonText));
}

QCoro::Task<void> UserRepository::clearStoredUser()
{
    PreferencesKeyValueStore store;
    co_await store.write(QString::fromLatin1(kStoredUserKey), QString());
}

} // namespace mofan
