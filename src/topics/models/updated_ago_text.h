#pragma once
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <optional>

namespace mofan {

// How long ago a source's batch was gathered, as its card shows it:
// "刚刚更新" under a minute, then whole minutes, hours and from 24 hours on
// days ("59分钟前更新", "23小时前更新", "1天前更新"). A batch time of 0 gives
// nothing; a batch time ahead of now counts as just now.
std::optional<QString> updatedAgoText(std::int64_t batchSeconds, qint64 nowMs);

} // namespace mofan
