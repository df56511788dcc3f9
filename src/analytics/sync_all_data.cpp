#include "analytics/sync_all_data.h"

#include "core/logging/log.h"

namespace mofan {

QCoro::Task<> syncAllData()
{
    logDebug(QStringLiteral("syncAllData() -- 数据上报"));
    co_return;
}

} // namespace mofan
