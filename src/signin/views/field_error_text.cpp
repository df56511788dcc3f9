/*
 * Keeps a missing complaint, which gives no text, apart from an empty one, which gets a translated
 * fallback.
 */
#include "signin/views/field_error_text.h"

#include "kit/i18n/localization.h"

namespace mofan {

QString fieldErrorText(const Option<QString>& error, const char* emptyComplaintKey)
{
    if (!error)
        return QString();
    return error->isEmpty() ? i18n(emptyComplaintKey) : *error;
}

} // namespace mofan
