/*
 * Uploads files to the signed-in user's cloud space and keeps local copies of remote images. An
 * upload runs in a fixed order: space check with the server, PUT to the object storage, then
 * registration, with the sign-in checked again before the last two. Image requests look in the
 * cache folder first, under a name made from the address, and only on a miss sign the address if
 * asked and fetch it. One private method serves both kinds of image request; they differ in how a
 * picture that cannot be had is treated.
 */
#include "core/cloud/image_cache_service.h"

#include "core/api/http_status_error.h"
#include "core/api/token_api_client.h"
#include "core/api/transport_error.h"
#include "core/cloud/cloud_file.h"
#include "core/cloud/file_download.h"
#include "core/cloud/image_cache.h"
#include "core/cloud/object_key.h"
#include "core/cloud/object_storage.h"
#include "core/cloud/oss_client.h"
#include "core/config/asset_path.h"
#include "core/feedback/toast_presenter.h"
#include "core/format/path_file_name.h"
#include "core/logging/log.h"
#include "core/user/run_sign_in.h"
#include "records/json_read.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>

#include <stdexcept>

namespace mofan {

namespace {

const QString kCheckPath = QStringLiteral("/api/v1/add-resource-check");
const QString kRegisterPath = QStringLiteral("/api/v1/add-resource");
const QString kUploadFailed = QStringLiteral("上传文件失败");


// The picture serves twice: it is what gets stored for a 404, and the pattern by which such a
// stored copy is recognised later.
QByteArray missingImageBytes()
{
    QFile file(assetFilePath(QString::fromLatin1(kMissingImageAsset)));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("Cannot read " + file.fileName() + ": " + file.errorString()).toStdString());
    return file.readAll();
}

} // namespace

ImageCacheService::ImageCacheService(QString cacheFolder) : cacheFolder_(std::move(cacheFolder)) {}

QCoro::Task<QString> ImageCacheService::cacheFolder() const
{
    if (!cacheFolder_.isEmpty())
        co_return QString(cacheFolder_);
    co_return co_await imageCacheDirectoryPath();
}

QCoro::Task<> ImageCacheService::initObjectStorage()
{
    return ObjectStorage::instance().initialise();
}

QCoro::Task<QString> ImageCacheService::signObjectUrl(QString key, qint64 validitySeconds)
{
    return ObjectStorage::instance().signObjectUrl(std::move(key), validitySeconds);
}

QCoro::Task<std::optional<CloudUploadResult>> ImageCacheService::uploadToCloudSpace(QString pathOrName, QByteArray bytes,
                                                                                    UploadProgress progress)
{
    try {
        // Taken before the first request, so that a change of user during a later wait is noticed
        // by holds().
        const RunSignIn signIn = co_await RunSignIn::current();
        co_await initObjectStorage();
        const TokenApiClient api = co_await createSignedInTokenClient();

        Json check = Json::object();
        check["size"] = bytes.size();
        const Result<ApiResult> checked = co_await api.postJson(kCheckPath, check);
        if (checked.isLeft()) {
            presentErrorToast(QStringLiteral("云空间容量不足，无法上传文件"));
            co_return std::nullopt;
        }

        // The key and the storage are the signed-in user's: after a sign-out
        // or another sign-in the file goes nowhere.
        const bool beforePut = co_await signIn.holds();
        if (!beforePut)
            co_return std::nullopt;
        const QString key = co_await buildObjectKey(pathOrName);
        const std::shared_ptr<OssClient> storage = ObjectStorage::instance().client();
        // A missing client and an empty key both throw into the catch below, so they are logged
        // and no toast is shown from here.
        if (!storage)
            throw std::runtime_error("Object storage is not set up: no signed-in user with storage settings");
        if (key.isEmpty())
            throw std::runtime_error("No signed-in user to upload for");
        // Both directions of the PUT report through one adapter. A total of 0
        // is a finished empty transfer; an unknown total (-1) says nothing.
        const auto report = [progress, pathOrName](qint64 done, qint64 total) {
            if (!progress || total < 0)
                return;
            // 512 of 2048 bytes gives 0.25; a total of 0 gives 1.0 instead of dividing by zero.
            progress(pathOrName, total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total));
        };
        co_await storage->putObject(bytes, key, report, report);
        const QString url = storage->objectUrl(key);
        const bool beforeRegistration = co_await signIn.holds();
        if (!beforeRegistration)
            co_return std::nullopt;

        Json registration = Json::object();
        registration["filename"] = jsonText(pathFileName(pathOrName));
        registration["size"] = bytes.size();
        registration["oss_key"] = jsonText(key);
        const Result<ApiResult> registered = co_await api.postJson(kRegisterPath, registration);
        if (registered.isLeft()) {
            presentErrorToast(QStringLiteral("上传文件失败: ") + registered.failure().msg);
            co_return std::nullopt;
        }
        // An answer without data becomes an empty Json, on which fromJson throws, so a result is
        // never given without the server's file id.
        const CloudFile file = CloudFile::fromJson(registered.value().data.valueOr(Json()));
        CloudUploadResult result;
        result.objectKey = key;
        result.fileId = file.id;
        result.url = url;
        co_return result;
    } catch (const std::exception& e) {
        logError(kUploadFailed, QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<CloudUploadResult>> ImageCacheService::uploadLocalFileToCloud(QString path,
                                                                                        UploadProgress progress)
{
    try {
        co_await initObjectStorage();
        QFile file(path);
        if (!file.exists()) {
            logError(QStringLiteral("文件不存在: ") + path);
            co_return std::nullopt;
        }
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(("Cannot read " + path + ": " + file.errorString()).toStdString());
        const QByteArray bytes = file.readAll();
        file.close();
        // The full path goes along: progress calls repeat it, the key's hash and extension are
        // taken from it, and the registration cuts it down to the file name.
        co_return co_await uploadToCloudSpace(path, bytes, progress);
    } catch (const std::exception& e) {
        logError(kUploadFailed, QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

QCoro::Task<QString> ImageCacheService::downloadImageToCache(QString address, bool signUrl)
{
    return download(std::move(address), signUrl, false);
}

QCoro::Task<QString> ImageCacheService::downloadRequiredImageToCache(QString address, bool signUrl)
{
    return download(std::move(address), signUrl, true);
}

QCoro::Task<QString> ImageCacheService::download(QString address, bool signUrl, bool required)
{
    const QString folder = co_await cacheFolder();
    if (!QDir().mkpath(folder))
        throw std::runtime_error(("Cannot create the image cache folder " + folder).toStdString());
    // Named after the address as given, not the signed one, whose signature can differ from call
    // to call and would then miss the cache.
    const QString path = QDir(folder).absoluteFilePath(imageCacheFileName(address));
    // A hit needs no network request. Images get here by a rename after they were written in full,
    // so one that exists is taken as complete.
    if (QFile::exists(path)) {
        if (required) {
            QFile stored(path);
            // An earlier optional request may have stored the missing-image picture under this
            // name. Nothing else marks it, so the whole content is compared.
            if (stored.open(QIODevice::ReadOnly) && stored.readAll() == missingImageBytes())
                throw HttpStatusError(404, ("No picture at " + addressWithoutQuery(address)).toStdString());
        }
        co_return path;
    }

    QString target = address;
    if (signUrl) {
        static const QRegularExpression leadingSlashes(QStringLiteral("^/+"));
        // A web address with the path "/img/a%20b.png" and a query gives the key "img/a b.png":
        // decoded, without the query and the leading slashes. A bare key is used unchanged.
        const QString key = isWebAddress(address)
            ? QUrl(address).path(QUrl::FullyDecoded).remove(leadingSlashes)
            : address;
        target = co_await signObjectUrl(key, kCacheSignValiditySeconds);
    }
    const HttpReply reply = co_await httpGet(QUrl(target));
    // Checked before the status, so that a cut body is not cached as an image and a cut 404 does
    // not store the missing-image picture.
    if (!reply.complete)
        throw TransportError(("The download of " + addressWithoutQuery(address) + " broke off").toStdString());
    // Only 200 counts here; a 206, for one, brings just part of a body and must not become the
    // cached file.
    if (reply.status == 200) {
        writeFileAtomically(path, reply.body);
        co_return path;
    }
    // This has to come before the 404 case, which would otherwise store the missing-image picture
    // for a request that wants the real one or an error.
    if (required) {
        throw HttpStatusError(reply.status, ("The download of " + addressWithoutQuery(address) + " answered "
                                             + QString::number(reply.status)).toStdString());
    }
    if (reply.status == 404) {
        // The storage has no such object: later calls get the picture at once.
        writeFileAtomically(path, missingImageBytes());
        co_return path;
    }
    // Other failures may pass; nothing is stored, so the next call tries again.
    co_return assetFilePath(QString::fromLatin1(kMissingImageAsset));
}

} // namespace mofan
