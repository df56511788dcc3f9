#pragma once
// The cover layout of a document or publish record: one image, three, none,
// or a free list of images.
#include "records/enum.h"

namespace mofan {

enum class CoverType { Single, Triple, None, Custom };
MOFAN_ENUM(CoverType, Single, Triple, None, Custom)

} // namespace mofan
