/*
 * Builds the hoverable pictures of the media cards and the loaders that fetch them, either through
 * the image cache or, without a cache manager, by a direct request. A caller first awaits
 * mediaImageCache() and then passes the manager to hoverMediaPicture(), which wraps a
 * NetworkPicture in a box that enlarges it on hover.
 */
#include "instant_creation/media/views/media_pictures.h"

#include "instant_creation/media/views/media_viewer_services.h"

#include "core/cloud/app_cache_manager.h"
#include "core/cloud/file_download.h"
#include "kit/hover/hover_box.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/images/cached_network_image.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "media/services/media_links.h"

#include <exception>

namespace mofan {

namespace {

QCoro::Task<QImage> loadMediaPicture(std::shared_ptr<AppCacheManager> manager, QString url, RequestHeaders headers)
{
    if (manager)
        co_return co_await loadImageThroughCacheOffThread(std::move(manager), std::move(url), std::move(headers));
    // Stays null, which stands for a failed load, unless the reply is complete with status 200 and
    // its bytes decode as an image.
    QImage image;
    try {
        const HttpReply reply = co_await httpGet(QUrl(url), std::move(headers));
        if (reply.complete && reply.status == 200)
            image = QImage::fromData(reply.body);
    } catch (const std::exception&) {
        // The picture shows its failure.
    }
    co_return image;
}

} // namespace

QCoro::Task<std::shared_ptr<AppCacheManager>> mediaImageCache(MediaViewerServices services)
{
    // A wait supplied with the services takes precedence over the shared one.
    if (services.imageCacheReady)
        co_return co_await services.imageCacheReady();
    co_return co_await awaitImageCacheReady();
}

RequestHeaders videoThumbnailHeaders(const QString& thumbnailUrl)
{
    return {{QByteArrayLiteral("Referer"), refererFor(thumbnailUrl).toUtf8()}};
}

NetworkPicture::Loader mediaPictureLoader(std::shared_ptr<AppCacheManager> manager, QString url, RequestHeaders headers)
{
    // The captures are copied into each call, so the loader can run more than once; the coroutine
    // takes its arguments by value and does not need the lambda to stay alive.
    return [manager, url, headers] { return loadMediaPicture(manager, url, headers); };
}

QWidget* hoverMediaPicture(std::shared_ptr<AppCacheManager> manager, MediaPictureOptions options, NetworkPicture** picture)
{
    NetworkPicture::Params params;
    params.load = mediaPictureLoader(std::move(manager), options.url, options.headers);
    params.fit = options.fit;
    params.borderWidth = options.borderWidth;
    params.onClick = options.onClick;
    auto* shown = new NetworkPicture(std::move(params));
    if (options.playMarkSize > 0)
        shown->setMark(materialIcon(material::kPlayCircleFilled, options.playMarkSize,
                                    themeOf(shown).fixedColors.mediaPlayMark));
    if (picture)
        *picture = shown;
    // The box adds no background or rounding of its own; the enlargement below shows the hover.
    HoverStyle still;
    still.hoverColor = Qt::transparent;
    still.borderRadius = 0;
    // The builder returns the same widget for both hover states and only changes its enlargement,
    // so no new picture is created when the pointer enters or leaves.
    return new HoverBox({.style = still,
                         .builder = [shown](bool hovered) {
                             shown->setEnlarged(hovered);
                             return static_cast<QWidget*>(shown);
                         },
                         .cursor = options.onClick ? Qt::PointingHandCursor : Qt::ArrowCursor});
}

} // namespace mofan
