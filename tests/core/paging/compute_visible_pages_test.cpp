/*
 * Checks the first and last page number shown in a pager for a total, a maximum window and a
 * current page.
 */
#include "core/paging/compute_visible_pages.h"

#include <gtest/gtest.h>

using namespace mofan;

TEST(ComputeVisiblePagesTest, WindowFollowsTheCurrentPageAndSticksToEitherEnd)
{
    struct Case {
        int total, max, current;
        VisiblePages expected;
    };
    // Away from the ends the window is current ± (max - 1) / 2 in whole numbers: 6 of 20 with max
    // 10 gives 2 to 10. No pages gives the empty range 1 to 0.
    const Case cases[] = {
        {7, 10, 1, {1, 7}},    {7, 10, 7, {1, 7}},    {10, 10, 4, {1, 10}}, {1, 10, 1, {1, 1}},
        {20, 10, 1, {1, 10}},  {20, 10, 5, {1, 10}},  {20, 10, 6, {2, 10}}, {20, 10, 15, {11, 19}},
        {20, 10, 16, {11, 20}}, {20, 10, 20, {11, 20}}, {12, 5, 12, {8, 12}}, {12, 5, 3, {1, 5}},
        {12, 5, 4, {2, 6}},    {12, 5, 9, {7, 11}},   {12, 5, 10, {8, 12}}, {0, 10, 1, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "T=" << c.total << " M=" << c.max << " C=" << c.current);
        EXPECT_EQ(computeVisiblePages(c.total, c.max, c.current), c.expected);
    }
}
