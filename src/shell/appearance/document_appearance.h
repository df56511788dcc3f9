#pragma once
// The document font size and default text direction the editor uses.
#include <QString>

#include "records/maybe.h"
#include "records/record.h"

namespace mofan {

struct DocumentAppearance {
    double fontSize = 16;
    Nullable<QString> defaultTextDirection;
};
MOFAN_RECORD(DocumentAppearance, fontSize, defaultTextDirection)

} // namespace mofan
