/*
 * Builds clients bound to one base URL and token, and sends PUT and DELETE through the base
 * connection. The factories differ in where the token comes from: handed in by the caller, read
 * from the stored user with an empty one as fallback, or read from the stored user and required.
 * They all end in create, which adds the app version from the settings.
 */
#include "core/api/token_api_client.h"

#include "core/api/service_error.h"
#include "core/config/app_settings.h"
#include "core/user/current_user.h"
#include "records/json_read.h"

#include <exception>

namespace mofan {

QCoro::Task<TokenApiClient> TokenApiClient::create(QString baseUrl, QString token)
{
    co_return TokenApiClient(std::move(baseUrl), std::move(token), AppSettings::instance().appVersion());
}

QCoro::Task<Result<ApiResult>> TokenApiClient::put(const QString& path, const Json& body) const
{
    // The request and the body bytes are made during the call itself, not when the task is
    // awaited.
    return send("PUT", request(path), jsonToUtf8(body));
}

QCoro::Task<Result<ApiResult>> TokenApiClient::delete_(const QString& path) const
{
    return send("DELETE", request(path));
}

QCoro::Task<TokenApiClient> createTokenApiClient(QString token)
{
    return TokenApiClient::create(AppSettings::instance().baseUrl(), std::move(token));
}

QCoro::Task<TokenApiClient> createTokenApiClient()
{
    QString token;
    try {
        const Ref<UserInfo> user = co_await readCurrentUser();
        if (user)
            token = user->tokenText();
    } catch (const std::exception&) {
        // No readable store counts as nobody signed in: the empty token goes out.
    }
    co_return co_await createTokenApiClient(token);
}

QCoro::Task<TokenApiClient> createSignedInTokenClient()
{
    const Ref<UserInfo> user = co_await readCurrentUser();
    if (!user || user->tokenText().isEmpty())
        throw ServiceError(QStringLiteral("用户未登录"));
    co_return co_await createTokenApiClient(user->tokenText());
}

} // namespace mofan
