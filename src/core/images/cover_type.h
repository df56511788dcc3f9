#pragma once
// The cover layout of a document or publish record: one image, three, none,
// or a free list of images. The one enumeration of it in the app: its names
// are what JSON carries; its numbers are those the records store.
#include "records/enum.h"

namespace mofan {

enum class CoverType { Single = 1, Triple = 3, None = 0, Custom = -1 };
MOFAN_ENUM(CoverType, Single, Triple, None, Custom)

} // namespace mofan
