#pragma once
// The page of one source that the list page shows, with its loading flags.
#include "topics/models/hot_source_summary.h"

#include "records/maybe.h"

namespace mofan {

struct HotPageEntry {
    Nullable<HotSourceSummary> data;
    bool isLoading = false;
    bool hasError = false;
};
MOFAN_RECORD(HotPageEntry, data, isLoading, hasError)

} // namespace mofan
