/*
 * Makes clients from the stored user. The token is read once at creation, so a client made before
 * a sign-in keeps the old one.
 */
#include "core/api/api_client.h"

#include "core/config/app_settings.h"
#include "core/user/current_user.h"

namespace mofan {

QCoro::Task<ApiClient> ApiClient::create(QString baseUrl)
{
    const Ref<UserInfo> user = co_await readCurrentUser();
    co_return ApiClient(std::move(baseUrl), user ? user->tokenText() : QString(),
                        AppSettings::instance().appVersion());
}

QCoro::Task<ApiClient> createApiClient()
{
    return ApiClient::create(AppSettings::instance().baseUrl());
}

} // namespace mofan
