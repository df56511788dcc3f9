#pragma once
// The user's cloud-space quota as the header shows it: used and total bytes
// from the profile (a missing value counts as 0), the share used and what is
// left.
#include "core/user/user_info.h"

#include <QString>

#include <cstdint>

namespace mofan {

struct CloudQuota {
    std::int64_t total = 0;
    std::int64_t used = 0;

    static CloudQuota of(const UserInfo& user);

    // used / total × 100; 0 when the total is 0.
    double usedPercent() const;
    // How far the bar is filled, 0 to 1.
    double fill() const;
    // Can be negative when more is used than the space holds.
    std::int64_t freeBytes() const { return total - used; }

    // "我的云空间: 5.00 GB / 10.00 GB": the used amount in its own unit, the
    // total always in GB.
    QString text() const;
    // "当前已使用 50.00%，剩余可用：5.00 GB"
    QString tooltip() const;
};

} // namespace mofan
