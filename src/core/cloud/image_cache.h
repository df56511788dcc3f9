#pragma once
// The image cache folder and the names of the files in it.
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

inline constexpr const char kImageCacheFolderName[] = "tidewell_image_cache";
// Written in place of an image the storage does not have.
inline constexpr const char kMissingImageAsset[] = "assets/images/error/error_found.png";

// "tidewell_image_cache" in the environment's data folder (not created).
QCoro::Task<QString> imageCacheDirectoryPath();

// The image extension of an address: the last ".ext" that ends its path, in
// its own case, when it is png, jpg, jpeg, gif or webp (any case); else "png".
QString imageExtensionFromUrl(const QString& address);

// The cached file's name for an address: the lower-case hex MD5 of the
// address as given, "." and its image extension.
QString imageCacheFileName(const QString& address);

// The address without its query (and fragment), as logs show it: signed
// addresses carry the signature and the security token there.
QString addressWithoutQuery(const QString& address);

// The total size in bytes of the files below the folder. Throws
// std::runtime_error when the folder does not exist.
QCoro::Task<qint64> computeImageCacheSize(QString folder);
QCoro::Task<qint64> computeImageCacheSize();

// Deletes everything inside the folder; the folder itself stays.
QCoro::Task<> clearImageCache(QString folder);
QCoro::Task<> clearImageCache();

} // namespace mofan
