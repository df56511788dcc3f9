/*
 * Converts the capability records between their structs and the JSON exchanged under snake_case
 * keys. Each fromJson reads field by field with a fallback for several of them, and the matching
 * toJson writes the same keys back, so a key added to one side belongs in the other as well. The
 * two studio records may carry the full capability they refer to, which is converted by that
 * capability's own pair of methods. The enable request is only ever written here.
 */
#include "studio/models/capability_records.h"

#include "studio/models/studio_json.h"

namespace mofan {

using namespace studio_json;

namespace {

// Shared by all four records, so they agree on the wire names and on active as the fallback.
CapabilityStatus readCapabilityStatus(const Json& json)
{
    return readWireEnum(json, "status", kCapabilityStatusWire, CapabilityStatus::active);
}

// Turns an unset value into a JSON null, so the key is still written. A value that is set to an
// empty object stays an empty object, which keeps the two cases distinct for the receiver.
Json nullableJson(const Nullable<Json>& value)
{
    return value ? *value : Json();
}

} // namespace

// The type falls back to webSearch, the version to "1.0.0" and the category to "general". These
// fallbacks become ordinary field values, so toJson later writes them out as if they had been
// received.
SystemCapability SystemCapability::fromJson(const Json& json)
{
    SystemCapability c;
    c.id = readTextForm(json, "id");
    c.name = text(json, "name");
    c.displayName = text(json, "display_name");
    c.description = text(json, "description");
    c.type = readWireEnum(json, "type", kSystemCapabilityTypeWire, SystemCapabilityType::webSearch);
    c.version = text(json, "version", QStringLiteral("1.0.0"));
    c.status = readCapabilityStatus(json);
    c.config = objectOrEmpty(json, "config");
    c.inputSchema = objectOrEmpty(json, "input_schema");
    c.outputSchema = objectOrEmpty(json, "output_schema");
    c.icon = optionalText(json, "icon");
    c.category = text(json, "category", QStringLiteral("general"));
    c.tags = textList(json, "tags");
    // Without a value the capability counts as not built in, whereas the studio records treat a
    // missing is_enabled as true.
    c.isBuiltIn = optionalBool(json, "is_built_in").valueOr(false);
    c.createdAt = timeOrNow(json, "created_at");
    c.updatedAt = timeOrNow(json, "updated_at");
    return c;
}

// Enums go out through the same wire tables that fromJson reads them with, so a new enum value
// needs its entry in the table for both directions.
Json SystemCapability::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"name", jsonText(name)},
        {"display_name", jsonText(displayName)},
        {"description", jsonText(description)},
        {"type", wireJson(kSystemCapabilityTypeWire, type)},
        {"version", jsonText(version)},
        {"status", wireJson(kCapabilityStatusWire, status)},
        {"config", config},
        {"input_schema", inputSchema},
        {"output_schema", outputSchema},
        {"icon", jsonNullableText(icon)},
        {"category", jsonText(category)},
        {"tags", jsonTextList(tags)},
        {"is_built_in", isBuiltIn},
        {"created_at", jsonDateTime(createdAt)},
        {"updated_at", jsonDateTime(updatedAt)},
    };
}

// Links a studio to a system capability by id, with its own switch, priority, config override and
// limits. For example, JSON with priority 5 and no is_enabled gives an enabled record of priority
// 5; without either key it is enabled with priority 0.
StudioSystemCapability StudioSystemCapability::fromJson(const Json& json)
{
    StudioSystemCapability c;
    c.id = readTextForm(json, "id");
    c.studioId = readTextForm(json, "studio_id");
    c.systemCapabilityId = readTextForm(json, "system_capability_id");
    c.isEnabled = optionalBool(json, "is_enabled").valueOr(true);
    c.priority = optionalInt(json, "priority").valueOr(0);
    c.configOverride = objectOrEmpty(json, "config_override");
    c.usageLimits = objectOrEmpty(json, "usage_limits");
    c.status = readCapabilityStatus(json);
    c.createdAt = timeOrNow(json, "created_at");
    c.updatedAt = timeOrNow(json, "updated_at");
    // The pointer is null when there is no nested object, and systemCapability then stays unset.
    // The nested id isn't compared with system_capability_id.
    if (const Json* nested = optionalObject(json, "system_capability"))
        c.systemCapability = SystemCapability::fromJson(*nested);
    return c;
}

Json StudioSystemCapability::toJson() const
{
    Json json{
        {"id", jsonText(id)},
        {"studio_id", jsonText(studioId)},
        {"system_capability_id", jsonText(systemCapabilityId)},
        {"is_enabled", isEnabled},
        {"priority", priority},
        {"config_override", configOverride},
        {"usage_limits", usageLimits},
        {"status", wireJson(kCapabilityStatusWire, status)},
        {"created_at", jsonDateTime(createdAt)},
        {"updated_at", jsonDateTime(updatedAt)},
    };
    // The key is left out entirely when no capability is attached, rather than written as null, so
    // the object is built first and extended here.
    if (systemCapability)
        json["system_capability"] = systemCapability->toJson();
    return json;
}

// The name, description, prompt, category, tags and variables read here are the texts that
// filterVisibleCapabilities searches. A missing category becomes "general", so such a record is
// found under that category filter.
SoftCapability SoftCapability::fromJson(const Json& json)
{
    SoftCapability c;
    c.id = readTextForm(json, "id");
    c.virtualHumanId = readTextForm(json, "virtual_human_id");
    c.name = text(json, "name");
    c.description = text(json, "description");
    c.prompt = text(json, "prompt");
    c.variables = textList(json, "variables");
    c.category = text(json, "category", QStringLiteral("general"));
    c.tags = textList(json, "tags");
    c.status = readCapabilityStatus(json);
    c.ioContract = objectOrEmpty(json, "io_contract");
    c.createdAt = timeOrNow(json, "created_at");
    c.updatedAt = timeOrNow(json, "updated_at");
    return c;
}

// Writes the category as it stands in the struct, so a "general" that came from the fallback is
// sent like a chosen one.
Json SoftCapability::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"virtual_human_id", jsonText(virtualHumanId)},
        {"name", jsonText(name)},
        {"description", jsonText(description)},
        {"prompt", jsonText(prompt)},
        {"variables", jsonTextList(variables)},
        {"category", jsonText(category)},
        {"tags", jsonTextList(tags)},
        {"status", wireJson(kCapabilityStatusWire, status)},
        {"io_contract", ioContract},
        {"created_at", jsonDateTime(createdAt)},
        {"updated_at", jsonDateTime(updatedAt)},
    };
}

// The record that isCapabilityMounted and countMountedEnables look at: they match on
// soft_capability_id and virtual_human_id. As a missing is_enabled reads as true, such a record
// counts as mounted.
StudioSoftCapability StudioSoftCapability::fromJson(const Json& json)
{
    StudioSoftCapability c;
    c.id = readTextForm(json, "id");
    c.studioId = readTextForm(json, "studio_id");
    c.virtualHumanId = readTextForm(json, "virtual_human_id");
    c.softCapabilityId = readTextForm(json, "soft_capability_id");
    c.isEnabled = optionalBool(json, "is_enabled").valueOr(true);
    c.priority = optionalInt(json, "priority").valueOr(0);
    // Kept optional, so that no custom prompt remains different from an empty one.
    c.customPrompt = optionalText(json, "custom_prompt");
    c.customConfig = objectOrEmpty(json, "custom_config");
    c.usageLimits = objectOrEmpty(json, "usage_limits");
    c.status = readCapabilityStatus(json);
    c.createdAt = timeOrNow(json, "created_at");
    c.updatedAt = timeOrNow(json, "updated_at");
    // Filled only when the JSON embeds the capability; otherwise softCapabilityId is the only link
    // to it.
    if (const Json* nested = optionalObject(json, "soft_capability"))
        c.softCapability = SoftCapability::fromJson(*nested);
    return c;
}

Json StudioSoftCapability::toJson() const
{
    Json json{
        {"id", jsonText(id)},
        {"studio_id", jsonText(studioId)},
        {"virtual_human_id", jsonText(virtualHumanId)},
        {"soft_capability_id", jsonText(softCapabilityId)},
        {"is_enabled", isEnabled},
        {"priority", priority},
        {"custom_prompt", jsonNullableText(customPrompt)},
        {"custom_config", customConfig},
        {"usage_limits", usageLimits},
        {"status", wireJson(kCapabilityStatusWire, status)},
        {"created_at", jsonDateTime(createdAt)},
        {"updated_at", jsonDateTime(updatedAt)},
    };
    // As with the system capability, an absent nested record adds no key.
    if (softCapability)
        json["soft_capability"] = softCapability->toJson();
    return json;
}

// Each element of the list goes through SystemCapability::fromJson, so the fallbacks there apply
// to catalogue entries too.
SystemCapabilityCatalog SystemCapabilityCatalog::fromJson(const Json& json)
{
    return {recordList(json, "capabilities", &SystemCapability::fromJson)};
}

Json SystemCapabilityCatalog::toJson() const
{
    // Starts as an explicit array, so an empty catalogue is written as an empty list and not as
    // null.
    Json list = Json::array();
    for (const SystemCapability& c : capabilities)
        list.push_back(c.toJson());
    return Json{{"capabilities", std::move(list)}};
}

// Config override and usage limits are always present as keys, with null when they are unset.
// StudioSystemCapability holds the same two fields as plain objects instead.
Json SystemCapabilityEnableRequest::toJson() const
{
    return Json{
        {"system_capability_id", jsonText(systemCapabilityId)},
        {"is_enabled", isEnabled},
        {"priority", priority},
        {"config_override", nullableJson(configOverride)},
        {"usage_limits", nullableJson(usageLimits)},
    };
}

} // namespace mofan
