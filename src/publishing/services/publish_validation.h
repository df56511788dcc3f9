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

namespace mofan {

enum class TitleCheckResult { valid, tooShort, tooLong, invalidCharacter };
MOFAN_ENUM(TitleCheckResult, valid, tooShort, tooLong, invalidCharacter)

// Printable ASCII weighs 0.5, a CJK ideograph (U+4E00..U+9FFF) 1.0 and every
// other code point 2.0; a surrogate pair is one code point, a lone surrogate
// counts as itself.
double weightedTitleLength(const QString& text);

// Only letters, digits, CJK, the space and a few full-width marks are allowed
// (invalidCharacter, also for ""); then the weighted length must lie in 2..30.
TitleCheckResult checkTitle(const QString& title);

// What the checks ask outside: whether a bound account is still logged in,
// the local copy of an image address, and the image sources of a document's
// Baijiahao body (conversion sits above this layer, so it is handed in;
// publishValidationServices in publishing/conversion gives the app's own).
struct PublishValidationServices {
    std::function<QCoro::Task<bool>(PlatformEntity)> checkLogin;
    std::function<QCoro::Task<QString>(QString)> downloadImage;
    std::function<QCoro::Task<QStringList>(Nullable<QString>)> contentImageSources;
};

} // namespace mofan
