/*
 * Makes identifiers with QUuid, leaving out the braces toString() adds by default.
 */
#include "records/uuid.h"

#include <QtCore/QUuid>

namespace mofan {

QString newUuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace mofan
