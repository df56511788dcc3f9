/*
 * Turns a profile's used and total bytes into a percentage, a bar fill and two display texts.
 */
#include "files/models/cloud_quota.h"

#include "core/format/format_file_size.h"

#include <algorithm>

namespace mofan {

namespace {

constexpr double kBytesPerGigabyte = 1073741824.0;

} // namespace

CloudQuota CloudQuota::of(const UserInfo& user)
{
    return CloudQuota{user.totalCapacity.valueOr(0), user.usedCapacity.valueOr(0)};
}

double CloudQuota::usedPercent() const
{
    // The casts keep the fraction that integer division would lose: 1 of 4 bytes gives 25, not 0.
    return total == 0 ? 0.0 : static_cast<double>(used) / static_cast<double>(total) * 100;
}

double CloudQuota::fill() const
{
    // usedPercent() may exceed 100, so 12 GB used of 10 gives 120 there but a fill of 1.0 here.
    return std::clamp(usedPercent() / 100, 0.0, 1.0);
}

QString CloudQuota::text() const
{
    // A total of 10737418240 bytes reads "10.00".
    return QStringLiteral("我的云空间: %1 / %2 GB")
        .arg(formatFileSize(used), QString::number(static_cast<double>(total) / kBytesPerGigabyte, 'f', 2));
}

QString CloudQuota::tooltip() const
{
    return QStringLiteral("当前已使用 %1%，剩余可用：%2")
        .arg(QString::number(usedPercent(), 'f', 2), formatFileSize(freeBytes()));
}

} // namespace mofan
