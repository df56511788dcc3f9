#pragma once
// What the hot-topic overview shows. The hot-topic pages add its fields
// (hot lists by source, pages, collections) when they are built.
#include "records/record.h"

namespace mofan {

struct IndexState {};
MOFAN_RECORD(IndexState)

} // namespace mofan
