/*
 * Picks the form settings of two platforms out of the server's JSON. Both readers need the two
 * maps "disclaimers" and "apis", but each text inside them may be absent and is then none.
 */
#include "publishing/models/publish_form_configs.h"

#include "records/json_read.h"

namespace mofan {

ToutiaoConfig ToutiaoConfig::fromJson(const Json& json)
{
    const Json& disclaimers = requireObject(json, "disclaimers");
    ToutiaoConfig config;
    config.network = optionalText(disclaimers, "network");
    config.personalCreation = optionalText(disclaimers, "personal_creation");
    config.aiCreation = optionalText(disclaimers, "ai_creation");
    config.no = optionalText(disclaimers, "no");
    config.quoteInstation = optionalText(disclaimers, "quote_instation");
    // The text is checked but not kept. The line still matters, as it makes the reader fail when
    // "apis" is missing or "bind_location" is of another kind.
    optionalText(requireObject(json, "apis"), "bind_location");
    return config;
}

ZhihuConfig ZhihuConfig::fromJson(const Json& json)
{
    // "disclaimers" is read completely before "apis" is looked at, so its errors are reported
    // first.
    const Json& disclaimers = requireObject(json, "disclaimers");
    ZhihuConfig config;
    config.spoiler = optionalText(disclaimers, "spoiler");
    config.medicalAdvice = optionalText(disclaimers, "medical_advice");
    config.fictionalCreation = optionalText(disclaimers, "fictional_creation");
    config.containFinance = optionalText(disclaimers, "contain_finance");
    config.aiCreation = optionalText(disclaimers, "ai_creation");
    config.no = optionalText(disclaimers, "no");
    config.bindTopics = optionalText(requireObject(json, "apis"), "bind_topics");
    return config;
}

} // namespace mofan
