#pragma once
// One picture attached to a publish form's record on the server: the id the
// server gave the media entry and its address.
#include "records/record.h"

#include <QString>

namespace mofan {

struct ViewMediaItem {
    QString id;
    QString url;
};
MOFAN_RECORD(ViewMediaItem, id, url)

} // namespace mofan
