#pragma once
// The profile that tells the AI who a virtual human is: nine sections, the
// key events of its life, its plans and free extra attributes. Read
// leniently (see profile_sections.h), so a profile never fails for a number
// where a text was expected.
#include "virtual_humans/models/profile_sections.h"

#include "records/json.h"
#include "records/ordered_map.h"

#include <QList>

namespace mofan {

struct VirtualHumanProfile {
    ProfileBasicInfo basicInfo;
    ProfileAppearance appearance;
    ProfileFamilyBackground familyBackground;
    ProfileEducation education;
    ProfileCareer career;
    ProfilePersonality personality;
    ProfileSocialCircle socialCircle;
    ProfileLifestyle lifestyle;
    ProfileInnerConflict innerConflict;
    QList<ProfileKeyEvent> keyEvents;
    QStringList futurePlans;
    // Values as they came, in their order.
    OrderedMap<QString, Json> extraAttributes;
};
MOFAN_RECORD(VirtualHumanProfile, basicInfo, appearance, familyBackground, education, career, personality,
             socialCircle, lifestyle, innerConflict, keyEvents, futurePlans, extraAttributes)

// Empty sections, no key events, plans or extra attributes.
VirtualHumanProfile emptyVirtualHumanProfile();

// `value` is an object or null (null gives the empty profile). "key_events"
// must be an array of objects or nulls (a null is an empty event);
// "future_plans" an array whose null elements give ""; "extra_attributes" an
// object. Throws JsonReadError naming the key.
VirtualHumanProfile virtualHumanProfileFromJson(const Json& value);
// The nine sections, "key_events", "future_plans", "extra_attributes".
Json virtualHumanProfileToJson(const VirtualHumanProfile& profile);

} // namespace mofan
