/*
 * Uploads cover pictures and gives a video its first cover from its opening frame. The first-frame
 * path is one coroutine in which capture, upload, addCover and setCover follow each other, each
 * needing the result of the one before. The sign-in taken at the start is checked again after the
 * capture and after the upload, so that work begun for one user is not finished under another.
 */
#include "media/services/cover_upload.h"

#include "core/clock/clock.h"
#include "core/cloud/image_cache_service.h"
#include "core/logging/log.h"
#include "core/user/run_sign_in.h"
#include "media/services/frame_capture.h"

namespace mofan {

QCoro::Task<std::optional<CloudUploadResult>> uploadCoverImage(ImageCacheService& images, QString fileName,
                                                              QByteArray bytes)
{
    const ImageCacheService::UploadProgress ignoreProgress = [](const QString&, double) {};
    auto uploaded = co_await images.uploadToCloudSpace(fileName, bytes, ignoreProgress);
    co_return uploaded;
}

QCoro::Task<> uploadFirstFrameCover(std::shared_ptr<ImageCacheService> images, FirstFrameCoverField field)
{
    if (field.videoPath.isEmpty() || !images)
        co_return;
    // The capture takes a while: nothing goes up, and nothing is attached,
    // for a user who signed out meanwhile or with someone else's sign-in.
    const RunSignIn signIn = co_await RunSignIn::current();
    const QList<int> firstOffset = {0};
    const Result<QList<QByteArray>> frames = co_await captureFrames(field.videoPath, firstOffset);
    if (frames.isLeft() || frames.value().isEmpty())
        co_return;
    // The current milliseconds keep the names of covers made at different times apart.
    const QString fileName = QStringLiteral("cover_") + QString::number(Clock::instance().nowMs()) + QStringLiteral(".jpg");
    const QByteArray frame = frames.value().front();
    const bool holdsForUpload = co_await signIn.holds();
    if (!holdsForUpload)
        co_return;
    const std::optional<CloudUploadResult> uploaded = co_await uploadCoverImage(*images, fileName, frame);
    if (!uploaded)
        co_return;
    // Asked a second time because the upload is another long wait. By now the picture is uploaded;
    // it is just not attached to the form.
    const bool holdsForCover = co_await signIn.holds();
    if (!holdsForCover) {
        logDebug(QStringLiteral("视频第一帧封面未设置: 登录已变"));
        co_return;
    }
    UploadedMedia media;
    media.objectKey = uploaded->objectKey;
    media.url = uploaded->url;
    // addCover must be set, as it is called without a test, whereas setCover may be left empty.
    const std::optional<QString> id = co_await field.addCover(0, media);
    logDebug(QStringLiteral("视频第一帧封面上传完成，id: ") + (id ? *id : QStringLiteral("null")) + QStringLiteral(", url: ")
             + uploaded->url);
    // Without an id there is no media entry that the field's cover could refer to.
    if (!id || !field.setCover)
        co_return;
    ViewMediaItem cover;
    cover.id = *id;
    cover.url = uploaded->url;
    field.setCover(cover);
}

} // namespace mofan
