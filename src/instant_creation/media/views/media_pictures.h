#pragma once
// The pictures of the media cards and viewers: loaded through the image
// cache, a video's thumbnail with the Referer its host expects (images go
// without extra headers), in a hover box that grows them while the pointer is
// over them, a video's with a play mark over it.
#include "kit/images/network_picture.h"

#include "core/cloud/request_headers.h"

#include <QString>

#include <memory>

namespace mofan {

class AppCacheManager;

// {"Referer": refererFor(thumbnail)}.
RequestHeaders videoThumbnailHeaders(const QString& thumbnailUrl);

// Loads the address through the manager, or with a plain download when there
// is none.
NetworkPicture::Loader mediaPictureLoader(std::shared_ptr<AppCacheManager> manager, QString url,
                                          RequestHeaders headers = {});

struct MediaPictureOptions {
    QString url;
    RequestHeaders headers {};
    NetworkPicture::Fit fit = NetworkPicture::Fit::cover;
    // The play mark's size over a video's picture; 0: none.
    int playMarkSize = 0;
    int borderWidth = 0;
    std::function<void()> onClick {};
};

// The picture, in the hover box it grows in; `picture` is set to it.
QWidget* hoverMediaPicture(std::shared_ptr<AppCacheManager> manager, MediaPictureOptions options,
                           NetworkPicture** picture = nullptr);

} // namespace mofan
