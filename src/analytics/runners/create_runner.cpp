/*
 * Chooses the runner class from the account's platform key and constructs it with the account and
 * the context.
 */
#include "analytics/runners/create_runner.h"

#include "analytics/runners/bjh_runner.h"
#include "analytics/runners/douyin_runner.h"
#include "analytics/runners/kuaishou_runner.h"
#include "analytics/runners/shipinhao_runner.h"
#include "analytics/runners/toutiao_runner.h"
#include "analytics/runners/xhs_runner.h"
#include "analytics/runners/zhihu_runner.h"

namespace mofan {

std::shared_ptr<TaskRunner> createRunner(const AnalyticsAccount& account, const AnalyticsRunnerContext& context)
{
    // The match is case-sensitive: "zhihu" gives a ZhihuRunner, while "Zhihu" falls through to the
    // end.
    if (account.platform == QLatin1String("toutiao"))
        return std::make_shared<ToutiaoRunner>(account, context);
    if (account.platform == QLatin1String("baijiahao"))
        return std::make_shared<BjhRunner>(account, context);
    if (account.platform == QLatin1String("kuaishou"))
        return std::make_shared<KuaishouRunner>(account, context);
    if (account.platform == QLatin1String("zhihu"))
        return std::make_shared<ZhihuRunner>(account, context);
    if (account.platform == QLatin1String("shipinhao"))
        return std::make_shared<ShipinhaoRunner>(account, context);
    if (account.platform == QLatin1String("douyin"))
        return std::make_shared<DouyinRunner>(account, context);
    if (account.platform == QLatin1String("xiaohongshu"))
        return std::make_shared<XhsRunner>(account, context);
    // An unknown key raises no error here, so the caller has to check for null before using the
    // runner. A new platform needs its own branch above this line.
    return nullptr;
}

} // namespace mofan
