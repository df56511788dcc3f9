#pragma once
// Cover pictures into the user's cloud space, and the first-frame cover a
// video cover field sets up when its form has none yet.
#include "core/cloud/cloud_upload_result.h"
#include "media/services/uploaded_media.h"
#include "media/services/view_media_item.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class ImageCacheService;

// Uploads the picture under the file name, without progress reports. Refusal
// and failure are shown and logged by the upload itself; the result is then
// empty.
QCoro::Task<std::optional<CloudUploadResult>> uploadCoverImage(ImageCacheService& images, QString fileName,
                                                              QByteArray bytes);

// What the first-frame cover needs of a video cover field: its video path,
// its form's addCover (picture index and the uploaded picture; gives the id
// of the new media entry or nothing) and how it takes its new current cover.
// `setCover` is the field's to guard: a field gone by then ignores it.
struct FirstFrameCoverField {
    using AddCover = std::function<QCoro::Task<std::optional<QString>>(int, UploadedMedia)>;

    QString videoPath;
    AddCover addCover;
    std::function<void(const ViewMediaItem&)> setCover;
};

// Captures the frame at 0 s, uploads it as "cover_<ms>.jpg", hands it to
// addCover at index 0 and, when an id comes back, makes it the field's cover.
// Stops silently on an empty path, a failed capture or a failed upload, and
// before the upload and before addCover once the sign-in it started with no
// longer holds. The field going meanwhile stops nothing but `setCover`.
QCoro::Task<> uploadFirstFrameCover(std::shared_ptr<ImageCacheService> images, FirstFrameCoverField field);

} // namespace mofan
