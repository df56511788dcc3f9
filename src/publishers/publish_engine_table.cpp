/*
 * Builds a new set of engines on each call, with one freshly made object per platform, and returns
 * it with shared ownership. Nothing is cached here, so two calls give two unrelated sets. A caller
 * that wants all users to see the same engines has to keep the first result.
 */
#include "publishers/publish_engine_table.h"

#include "publishers/bjh/bjh_publish_engine.h"
#include "publishers/douyin/douyin_publish_engine.h"
#include "publishers/kuaishou/kuaishou_publish_engine.h"
#include "publishers/shipinhao/shipinhao_publish_engine.h"
#include "publishers/toutiao/toutiao_publish_engine.h"
#include "publishers/xhs/xhs_publish_engine.h"
#include "publishers/zhihu/zhihu_publish_engine.h"

namespace mofan {

std::shared_ptr<PublishEngines> platformPublishEngines()
{
    auto engines = std::make_shared<PublishEngines>();
    engines->add(std::make_shared<ZhihuPublishEngine>());
    engines->add(std::make_shared<XhsPublishEngine>());
    engines->add(std::make_shared<ToutiaoPublishEngine>());
    engines->add(std::make_shared<ShipinhaoPublishEngine>());
    engines->add(std::make_shared<DouyinPublishEngine>());
    engines->add(std::make_shared<KuaishouPublishEngine>());
    engines->add(std::make_shared<BjhPublishEngine>());
    return engines;
}

} // namespace mofan
