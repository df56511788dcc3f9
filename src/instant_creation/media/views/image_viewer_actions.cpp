/*
 * Runs the sync and quote operations of the image viewer as coroutines that show a loading dialog,
 * await the work and close the dialog again. Failures thrown as std::exception are caught and
 * logged so that the closing step is still reached. The sync then reports its result in a toast,
 * while the quote leaves that to the callback.
 */
#include "instant_creation/media/views/image_viewer_actions.h"

#include "core/cloud/image_cache_service.h"
#include "core/cloud/storage_image_url.h"
#include "core/logging/log.h"
#include "kit/feedback/loading_dialog.h"
#include "kit/feedback/toast.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

namespace mofan {

QCoro::Task<> syncImageToCloudSpace(QWidget* context, std::shared_ptr<ImageCacheService> images, ImageReference image)
{
    // The widget can be destroyed while the work is awaited; the pointer then turns null and the
    // loading dialog calls are skipped.
    const QPointer<QWidget> screen(context);
    if (screen)
        showLoadingDialog(screen);
    // Stays empty when there is no cache service or when the download or upload throws, and an
    // empty value selects the failure toast.
    std::optional<QString> uploaded;
    try {
        if (images) {
            const QString file = co_await images->downloadRequiredImageToCache(image.url, false);
            uploaded = co_await uploadAndGetPublicUrl(images, file);
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral("图片同步失败"), QString::fromUtf8(e.what()));
    }
    if (screen)
        hideLoadingDialog(screen);
    if (uploaded)
        showSuccessToast(screen, kImageSyncedText);
    else
        showErrorToast(screen, kImageSyncFailedText);
}

QCoro::Task<> quoteImageIntoText(QWidget* context, ImageQuote onQuote, ImageReference image)
{
    const QPointer<QWidget> screen(context);
    if (screen)
        showLoadingDialog(screen);
    try {
        if (onQuote)
            co_await onQuote(image);
    } catch (const std::exception& e) {
        // The page's operation reports its own outcome; this only keeps the
        // progress dialog from staying.
        logError(QStringLiteral("引用图片失败"), QString::fromUtf8(e.what()));
    }
    if (screen)
        hideLoadingDialog(screen);
}

} // namespace mofan
