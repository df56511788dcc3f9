#pragma once
// One image of an image-slot row: the id its form gave it ("" when the form
// gave none) and its storage address or object key.
#include "records/record.h"

#include <QString>

namespace mofan {

struct ImageEntry {
    QString id;
    QString address;
};
MOFAN_RECORD(ImageEntry, id, address)

} // namespace mofan
