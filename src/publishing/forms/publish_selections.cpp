/*
 * Turns the JSON text stored in a record back into the item a picker shows as chosen. Each
 * function decodes the text to a map, takes an id and a label from platform-specific members, and
 * keeps a JSON value as the item's data. Most platforms share storedMapSelection(); the others
 * have their own rules for fallbacks, joined labels or nested maps. Unusable text ends in an empty
 * list, so a picker simply starts with nothing chosen.
 */
#include "publishing/forms/publish_selections.h"

#include "publishing/models/platform_search_records.h"
#include "publishing/models/view_douyin_entity.h"
#include "records/json_parse.h"
#include "records/json_read.h"

#include <memory>
#include <optional>

namespace mofan {

namespace {

// The stored text decoded, when it is a JSON map.
std::optional<Json> storedSelectionMap(const Nullable<QString>& stored)
{
    if (!stored)
        return std::nullopt;
    std::optional<Json> decoded = parseJson(stored->toUtf8());
    // Valid JSON that is not a map, such as [1] or "x", is refused here, so the member lookups
    // that follow can rely on an object.
    if (!decoded || !decoded->is_object())
        return std::nullopt;
    return decoded;
}

// A label member: "" when absent, nothing when it is no text.
std::optional<QString> selectionLabel(const Json& map, std::string_view key)
{
    const Json* value = findMember(map, key);
    // Absent and null both read as an empty label, which callers accept; only a value of another
    // kind, such as 5, makes the label unusable.
    if (!value || value->is_null())
        return QString();
    if (!value->is_string())
        return std::nullopt;
    return QString::fromStdString(value->get<std::string>());
}

// An id member as sent (text or number); nothing when absent or of another kind.
std::optional<Json> selectionId(const Json& map, std::string_view key)
{
    const Json* value = findMember(map, key);
    if (!value || !(value->is_string() || value->is_number()))
        return std::nullopt;
    return *value;
}

// The data sits behind a shared pointer to const, so copies of the item can share one JSON value
// and none can change it through that pointer.
PublishSelection oneSelectedItem(Json id, QString label, Json data)
{
    return {DropdownItemModel{std::move(id), std::move(label), std::make_shared<const Json>(std::move(data))}};
}

// The usual shape: an id and a label member of the decoded map. With
// `idRequired` a map without the id gives nothing; otherwise its id is "".
PublishSelection storedMapSelection(const Nullable<QString>& stored, std::string_view idKey, std::string_view labelKey,
                              bool idRequired, bool idAsText = false)
{
    std::optional<Json> map = storedSelectionMap(stored);
    if (!map)
        return {};
    std::optional<Json> id = selectionId(*map, idKey);
    if (!id) {
        // The second lookup tells an absent id from one of the wrong kind: {"id": true} gives an
        // empty list even when the id is optional.
        if (idRequired || findMember(*map, idKey))
            return {};
        id = Json("");
    }
    // Converts only the copied id; the map kept as the item's data still holds the id as it was
    // stored.
    if (idAsText)
        id = jsonText(jsonTextForm(*id));
    const std::optional<QString> label = selectionLabel(*map, labelKey);
    if (!label)
        return {};
    return oneSelectedItem(std::move(*id), *label, std::move(*map));
}

} // namespace

PublishSelection kuaishouCollectionSelection(const Nullable<QString>& stored)
{
    std::optional<Json> map = storedSelectionMap(stored);
    if (!map)
        return {};
    try {
        // This one reads through the model, so the item's data is what the model writes back
        // rather than the stored map. A member the model cannot read throws JsonReadError, which
        // becomes an empty list.
        const KuaishouCollection collection = KuaishouCollection::fromJson(*map);
        return oneSelectedItem(jsonText(QString::number(collection.collectionId)), collection.title, collection.toJson());
    } catch (const JsonReadError&) {
        return {};
    }
}

PublishSelection kuaishouLocationSelection(const Nullable<QString>& stored)
{
    return storedMapSelection(stored, "id", "title", true, true);
}

PublishSelection channelsCollectionSelection(const Nullable<QString>& stored)
{
    return storedMapSelection(stored, "id", "name", true);
}

PublishSelection channelsLocationSelection(const Nullable<QString>& stored)
{
    return storedMapSelection(stored, "uid", "name", true);
}

PublishSelection channelsEventSelection(const Nullable<QString>& stored)
{
    std::optional<Json> map = storedSelectionMap(stored);
    if (!map)
        return {};
    std::optional<Json> id = selectionId(*map, "eventTopicId");
    const std::optional<QString> creator = selectionLabel(*map, "eventCreatorNickname");
    const std::optional<QString> name = selectionLabel(*map, "eventName");
    // An absent nickname or name is "" and passes, so a map with only the id and the name "Expo"
    // is labelled " · Expo". A missing id drops the item.
    if (!id || !creator || !name)
        return {};
    return oneSelectedItem(std::move(*id), *creator + QStringLiteral(" · ") + *name, std::move(*map));
}

PublishSelection toutiaoLocationSelection(const Nullable<QString>& stored)
{
    return storedMapSelection(stored, "city_code", "city", true);
}

PublishSelection xhsLocationSelection(const Nullable<QString>& stored)
{
    std::optional<Json> map = storedSelectionMap(stored);
    if (!map)
        return {};
    // A null or otherwise unusable first id falls through to the second: {"poiOuterId": null,
    // "poiOid": 7, "name": "Cafe"} gives the id 7 and the label "Cafe".
    std::optional<Json> id = selectionId(*map, "poiOuterId");
    if (!id)
        id = selectionId(*map, "poiOid");
    const std::optional<QString> label = selectionLabel(*map, "name");
    if (!label)
        return {};
    return oneSelectedItem(id ? std::move(*id) : Json(""), *label, std::move(*map));
}

PublishSelection zhihuQuestionSelection(const Nullable<QString>& stored)
{
    std::optional<Json> map = storedSelectionMap(stored);
    if (!map)
        return {};
    // The id and title are copied out before the map is moved below, since question may refer into
    // that map.
    const Json& question = readObject(*map, "question");
    std::optional<Json> id = selectionId(question, "id");
    const std::optional<QString> title = selectionLabel(question, "title");
    // More lenient than the shared helper: a title of the wrong kind becomes "" instead of
    // dropping the item. The data is the whole map, with its "question" level.
    return oneSelectedItem(id ? std::move(*id) : Json(""), title.value_or(QString()), std::move(*map));
}

PublishSelection douyinCollectionSelection(const Nullable<QString>& stored)
{
    return storedMapSelection(stored, "mix_id", "mix_name", true);
}

PublishSelection douyinLocationSelection(const Nullable<QString>& stored)
{
    return storedMapSelection(stored, "poi_id", "poi_name", true);
}

DouyinSelections restoreDouyinSelections(const ViewDouyinEntity& record)
{
    // The two texts are read independently, so an unusable collection still leaves the place
    // restored.
    return DouyinSelections{douyinCollectionSelection(record.collection), douyinLocationSelection(record.location)};
}

} // namespace mofan
