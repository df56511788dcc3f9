#include "core/account/user_repository.h"

#include "core/account/device_id.h"
#include "core/api/api_client.h"
#include "core/logging/log.h"
#include "core/registry/service_registry.h"
#include "core/storage/key_value_store.h"
#include "core/user/current_user.h"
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
    co_await client.postJson(kRegisterDevicePath, body);
}

QueryParameters sceneQuery(const QString& scene)
{
    QueryParameters query;
    query.insert(QStringLiteral("scene"), scene);
    return query;
}

// Writes the user's JSON text under "ukeyprod", its token protected.
QCoro::Task<void> storeUser(QString userJsonText)
{
    const auto store = ServiceRegistry::instance().get<KeyValueStore>();
    co_await store->write(QString::fromLatin1(kStoredUserKey), protectStoredUserText(userJsonText));
}

// The attempt's result. An error escaping it is logged as "<operation> error:
// <error>" and gives a failure of the fallback kind.
template <class T>
QCoro::Task<Result<T>> failureLogged(QCoro::Task<Result<T>> attempt, const char* operation, ErrorCode fallback)
{
    QString error;
    try {
        co_return co_await std::move(attempt);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    logError(QString::fromLatin1(operation) + QStringLiteral(" error: ") + error);
    co_return Result<T>::left(ApiFailure(false, {}, QString(), fallback));
}

// Leaves "" under "ukeyprod".
QCoro::Task<void> clearUser()
{
    const auto store = ServiceRegistry::instance().get<KeyValueStore>();
    co_await store->write(QString::fromLatin1(kStoredUserKey), QString());
}

// The server refused the stored sign-in: the stored user goes, as at
// sign-out, so that no later request carries the refused token. A user stored
// meanwhile under another token stays.
QCoro::Task<> forgetRefusedUser(QString refusedToken)
{
    const Ref<UserInfo> stored = co_await readCurrentUser();
    if (stored && stored->tokenText() == refusedToken)
        co_await clearUser();
}

QCoro::Task<Result<Ref<UserInfo>>> fetchProfile()
{
    using R = Result<Ref<UserInfo>>;
    const ApiClient client = co_await createApiClient();
    const HttpReply http = co_await ApiConnection::exchange("GET", client.request(QStringLiteral("/api/v1/get-user")));
    if (http.status == 401 && !client.token().isEmpty())
        co_await forgetRefusedUser(client.token());
    const auto reply = ApiConnection::parseResponse(http);
    if (reply.isLeft())
        co_return R::left(reply.failure());
    co_return R::right(makeRef<UserInfo>(UserInfo::fromJson(reply.value().data.valueOr(Json()))));
}

// Sends the e-mail and password to the path; a user in the reply is stored
// (it stays stored when the device registration fails afterwards).
QCoro::Task<Result<Ref<UserInfo>>> sendCredentials(QString path, QString email, QString password)
{
    using R = Result<Ref<UserInfo>>;
    const ApiClient client = co_await createApiClient();
    // Built member by member: a braced JSON literal inside a coroutine trips GCC 12.
    Json body = Json::object();
    body["email"] = jsonText(email);
    body["password"] = jsonText(password);
    const auto reply = co_await client.postJson(path, body);
    if (reply.isLeft())
        co_return R::left(reply.failure());
    const Json data = reply.value().data.valueOr(Json());
    auto user = makeRef<UserInfo>(UserInfo::fromJson(data));
    co_await storeUser(jsonToText(data));
    co_await registerDevice();
    co_return R::right(std::move(user));
}

QCoro::Task<Result<QString>> fetchLoginQRCode(QString scene)
{
    using R = Result<QString>;
    const ApiClient client = co_await createApiClient();
    const auto reply = co_await client.get(kLoginQrCodePath, sceneQuery(scene));
    if (reply.isLeft())
        co_return R::left(reply.failure());
    const Nullable<Json>& data = reply.value().data;
    if (!data || !data->is_string())
        throw JsonReadError("data", "is not a text");
    co_return R::right(fromUtf8(data->get_ref<const std::string&>()));
}

QCoro::Task<Result<QrLoginInfo>> fetchLoginQRInfo(QString scene, bool agreed)
{
    using R = Result<QrLoginInfo>;
    const ApiClient client = co_await createApiClient();
    const auto reply = co_await client.get(kLoginInfoPath, sceneQuery(scene));
    if (reply.isLeft())
        co_return R::left(reply.failure());
    QrLoginInfo info = QrLoginInfo::fromJson(reply.value().data.valueOr(Json()));
    if (!info.user)
        throw JsonReadError("user", "is missing");
    if (!info.user->token)
        throw JsonReadError("token", "is missing");
    if (!info.user->tokenText().isEmpty() && agreed) {
        co_await storeUser(jsonToText(info.user->toJson()));
        co_await registerDevice();
    }
    co_return R::right(std::move(info));
}

} // namespace

QCoro::Task<Result<Ref<UserInfo>>> UserRepository::getCurrentUserProfile()
{
    return failureLogged(fetchProfile(), "getCurrentUserProfile", ErrorCode::UserUnauthorized);
}

QCoro::Task<Result<Ref<UserInfo>>> UserRepository::signIn(QString email, QString password)
{
    return failureLogged(sendCredentials(kLoginPath, std::move(email), std::move(password)), "signIn",
                         ErrorCode::PasswordFormatInvalid);
}

QCoro::Task<Result<Ref<UserInfo>>> UserRepository::signUp(QString email, QString password)
{
    return failureLogged(sendCredentials(kSignUpPath, std::move(email), std::move(password)), "signUp",
                         ErrorCode::PasswordFormatInvalid);
}

QCoro::Task<Result<QString>> UserRepository::getLoginQRCode(QString scene)
{
    return failureLogged(fetchLoginQRCode(std::move(scene)), "getLoginQRCode", ErrorCode::InternalServerError);
}

QCoro::Task<Result<QrLoginInfo>> UserRepository::getLoginQRInfo(QString scene, bool agreed)
{
    return failureLogged(fetchLoginQRInfo(std::move(scene), agreed), "getLoginQRInfo",
                         ErrorCode::InternalServerError);
}

QCoro::Task<void> UserRepository::saveStoredUser(QString userJsonText)
{
    return storeUser(std::move(userJsonText));
}

QCoro::Task<void> UserRepository::clearStoredUser()
{
    return clearUser();
}

} // namespace mofan
