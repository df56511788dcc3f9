#pragma once
// Pictures the app takes in (pasted, picked, made by AI) are uploaded to
// the user's cloud space and referred to by their public address on the
// user's storage domain.
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class ImageCacheService;

// The signed-in user's object-storage domain ("aliyun_domain"); nothing
// without a user, storage settings or a domain, or when the user cannot be
// read.
QCoro::Task<std::optional<QString>> currentStorageDomain();

// Uploads the file to the cloud space and gives the domain, "/" and the
// object key; nothing when the upload gave no key or no domain is known. The
// upload reports its own failures (a toast when the space is full).
QCoro::Task<std::optional<QString>> uploadAndGetPublicUrl(std::shared_ptr<ImageCacheService> images, QString path);

} // namespace mofan
