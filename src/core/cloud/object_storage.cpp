/*
 * Keeps one OssClient for the stored user and passes signing work to it. Each signing call first
 * runs the set-up, which reads the stored user again and keeps or replaces the client by comparing
 * uuids. The client receives fetchUploadCredentials as its getter, so setting it up requests no
 * credentials; the first operation that needs them does.
 */
#include "core/cloud/object_storage.h"

#include "core/api/token_api_client.h"
#include "core/cloud/oss_client.h"
#include "core/feedback/toast_presenter.h"
#include "core/logging/log.h"
#include "core/user/current_user.h"
#include "records/json_read.h"

#include <QRegularExpression>

#include <stdexcept>

namespace mofan {

namespace {

const QString kCredentialsPath = QStringLiteral("/api/v1/aliyun-upload-token");
const QString kCredentialsFailed = QStringLiteral("获取上传凭证失败，请重启应用后重试");

[[noreturn]] void credentialsFailed()
{
    presentErrorToast(kCredentialsFailed);
    throw std::runtime_error(kCredentialsFailed.toStdString());
}

// A setting the client is built from: present and a host name.
QString hostSetting(const Nullable<QString>& value, const char* name, bool singleLabel)
{
    if (!value || value->isEmpty())
        throw std::runtime_error(std::string("The storage settings have no ") + name);
    // Bucket and endpoint are joined into one host, so text such as "a/b" must not get through.
    // The bucket is a single label of it: "my.bucket" passes isHostName but is refused here.
    if (!isHostName(*value) || (singleLabel && value->contains(QLatin1Char('.'))))
        throw std::runtime_error(std::string("The storage settings' ") + name + " is no host name");
    return *value;
}

} // namespace

ObjectStorage& ObjectStorage::instance()
{
    static ObjectStorage storage;
    return storage;
}

QCoro::Task<> ObjectStorage::initialise()
{
    const Ref<UserInfo> user = co_await readCurrentUser();
    const QString owner = user && user->uuid ? *user->uuid : QString();
    // The user is tested besides the uuid because no user and a user without uuid both give "" as
    // owner.
    if (client_ && user && owner == owner_)
        co_return;
    // Temporary credentials belong to the user they were issued to: another
    // user (or none) never signs with them.
    client_.reset();
    if (!user || !user->configs) {
        logError(QStringLiteral("用户或用户配置为空，无法初始化 Aliyun OSS "));
        co_return;
    }
    const QString bucket = hostSetting(user->configs->aliyunBucket, "aliyun_bucket", true);
    const QString endpoint = hostSetting(user->configs->aliyunEndpoint, "aliyun_endpoint", false);
    client_ = std::make_shared<OssClient>(bucket, endpoint, fetchUploadCredentials, originOverride_);
    owner_ = owner;
}

QCoro::Task<QString> ObjectStorage::signObjectUrl(QString key, qint64 validitySeconds)
{
    co_await initialise();
    // The local copy keeps this client alive while signing is suspended, even if client_ is reset
    // or replaced meanwhile.
    const std::shared_ptr<OssClient> client = client_;
    if (!client)
        throw std::runtime_error("Object storage is not set up: no signed-in user with storage settings");
    co_return co_await client->signedUrl(std::move(key), validitySeconds);
}

void ObjectStorage::reset()
{
    client_.reset();
    owner_.clear();
    originOverride_.clear();
}

QCoro::Task<OssCredentials> fetchUploadCredentials()
{
    // Holds a failure until the request inside the try block assigns the real reply.
    Result<ApiResult> reply = Result<ApiResult>::left(ApiFailure(QString()));
    try {
        const TokenApiClient client = co_await createSignedInTokenClient();
        reply = co_await client.get(kCredentialsPath);
    } catch (const std::exception& e) {
        logError(QStringLiteral("网络请求失败: ") + QString::fromUtf8(e.what()));
        credentialsFailed();
    }
    if (reply.isLeft())
        credentialsFailed();
    const Json data = reply.value().data.valueOr(Json());
    co_return OssCredentials::fromJson(requireObject(data, "Credentials"));
}

bool isHostName(const QString& text)
{
    // One first and one last character around at most 61 others make the limit of 63; the optional
    // group lets a single character pass.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?$"));
    if (text.isEmpty() || text.size() > 253)
        return false;
    // The split keeps empty parts, so "a..b" and "a." fail on the label pattern.
    for (const QString& part : text.split(QLatin1Char('.')))
        if (!label.match(part).hasMatch())
            return false;
    return true;
}

} // namespace mofan
