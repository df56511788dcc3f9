/*
 * Signs users in by password or QR code, fetches their profile, and keeps the signed-in user's
 * JSON in the key-value store. Each request makes its own ApiClient, so a newly stored user takes
 * effect on the next call. A sign-in that stores the user keeps a fixed order: parse the reply,
 * store the user, then register the device with a client made after the store. A failure reply is
 * handed on to the caller unchanged, except for the device registration's, while a thrown
 * exception is logged and becomes a fixed error code.
 */
#include "core/user/user_repository.h"

#include "core/api/api_client.h"
#include "core/logging/log.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "core/user/device_id.h"
#include "records/json_read.h"
#include "records/text.h"

namespace mofan {

namespace {

const QString kLoginPath = QStringLiteral("/api/v1/login");
const QString kSignUpPath = QStringLiteral("/api/v1/sign-up");
const QString kRegisterDevicePath = QStringLiteral("/api/v1/update-user-after-wechat-register");
const QString kLoginQrCodePath = QStringLiteral("/api/v1/wechat-login-qrcode");
const QString kLoginInfoPath = QStringLiteral("/api/v1/wechat-login-info");

// Tells the server which device the freshly stored user signed in on. The
// client is made now, so it carries the new user's token; its reply does not
// matter.
QCoro::Task<> registerDevice()
{
    const ApiClient client = co_await createApiClient();
    const QString deviceId = co_await getDeviceId();
    Json body = Json::object();
    body["device_id"] = jsonText(deviceId);
    // The reply is not looked at, so a failure reply leaves the sign-in successful; only a thrown
    // exception reaches the caller's catch.
    co_await client.postJson(kRegisterDevicePath, body);
}

QueryParameters sceneQuery(const QString& scene)
{
    QueryParameters query;
    query.insert(QStringLiteral("scene"), scene);
    return query;
}

void logFailure(const char* operation, const QString& error)
{
    logError(QString::fromLatin1(operation) + QStringLiteral(" error: ") + error);
}

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

QCoro::Task<Result<Ref<UserInfo>>> UserRepository::signIn(QString email, QString password)
{
    return postCredentials(kLoginPath, std::move(email), std::move(password), "signIn");
}

QCoro::Task<Result<Ref<UserInfo>>> UserRepository::signUp(QString email, QString password)
{
    return postCredentials(kSignUpPath, std::move(email), std::move(password), "signUp");
}

// Sends the e-mail and password to the path; a user in the reply is stored
// (it stays stored when the device registration fails afterwards).
QCoro::Task<Result<Ref<UserInfo>>> UserRepository::postCredentials(QString path, QString email, QString password,
                                                                   const char* operation)
{
    using R = Result<Ref<UserInfo>>;
    QString failure;
    try {
        const ApiClient client = co_await createApiClient();
        // Built member by member: a braced JSON literal inside a coroutine trips GCC 12.
        Json body = Json::object();
        body["email"] = jsonText(email);
        body["password"] = jsonText(password);
        const auto reply = co_await client.postJson(path, body);
        if (reply.isLeft())
            co_return R::left(reply.failure());
        // A reply without data becomes a null Json, which fromJson refuses with a JsonReadError,
        // so it ends in the catch below.
        const Json data = reply.value().data.valueOr(Json());
        auto user = makeRef<UserInfo>(UserInfo::fromJson(data));
        // Runs after fromJson, so a malformed user never replaces the stored one. The server's own
        // data is handed over, not a rewritten UserInfo.
        co_await saveStoredUser(jsonToText(data));
        co_await registerDevice();
        co_return R::right(std::move(user));
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    // operation stays a bare pointer across the awaits, so callers must pass text that outlives
    // the task, as the string literals here do.
    logFailure(operation, failure);
    co_return R::left(ApiFailure(false, {}, QString(), ErrorCode::PasswordFormatInvalid));
}

QCoro::Task<Result<QString>> UserRepository::getLoginQRCode(QString scene)
{
    using R = Result<QString>;
    QString failure;
    try {
        const ApiClient client = co_await createApiClient();
        const auto reply = co_await client.get(kLoginQrCodePath, sceneQuery(scene));
        if (reply.isLeft())
            co_return R::left(reply.failure());
        const Nullable<Json>& data = reply.value().data;
        // The test for absent data comes first because the kind can only be asked of data that is
        // there; the kind test then makes get_ref valid, which throws on any other kind.
        if (!data || !data->is_string())
            throw JsonReadError("data", "is not a text");
        co_return R::right(fromUtf8(data->get_ref<const std::string&>()));
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    logFailure("getLoginQRCode", failure);
    co_return R::left(ApiFailure(false, {}, QString(), ErrorCode::InternalServerError));
}

QCoro::Task<Result<QrLoginInfo>> UserRepository::getLoginQRInfo(QString scene, bool agreed)
{
    using R = Result<QrLoginInfo>;
    QString failure;
    try {
        const ApiClient client = co_await createApiClient();
        const auto reply = co_await client.get(kLoginInfoPath, sceneQuery(scene));
        if (reply.isLeft())
            co_return R::left(reply.failure());
        QrLoginInfo info = QrLoginInfo::fromJson(reply.value().data.valueOr(Json()));
        if (!info.user)
            throw JsonReadError("user", "is missing");
        if (!info.user->token)
            throw JsonReadError("token", "is missing");
        // A missing token was refused above, but an empty one is a valid answer that is returned
        // without being stored. With the token "abc", agreed false also just returns the info, and
        // agreed true stores the user and registers the device.
        if (!info.user->tokenText().isEmpty() && agreed) {
            // Only the user part of the reply is stored, with its token in the clear until
            // saveStoredUser protects it.
            co_await saveStoredUser(jsonToText(info.user->toJson()));
            co_await registerDevice();
        }
        co_return R::right(std::move(info));
    } catch (const std::exception& error) {
        failure = errorText(error);
    }
    logFailure("getLoginQRInfo", failure);
    co_return R::left(ApiFailure(false, {}, QString(), ErrorCode::InternalServerError));
}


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

// The text is taken by value, so the coroutine frame owns it while the write is pending and
// callers may pass a temporary.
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
