#pragma once
// What the image viewer's buttons do with the shown image, each inside the
// modal progress dialog over the viewer's window, which is closed on every
// way out: a sync copies it into the user's cloud space ("图片同步成功", or
// "图片同步失败" when it could not be fetched or uploaded); a quote hands it
// to the page's quote operation, which reports for itself.
#include "instant_creation/engine/models/image_reference.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QWidget;

namespace mofan {

class ImageCacheService;

inline const QString kImageSyncedText = QStringLiteral("图片同步成功");
inline const QString kImageSyncFailedText = QStringLiteral("图片同步失败");

using ImageQuote = std::function<QCoro::Task<>(ImageReference)>;

// The image is taken from the image cache as its address is (no signing); a
// fetch that gave the missing-image picture counts as failed, so that
// picture never lands in the user's space.
QCoro::Task<> syncImageToCloudSpace(QWidget* context, std::shared_ptr<ImageCacheService> images, ImageReference image);

QCoro::Task<> quoteImageIntoText(QWidget* context, ImageQuote onQuote, ImageReference image);

} // namespace mofan
