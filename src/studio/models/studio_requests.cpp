/*
 * Reads the two kinds of result page and builds the bodies for creating and updating a studio and
 * adding a member. The page readers insist on their list but give counts and flags defaults. The
 * bodies differ in how they treat an absent value: creating and adding send null, updating leaves
 * the key out.
 */
#include "studio/models/studio_requests.h"

#include "studio/models/studio_json.h"

namespace mofan {

using namespace studio_json;

StudioListPage StudioListPage::fromJson(const Json& json)
{
    // recordList alone would take a missing list for an empty page; this call makes it an error
    // first.
    requireList(json, "studios");
    optionalInt(json, "page_size"); // checked, not kept
    StudioListPage page;
    page.studios = recordList(json, "studios", &AIStudio::fromJson);
    page.totalCount = optionalInt(json, "total_count").valueOr(0);
    page.currentPage = optionalInt(json, "current_page").valueOr(0);
    page.hasMore = optionalBool(json, "has_more").valueOr(false);
    return page;
}

AvailableVirtualHumanPage AvailableVirtualHumanPage::fromJson(const Json& json)
{
    AvailableVirtualHumanPage page;
    for (const Json& item : requireList(json, "virtual_humans"))
        page.virtualHumans.append(virtualHumanFromJson(item));
    // The second key is read only when the first is missing or null.
    // {"total_count":null,"total":12} gives 12, but {"total_count":0,"total":12} gives 0.
    const auto firstInt = [&json](std::string_view key, std::string_view fallbackKey, std::int64_t fallback) {
        if (const Nullable<std::int64_t> value = optionalInt(json, key))
            return *value;
        return optionalInt(json, fallbackKey).valueOr(fallback);
    };
    page.total = firstInt("total_count", "total", 0);
    page.page = firstInt("current_page", "page", 0);
    page.pageSize = optionalInt(json, "page_size").valueOr(20);
    page.hasMore = optionalBool(json, "has_more").valueOr(false);
    return page;
}

Json AvailableVirtualHumanPage::toJson() const
{
    Json list = Json::array();
    for (const VirtualHuman& human : virtualHumans)
        list.push_back(virtualHumanToJson(human));
    return Json{
        {"virtual_humans", std::move(list)},
        {"total", total},
        {"page", page},
        {"page_size", pageSize},
        {"has_more", hasMore},
    };
}

Json CreateStudioRequest::toJson() const
{
    return Json{
        {"name", jsonText(name)},
        {"description", jsonText(description)},
        {"cover_image_url", jsonNullableText(coverImageUrl)},
        {"collaboration_mode", wireJson(kCollaborationModeWire, collaborationMode)},
        {"settings", settings.toJson()},
    };
}

Json UpdateStudioRequest::toJson() const
{
    // Starting from an explicit empty object, each null field is skipped. An empty text is still a
    // given value and is sent, so it differs from null.
    Json json = Json::object();
    if (name)
        json["name"] = jsonText(*name);
    if (description)
        json["description"] = jsonText(*description);
    if (coverImageUrl)
        json["cover_image_url"] = jsonText(*coverImageUrl);
    if (collaborationMode)
        json["collaboration_mode"] = wireJson(kCollaborationModeWire, *collaborationMode);
    // Sent without a test, so settings the caller left untouched go out with their default values,
    // such as 10 for "max_members".
    json["settings"] = settings.toJson();
    return json;
}

Json AddStudioMemberRequest::toJson() const
{
    return Json{
        {"virtual_human_id", jsonText(virtualHumanId)},
        {"nickname", jsonNullableText(nickname)},
        {"custom_role", jsonNullableText(customRole)},
        {"permissions", nullptr},
        {"studio_config", studioConfig ? *studioConfig : Json()},
    };
}

} // namespace mofan
