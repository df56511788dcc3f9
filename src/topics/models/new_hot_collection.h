#pragma once
// A hot item as it is saved to the user's collections.
#include "records/record.h"

#include <QString>

#include <cstdint>

namespace mofan {

struct NewHotCollection {
    // The source key.
    QString platform;
    QString hotItemID;
    QString title;
    QString cover;
    QString url;
    std::int64_t hotValue = 0;
};
MOFAN_RECORD(NewHotCollection, platform, hotItemID, title, cover, url, hotValue)

} // namespace mofan
