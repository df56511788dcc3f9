#pragma once
// What the result page hands its media cards, which hand it on to their
// viewers: the cloud space an image is synced to, the folder chooser of the
// downloads and the wait for the image cache.
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace mofan {

class AppCacheManager;
class FilePickerService;
class ImageCacheService;

struct MediaViewerServices {
    // The image cache and the cloud space of a sync; none: a sync fails.
    std::shared_ptr<ImageCacheService> images;
    // Asked for the download folder; none: the platform's folder dialog.
    std::shared_ptr<FilePickerService> folders;
    // The pictures' cache manager (null when it cannot be made); empty:
    // awaitImageCacheReady.
    std::function<QCoro::Task<std::shared_ptr<AppCacheManager>>()> imageCacheReady;
};

// The cache manager through the services' wait.
QCoro::Task<std::shared_ptr<AppCacheManager>> mediaImageCache(MediaViewerServices services);

} // namespace mofan
