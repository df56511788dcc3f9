#pragma once
// The outside answers the publish checks ask for, as the app gives them, and
// the image sources of a document's Baijiahao body.
#include "publishing/services/publish_validation.h"
#include "records/maybe.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class CookieStore;
class ImageCacheService;

// The "src" of every img of the document's Baijiahao HTML, in document order
// ("" for an image without one).
QCoro::Task<QStringList> contentImageSources(Nullable<QString> content);

// checkAccountLogin with the cookie store, the image cache's download and
// contentImageSources.
PublishValidationServices publishValidationServices(std::shared_ptr<CookieStore> cookies,
                                                    std::shared_ptr<ImageCacheService> images);

} // namespace mofan
