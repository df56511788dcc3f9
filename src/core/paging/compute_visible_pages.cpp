/*
 * Works out which page numbers to show around the current page.
 */
#include "core/paging/compute_visible_pages.h"

namespace mofan {

VisiblePages computeVisiblePages(int totalPages, int maxVisiblePages, int currentPage)
{
    if (totalPages <= maxVisiblePages)
        return {1, totalPages};
    // With 20 pages and a maximum of 5, half is 2: pages 1 to 3 show 1–5, page 10 shows 8–12, and
    // pages 18 to 20 show 16–20.
    const int half = (maxVisiblePages - 1) / 2;
    if (currentPage <= half + 1)
        return {1, maxVisiblePages};
    if (currentPage < totalPages - half)
        return {currentPage - half, currentPage + half};
    return {totalPages - maxVisiblePages + 1, totalPages};
}

} // namespace mofan
