/*
 * Converts the definitions of a card's form fields, and the choices of select fields, between JSON
 * and structs. AIConfig::fromJson reads its own members and then hands each element of ai_options
 * to AIConfigOption::fromJson; toJson takes the same path back. Errors leave as exceptions, so no
 * partly read definition is returned.
 */
#include "agents_market/models/ai_config.h"

#include "records/json_read.h"

namespace mofan {

namespace {

// The name passed in what is the list the object came from, so the error points to ai_configs or
// to ai_options.
void requireAgentObject(const Json& json, const char* what)
{
    if (!json.is_object())
        throw JsonReadError(what, "is not an object");
}

} // namespace

AIConfigOption AIConfigOption::fromJson(const Json& json)
{
    requireAgentObject(json, "ai_options");
    AIConfigOption option;
    option.id = requireText(json, "id");
    option.configId = requireText(json, "config_id");
    option.optionKey = requireText(json, "option_key");
    option.optionValue = requireText(json, "option_value");
    return option;
}

Json AIConfigOption::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonText(id);
    json["config_id"] = jsonText(configId);
    json["option_key"] = jsonText(optionKey);
    json["option_value"] = jsonText(optionValue);
    return json;
}

AIConfig AIConfig::fromJson(const Json& json)
{
    requireAgentObject(json, "ai_configs");
    AIConfig config;
    config.id = requireText(json, "id");
    config.configName = requireText(json, "config_name");
    config.configKey = requireText(json, "config_key");
    config.configValue = requireText(json, "config_value");
    config.required = requireBool(json, "required");
    config.configType = requireText(json, "config_type");
    config.description = requireText(json, "description");
    // The three bounds are required whatever the field's type is, and are stored as read; what
    // they limit depends on configType.
    config.min = requireWholeNumber(json, "min");
    config.max = requireWholeNumber(json, "max");
    config.maxLens = requireWholeNumber(json, "max_lens");
    // Fields without choices must send an empty list too, since leaving it out throws. The options
    // keep the order in which they were sent.
    for (const Json& option : requireList(json, "ai_options"))
        config.aiOptions.append(AIConfigOption::fromJson(option));
    return config;
}

Json AIConfig::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonText(id);
    json["config_name"] = jsonText(configName);
    json["config_key"] = jsonText(configKey);
    json["config_value"] = jsonText(configValue);
    json["required"] = required;
    json["config_type"] = jsonText(configType);
    json["description"] = jsonText(description);
    json["min"] = min;
    json["max"] = max;
    json["max_lens"] = maxLens;
    // Starting from an array makes a field without options write [] instead of null, so that
    // fromJson can read the result again.
    Json options = Json::array();
    for (const AIConfigOption& option : aiOptions)
        options.push_back(option.toJson());
    json["ai_options"] = std::move(options);
    return json;
}

} // namespace mofan
