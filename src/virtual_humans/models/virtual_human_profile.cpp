/*
 * Assembles a virtual human's whole profile from JSON and takes it apart again. The nine sections
 * and the key events go through the generic section converters; plans and extra attributes are
 * handled here. Reading and writing use the same key strings, so a key changed on one side must be
 * changed on the other.
 */
#include "virtual_humans/models/virtual_human_profile.h"

#include "records/json_read.h"

namespace mofan {

namespace {

// The key serves twice, to find the section and to name it in errors.
template <ProfileSection T>
T section(const Json& profile, const char* key)
{
    const Json* value = findMember(profile, key);
    // An absent section is passed on as null, so it takes the same path as an explicit null and
    // gets default members.
    return profileSectionFromJson<T>(value ? *value : Json(), key);
}

} // namespace

VirtualHumanProfile emptyVirtualHumanProfile()
{
    return VirtualHumanProfile{};
}

VirtualHumanProfile virtualHumanProfileFromJson(const Json& value)
{
    if (!value.is_null() && !value.is_object())
        throw JsonReadError("property", "is not an object");
    VirtualHumanProfile profile;
    profile.basicInfo = section<ProfileBasicInfo>(value, "basic_info");
    profile.appearance = section<ProfileAppearance>(value, "appearance");
    profile.familyBackground = section<ProfileFamilyBackground>(value, "family_background");
    profile.education = section<ProfileEducation>(value, "education");
    profile.career = section<ProfileCareer>(value, "career");
    profile.personality = section<ProfilePersonality>(value, "personality");
    profile.socialCircle = section<ProfileSocialCircle>(value, "social_circle");
    profile.lifestyle = section<ProfileLifestyle>(value, "lifestyle");
    profile.innerConflict = section<ProfileInnerConflict>(value, "inner_conflict");
    // Each event is read under the list's key, so an error names "key_events" and not the
    // element's position. A null element still adds an event, which keeps the count and order of
    // the list.
    if (const Json* events = optionalList(value, "key_events"))
        for (const Json& event : *events)
            profile.keyEvents.append(profileSectionFromJson<ProfileKeyEvent>(event, "key_events"));
    // Null is caught before jsonTextForm, which would give the text "null": ["a", null, 3] becomes
    // "a", "" and "3".
    if (const Json* plans = optionalList(value, "future_plans"))
        for (const Json& plan : *plans)
            profile.futurePlans.append(plan.is_null() ? QString() : jsonTextForm(plan));
    // The values are stored as JSON without conversion, so nested objects and numbers keep their
    // type until they are written back.
    if (const Json* extra = optionalObject(value, "extra_attributes"))
        for (const auto& [key, item] : extra->items())
            profile.extraAttributes.insert(QString::fromStdString(key), item);
    return profile;
}

Json virtualHumanProfileToJson(const VirtualHumanProfile& profile)
{
    Json events = Json::array();
    for (const ProfileKeyEvent& event : profile.keyEvents)
        events.push_back(profileSectionToJson(event));
    Json plans = Json::array();
    for (const QString& plan : profile.futurePlans)
        plans.push_back(jsonText(plan));
    // The three collections start as an explicit array or object, so an empty profile writes []
    // and {} for them instead of null.
    Json extra = Json::object();
    for (const auto& [key, item] : profile.extraAttributes)
        extra[key.toStdString()] = item;
    // A braced list of pairs that each begin with a string becomes a JSON object. The collections
    // are moved in because they are not used afterwards.
    return Json{
        {"basic_info", profileSectionToJson(profile.basicInfo)},
        {"appearance", profileSectionToJson(profile.appearance)},
        {"family_background", profileSectionToJson(profile.familyBackground)},
        {"education", profileSectionToJson(profile.education)},
        {"career", profileSectionToJson(profile.career)},
        {"personality", profileSectionToJson(profile.personality)},
        {"social_circle", profileSectionToJson(profile.socialCircle)},
        {"lifestyle", profileSectionToJson(profile.lifestyle)},
        {"inner_conflict", profileSectionToJson(profile.innerConflict)},
        {"key_events", std::move(events)},
        {"future_plans", std::move(plans)},
        {"extra_attributes", std::move(extra)},
    };
}

} // namespace mofan
