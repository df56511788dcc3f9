/*
 * Maps a window width to a column count through a table of thresholds.
 */
#include "studio/views/studio_grid_columns.h"

#include <utility>

namespace mofan {

int studioGridColumns(int windowWidth)
{
    // Widest first, because the first match wins: 1900 fails 2700, 2400 and 2100 and gives 4,
    // while exactly 600 falls through to 1.
    const std::pair<int, int> steps[] = {{2700, 7}, {2400, 6}, {2100, 5}, {1800, 4}, {1360, 3}, {600, 2}};
    for (const auto& [above, columns] : steps)
        if (windowWidth > above)
            return columns;
    return 1;
}

} // namespace mofan
