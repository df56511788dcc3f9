#pragma once
// The rules a publish record is checked by before anything is posted, and the
// title measures they share. A broken rule never fails a check: it becomes an
// entry (error code to message) in the publisher's errors.
#include "accounts/models/platform_entity.h"
#include "records/enum.h"
#include "records/maybe.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class CookieStore;
class ImageCacheService;

enum class TitleCheckResult { valid, tooShort, tooLong, invalidCharacter };
MOFAN_ENUM(TitleCheckResult, valid, tooShort, tooLong, invalidCharacter)

// Printable ASCII weighs 0.5, a CJK ideograph (U+4E00..U+9FFF) 1.0 and every
// other code point 2.0; a surrogate pair is one code point, a lone surrogate
// counts as itself.
double weightedTitleLength(const QString& text);

// Only letters, digits, CJK, the space and a few full-width marks are allowed
// (invalidCharacter, also for ""); then the weighted length must lie in 2..30.
TitleCheckResult checkTitle(const QString& title);

// The "src" of every img of the document's Baijiahao HTML, in document order
// ("" for an image without one).
QCoro::Task<QStringList> contentImageSources(Nullable<QString> content);

// What the checks ask outside: whether a bound account is still logged in,
// and the local copy of an image address.
struct PublishValidationServices {
    std::function<QCoro::Task<bool>(PlatformEntity)> checkLogin;
    std::function<QCoro::Task<QString>(QString)> downloadImage;
};

// The app's own: checkAccountLogin with the cookie store and the image cache's
// download.
PublishValidationServices publishValidationServices(std::shared_ptr<CookieStore> cookies,
                                                    std::shared_ptr<ImageCacheService> images);

} // namespace mofan
