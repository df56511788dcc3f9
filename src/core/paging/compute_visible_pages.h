#pragma once
// The window of page numbers a page bar shows: every page when they fit,
// else a window around the current page that sticks to either end. With an
// even maximum the middle window shows one page less than the ends.
#include "records/record.h"

namespace mofan {

struct VisiblePages {
    int first = 1;
    int last = 0; // below first: no page
};
MOFAN_RECORD(VisiblePages, first, last)

// Pages are numbered from 1.
VisiblePages computeVisiblePages(int totalPages, int maxVisiblePages, int currentPage);

} // namespace mofan
