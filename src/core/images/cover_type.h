#pragma once
// The cover layout of a document or publish record: one image, three, none,
// or a free list of images. The one enumeration of it in the app: its names
// are what JSON carries; its numbers are those the records store.
#include "records/enum.h"

#include <cstdint>

namespace mofan {

enum class CoverType { Single = 1, Triple = 3, None = 0, Custom = -1 };
MOFAN_ENUM(CoverType, Single, Triple, None, Custom)

// 1, 3, 0 and -1.
constexpr int coverTypeNumber(CoverType type)
{
    return static_cast<int>(type);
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
