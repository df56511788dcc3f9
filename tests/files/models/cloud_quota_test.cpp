/*
 * Checks how a quota's total and used bytes become its text, tooltip, fill share and free space,
 * with zero totals and overuse among the cases.
 */
#include "files/models/cloud_quota.h"

#include <gtest/gtest.h>

using namespace mofan;

TEST(CloudQuotaTest, TextTooltipAndFillOfTheUsedShare)
{
    constexpr std::int64_t kGiB = 1073741824;
    // With 1 GiB in total and 1.5 GiB used, the tooltip says 150.00% while the fill stops at 1 and
    // the free space at 0 B. A total of zero must give 0.00%, not a division by zero.
    const struct {
        std::int64_t total, used;
        const char* text;
        const char* tooltip;
        double fill;
    } cases[] = {
        {10 * kGiB, 5 * kGiB, "我的云空间: 5.00 GB / 10.00 GB", "当前已使用 50.00%，剩余可用：5.00 GB", 0.5},
        {0, 0, "我的云空间: 0 B / 0.00 GB", "当前已使用 0.00%，剩余可用：0 B", 0},
        {0, 2048, "我的云空间: 2.0 KB / 0.00 GB", "当前已使用 0.00%，剩余可用：0 B", 0},
        {kGiB, 512 * 1024 * 1024 + kGiB, "我的云空间: 1.50 GB / 1.00 GB", "当前已使用 150.00%，剩余可用：0 B", 1},
        {4 * kGiB, kGiB, "我的云空间: 1.00 GB / 4.00 GB", "当前已使用 25.00%，剩余可用：3.00 GB", 0.25},
    };
    for (const auto& c : cases) {
        const CloudQuota quota{c.total, c.used};
        EXPECT_EQ(quota.text(), QString::fromUtf8(c.text)) << c.total << "/" << c.used;
        EXPECT_EQ(quota.tooltip(), QString::fromUtf8(c.tooltip)) << c.total << "/" << c.used;
        EXPECT_DOUBLE_EQ(quota.fill(), c.fill) << c.total << "/" << c.used;
    }
}

TEST(CloudQuotaTest, AProfileWithoutCapacitiesHasNoSpace)
{
    // Neither capacity is set yet, and that must read as no free space.
    UserInfo user;
    EXPECT_EQ(CloudQuota::of(user).freeBytes(), 0);
    user.totalCapacity = std::int64_t(100);
    user.usedCapacity = std::int64_t(30);
    EXPECT_EQ(CloudQuota::of(user).freeBytes(), 70);
}
