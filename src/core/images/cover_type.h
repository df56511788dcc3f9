#pragma once
// The cover layout of a document or publish record: one image, three, none,
// or a free list of images. A view stores it as a number ("cover_type").
#include "records/enum.h"

#include <cstdint>

namespace mofan {

enum class CoverType { Single, Triple, None, Custom };
MOFAN_ENUM(CoverType, Single, Triple, None, Custom)

// 1, 3, 0 and -1.
constexpr int coverTypeNumber(CoverType type)
{
    switch (type) {
    case CoverType::Triple:
        return 3;
    case CoverType::None:
        return 0;
    case CoverType::Custom:
        return -1;
    case CoverType::Single:
        break;
    }
    return 1;
}

// 3, 0 and -1 read back as themselves; every other number is one image.
constexpr CoverType coverTypeFromNumber(std::int64_t number)
{
    switch (number) {
    case 3:
        return CoverType::Triple;
    case 0:
        return CoverType::None;
    case -1:
        return CoverType::Custom;
    default:
        return CoverType::Single;
    }
}

} // namespace mofan
