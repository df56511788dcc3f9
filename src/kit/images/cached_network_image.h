#pragma once
// Remote images through the app's cache manager: the loader the app installs
// in front of loadNetworkImage, so every remote picture is fetched once and
// bare object keys are signed.
#include "core/cloud/request_headers.h"

#include <QImage>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>

namespace mofan {

class AppCacheManager;

// The image of an address or object key from the manager's file, fetched with
// the headers given when it is not cached yet; a null image when it cannot be
// fetched or read.
QCoro::Task<QImage> loadImageThroughCache(std::shared_ptr<AppCacheManager> manager, QString url,
                                          RequestHeaders headers = {});

// The same, the file read and decoded on a worker thread: for views that show
// many pictures at once (a viewer's grid), so the window is not held up.
QCoro::Task<QImage> loadImageThroughCacheOffThread(std::shared_ptr<AppCacheManager> manager, QString url,
                                                   RequestHeaders headers = {});

// The same through the process's cache manager.
QCoro::Task<QImage> loadCachedNetworkImage(QString url);

} // namespace mofan
