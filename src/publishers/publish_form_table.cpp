/*
 * Pairs each platform key with the function that makes its form and stores each pair as a closure
 * in one PublishForms. Building the table makes no form. A closure makes one when it is called
 * with a record, its document, the services and a parent, and it adds the lookups captured here.
 */
#include "publishers/publish_form_table.h"

#include "publishers/bjh/bjh_publish_form.h"
#include "publishers/douyin/douyin_publish_form.h"
#include "publishers/kuaishou/kuaishou_publish_form.h"
#include "publishers/shipinhao/shipinhao_publish_form.h"
#include "publishers/toutiao/toutiao_publish_form.h"
#include "publishers/xhs/xhs_publish_form.h"
#include "publishers/zhihu/zhihu_publish_form.h"
#include "publishing/forms/publish_forms.h"
#include "publishing/services/publish_form_config_api.h"

namespace mofan {

std::shared_ptr<PublishForms> platformPublishForms(PublishFormLookups lookups)
{
    using Make = PublishComponent* (*)(const PublishRecord&, const ViewEntity&, const PublishFormServices&,
                                      const PublishFormLookups&, QWidget*);
    const std::pair<const char*, Make> makers[] = {
        {"zhihu", &makeZhihuPublishForm},         {"xiaohongshu", &makeXhsPublishForm},
        {"toutiao", &makeToutiaoPublishForm},     {"shipinhao", &makeShipinhaoPublishForm},
        {"douyin", &makeDouyinPublishForm},       {"kuaishou", &makeKuaishouPublishForm},
        {"baijiahao", &makeBjhPublishForm},
    };
    // This has to come before the loop: each closure copies lookups, and the copies share one
    // configs object only if the pointer is already set.
    if (!lookups.configs)
        lookups.configs = PublishFormConfigs::create();
    auto forms = std::make_shared<PublishForms>();
    for (const auto& entry : makers) {
        // Copied out of the entry because makers is a local array that ends with this call, while
        // the closures live on.
        const Make make = entry.second;
        forms->add(QString::fromLatin1(entry.first),
                   [make, lookups](const PublishRecord& record, const ViewEntity& document,
                                   const PublishFormServices& services, QWidget* parent) {
                       return make(record, document, services, lookups, parent);
                   });
    }
    return forms;
}

} // namespace mofan
