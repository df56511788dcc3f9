#pragma once
// The registry's storage service: object-storage set-up, signed addresses,
// uploads to the user's cloud space and explicit downloads into the image
// cache folder. It keeps no state of its own beyond the folder it was given;
// the storage client is the process's (ObjectStorage).
//
// Uploads never throw: failures are shown as error toasts or logged, and the
// result is empty.
#include "core/cloud/cloud_upload_result.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace mofan {

class ImageCacheService {
public:
    // (the path or name as the caller gave it, fraction done from 0.0 to 1.0)
    using UploadProgress = std::function<void(const QString&, double)>;

    static constexpr qint64 kCacheSignValiditySeconds = 600;

    // An empty folder means the image cache folder of the environment.
    explicit ImageCacheService(QString cacheFolder = {});

    QCoro::Task<> initObjectStorage();
    QCoro::Task<QString> signObjectUrl(QString key, qint64 validitySeconds = 600);

    // Checks the space with the server, puts the bytes under a new key and
    // registers the file. The name registered is the text after the last "\"
    // or "/". Nothing is put or registered once the sign-in the upload began
    // with no longer holds.
    QCoro::Task<std::optional<CloudUploadResult>> uploadToCloudSpace(QString pathOrName, QByteArray bytes,
                                                                     UploadProgress progress = {});
    // Reads the file and uploads it; a missing file is logged.
    QCoro::Task<std::optional<CloudUploadResult>> uploadLocalFileToCloud(QString path, UploadProgress progress = {});

    // The local copy of an image, downloaded once into the cache folder under
    // imageCacheFileName(address). With signUrl a web address's path (or a
    // bare key) is signed as a key of the app's bucket; otherwise the address
    // is fetched as it is. A 404 stores the missing-image picture for good;
    // any other failed status gives that picture without storing it, so a
    // later call tries again. Throws on transport and signing errors and when
    // the body broke off; nothing is stored then.
    QCoro::Task<QString> downloadImageToCache(QString address, bool signUrl = true);
    // The same for a picture the user asked for by address: only a reply of
    // status 200 gives a file; any other status throws HttpStatusError and
    // stores nothing (a copy of the missing-image picture stored earlier for
    // the address counts as such a failure).
    QCoro::Task<QString> downloadRequiredImageToCache(QString address, bool signUrl = true);

    QCoro::Task<QString> cacheFolder() const;

private:
    QCoro::Task<QString> download(QString address, bool signUrl, bool required);

    QString cacheFolder_;
};

} // namespace mofan
