/*
 * Converts agent cards and their category record between JSON and structs, and compares and hashes
 * cards. Reading goes member by member and hands the nested objects to their own fromJson, so an
 * error at any depth leaves as an exception and no half-filled card is returned. Equality and hash
 * both walk the tuple built by agentCardFields, which keeps them in step on which fields count. A
 * new field therefore belongs in that tuple as well as in fromJson and toJson.
 */
#include "agents_market/models/ai_card.h"

#include "records/json_read.h"

#include <tuple>
#include <utility>

namespace mofan {

namespace {

// Runs before any member is read, so that a wrong kind of value is reported under the name given
// in what.
void requireCardObject(const Json& json, const char* what)
{
    if (!json.is_object())
        throw JsonReadError(what, "is not an object");
}

// std::tie stores references, not copies, so the tuple is usable only while the card lives. The
// price fields payMode, payPower and unitChars are included here, although the printed form leaves
// them out.
auto agentCardFields(const AICard& c)
{
    return std::tie(c.id, c.icon, c.remoteIcon, c.title, c.description, c.generateCount, c.estimatePower,
                    c.categoryId, c.greeting, c.processingHintText, c.fastOptions, c.renderMode, c.payMode, c.payPower,
                    c.unitChars, c.likeCount, c.supportStop, c.createdAt, c.updatedAt, c.deletedAt, c.aiConfigs,
                    c.category);
}

// The index sequence expands into one valueEqual per position, joined by &&, so the comparison
// stops at the first pair that differs.
template <class... Fields, std::size_t... I>
bool agentCardFieldsEqual(const std::tuple<Fields...>& a, const std::tuple<Fields...>& b, std::index_sequence<I...>)
{
    return (valueEqual(std::get<I>(a), std::get<I>(b)) && ...);
}

} // namespace

TDWIMAICategory TDWIMAICategory::fromJson(const Json& json)
{
    requireCardObject(json, "category");
    TDWIMAICategory category;
    category.id = requireText(json, "id");
    category.name = requireText(json, "name");
    category.icon = requireText(json, "icon");
    category.description = requireText(json, "description");
    return category;
}

Json TDWIMAICategory::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonText(id);
    json["name"] = jsonText(name);
    json["icon"] = jsonText(icon);
    json["description"] = jsonText(description);
    return json;
}

AICard AICard::fromJson(const Json& json)
{
    requireCardObject(json, "ai_cards");
    AICard card;
    card.id = requireText(json, "id");
    card.icon = requireText(json, "icon");
    card.remoteIcon = optionalText(json, "remote_icon");
    card.title = requireText(json, "title");
    card.description = requireText(json, "description");
    card.generateCount = requireWholeNumber(json, "generate_count");
    card.estimatePower = requireDouble(json, "estimate_power");
    card.categoryId = requireText(json, "category_id");
    card.greeting = optionalText(json, "greeting");
    card.processingHintText = optionalText(json, "processing_hint_text");
    card.fastOptions = optionalText(json, "fast_options");
    card.renderMode = optionalText(json, "render_mode");
    card.payMode = optionalText(json, "pay_mode");
    card.payPower = optionalDouble(json, "pay_power");
    card.unitChars = optionalWholeNumber(json, "unit_chars");
    card.likeCount = requireWholeNumber(json, "like_count");
    card.supportStop = requireBool(json, "support_stop");
    card.createdAt = requireText(json, "created_at");
    card.updatedAt = requireText(json, "updated_at");
    card.deletedAt = optionalText(json, "deleted_at");
    // The list has to be present but may be empty. Server order is kept, and one malformed config
    // makes the whole card fail.
    for (const Json& config : requireList(json, "ai_configs"))
        card.aiConfigs.append(AIConfig::fromJson(config));
    // The nested record is read on its own and is not matched against category_id; both are kept
    // as sent.
    card.category = TDWIMAICategory::fromJson(requireObject(json, "category"));
    return card;
}

Json AICard::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonText(id);
    json["icon"] = jsonText(icon);
    json["remote_icon"] = jsonNullableText(remoteIcon);
    json["title"] = jsonText(title);
    json["description"] = jsonText(description);
    json["generate_count"] = generateCount;
    json["estimate_power"] = jsonReal(estimatePower);
    json["category_id"] = jsonText(categoryId);
    json["greeting"] = jsonNullableText(greeting);
    json["processing_hint_text"] = jsonNullableText(processingHintText);
    json["fast_options"] = jsonNullableText(fastOptions);
    json["render_mode"] = jsonNullableText(renderMode);
    json["pay_mode"] = jsonNullableText(payMode);
    json["pay_power"] = jsonNullable(payPower);
    json["unit_chars"] = jsonNullable(unitChars);
    json["like_count"] = likeCount;
    json["support_stop"] = supportStop;
    json["created_at"] = jsonText(createdAt);
    json["updated_at"] = jsonText(updatedAt);
    json["deleted_at"] = jsonNullableText(deletedAt);
    // Started as an array so that a card without configs writes [] and not null, which fromJson
    // would reject.
    Json configs = Json::array();
    for (const AIConfig& config : aiConfigs)
        configs.push_back(config.toJson());
    json["ai_configs"] = std::move(configs);
    json["category"] = category.toJson();
    return json;
}

bool operator==(const AICard& a, const AICard& b)
{
    const auto fieldsA = agentCardFields(a);
    // The number of positions is taken from the tuple type, so a field added to agentCardFields is
    // compared without a change here.
    return agentCardFieldsEqual(fieldsA, agentCardFields(b),
                                std::make_index_sequence<std::tuple_size_v<decltype(fieldsA)>>());
}

std::size_t AICard::hashCode() const
{
    // The type's name seeds the hash. The comma fold below then mixes in the fields strictly from
    // left to right, each step building on the previous value of h, so equal cards go through the
    // same sequence.
    std::size_t h = hashValue(QStringLiteral("AICard"));
    std::apply([&h](const auto&... field) { ((h = hashCombine(h, hashValue(field))), ...); }, agentCardFields(*this));
    return h;
}

} // namespace mofan
