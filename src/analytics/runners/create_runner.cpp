#include "analytics/runners/create_runner.h"

#include "analytics/runners/bjh_runner.h"

namespace mofan {

std::shared_ptr<TaskRunner> createRunner(const AnalyticsAccount& account, const AnalyticsRunnerContext& context)
{
    if (account.platform == QLatin1String("baijiahao"))
        return std::make_shared<BjhRunner>(account, context);
    return nullptr;
}

} // namespace mofan
