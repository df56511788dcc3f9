/*
 * Gives what() the prefixed text in UTF-8; message() keeps the bare one.
 */
#include "core/api/service_error.h"

namespace mofan {

ServiceError::ServiceError(const QString& message)
    : std::runtime_error((QStringLiteral("Exception: ") + message).toStdString()), message_(message)
{
}

} // namespace mofan
