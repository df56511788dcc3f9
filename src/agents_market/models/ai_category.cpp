/*
 * Reads and writes the market's categories together with their cards. categoriesFromJson checks
 * the outer list and passes each element to AICategory::fromJson, which passes its cards on to
 * AICard::fromJson. An exception from any card or category ends the whole read, so callers get the
 * full list or none.
 */
#include "agents_market/models/ai_category.h"

#include "records/json_read.h"

namespace mofan {

AICategory AICategory::fromJson(const Json& json)
{
    // The error is reported under "data" because that is the list categoriesFromJson takes these
    // elements from.
    if (!json.is_object())
        throw JsonReadError("data", "holds an element that is not an object");
    AICategory category;
    category.id = requireText(json, "id");
    category.name = requireText(json, "name");
    category.icon = requireText(json, "icon");
    category.remoteIcon = optionalText(json, "remote_icon");
    category.description = requireText(json, "description");
    // An empty list is valid and gives a category without cards; a missing one throws.
    for (const Json& card : requireList(json, "ai_cards"))
        category.aiCards.append(AICard::fromJson(card));
    return category;
}

Json AICategory::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonText(id);
    json["name"] = jsonText(name);
    json["icon"] = jsonText(icon);
    json["remote_icon"] = jsonNullableText(remoteIcon);
    json["description"] = jsonText(description);
    Json cards = Json::array();
    for (const AICard& card : aiCards)
        cards.push_back(card.toJson());
    json["ai_cards"] = std::move(cards);
    return json;
}

QList<AICategory> categoriesFromJson(const Json& data)
{
    if (!data.is_array())
        throw JsonReadError("data", "is not a list");
    QList<AICategory> categories;
    // The JSON size is unsigned and Qt's is signed, hence the cast.
    categories.reserve(qsizetype(data.size()));
    for (const Json& category : data)
        categories.append(AICategory::fromJson(category));
    return categories;
}

} // namespace mofan
