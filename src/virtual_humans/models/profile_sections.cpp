/*
 * Converts profile sections to and from JSON with one generic reader and one generic writer
 * instead of code per struct. Both walk the members that Boost.Describe knows for the type, derive
 * the JSON key from the member's name and pick the conversion from its C++ type. Renaming a member
 * therefore changes the JSON format.
 */
#include "virtual_humans/models/profile_sections.h"

#include "records/json_read.h"

#include <boost/describe/members.hpp>
#include <boost/mp11/algorithm.hpp>

#include <string>

namespace mofan {

namespace {

// "fullName" -> "full_name"
std::string jsonKeyOf(const char* memberName)
{
    // Each capital starts a new word by itself: "heightCm" gives "height_cm", while a name such as
    // "userID" would give "user_i_d".
    std::string key;
    for (const char* c = memberName; *c; ++c) {
        if (*c >= 'A' && *c <= 'Z') {
            key += '_';
            key += static_cast<char>(*c - 'A' + 'a');
        } else {
            key += *c;
        }
    }
    return key;
}

// A JSON integer that fits 64 bits; anything else, reals and texts included, is 0.
std::int64_t integerOrZero(const Json& obj, std::string_view key)
{
    const Json* v = findMember(obj, key);
    if (!v || !v->is_number_integer())
        return 0;
    // The library also counts unsigned values as integers. Without this check one above INT64_MAX
    // would wrap on conversion: 18446744073709551615 would read as -1.
    if (v->is_number_unsigned() && v->get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        return 0;
    return v->get<std::int64_t>();
}

QStringList textFormList(const Json& obj, std::string_view key)
{
    QStringList texts;
    if (const Json* list = optionalList(obj, key))
        for (const Json& item : *list)
            texts.append(jsonTextForm(item));
    return texts;
}

// Starts from an explicit array so that an empty list is written as [] and not as null.
Json textArray(const QStringList& texts)
{
    Json list = Json::array();
    for (const QString& text : texts)
        list.push_back(jsonText(text));
    return list;
}

// Covers just the public members listed in the type's description, in that order; a field left out
// there is neither read nor written.
template <class T>
using Members = boost::describe::describe_members<T, boost::describe::mod_public>;

} // namespace

template <ProfileSection T>
T profileSectionFromJson(const Json& value, const char* key)
{
    if (!value.is_null() && !value.is_object())
        throw JsonReadError(key, "is not an object");
    T section;
    // Runs the lambda once per member; d carries the member's name and its pointer, through which
    // the fresh section is filled in place.
    boost::mp11::mp_for_each<Members<T>>([&](auto d) {
        auto& member = section.*d.pointer;
        using M = std::remove_cvref_t<decltype(member)>;
        const std::string name = jsonKeyOf(d.name);
        // The type is chosen at compile time, and the last branch takes whatever is not a text,
        // list or 64-bit integer. A member of a new type needs its own branch here and in the
        // writer.
        if constexpr (std::is_same_v<M, QString>)
            member = readTextForm(value, name);
        else if constexpr (std::is_same_v<M, QStringList>)
            member = textFormList(value, name);
        else if constexpr (std::is_same_v<M, std::int64_t>)
            member = integerOrZero(value, name);
        else
            member = readDouble(value, name);
    });
    return section;
}

template <ProfileSection T>
Json profileSectionToJson(const T& section)
{
    Json json = Json::object();
    boost::mp11::mp_for_each<Members<T>>([&](auto d) {
        const auto& member = section.*d.pointer;
        using M = std::remove_cvref_t<decltype(member)>;
        const std::string name = jsonKeyOf(d.name);
        if constexpr (std::is_same_v<M, QString>)
            json[name] = jsonText(member);
        else if constexpr (std::is_same_v<M, QStringList>)
            json[name] = textArray(member);
        else if constexpr (std::is_same_v<M, std::int64_t>)
            json[name] = member;
        else
            json[name] = jsonReal(member);
    });
    return json;
}

// The template bodies live in this source file, so other files can link only against the types
// instantiated here. A new section needs a line below as well as a place in the ProfileSection
// concept.
#define MOFAN_PROFILE_SECTION(T)                                                                                \
    template T profileSectionFromJson<T>(const Json&, const char*);                                            \
    template Json profileSectionToJson<T>(const T&);
MOFAN_PROFILE_SECTION(ProfileBasicInfo)
MOFAN_PROFILE_SECTION(ProfileAppearance)
MOFAN_PROFILE_SECTION(ProfileFamilyBackground)
MOFAN_PROFILE_SECTION(ProfileEducation)
MOFAN_PROFILE_SECTION(ProfileCareer)
MOFAN_PROFILE_SECTION(ProfilePersonality)
MOFAN_PROFILE_SECTION(ProfileSocialCircle)
MOFAN_PROFILE_SECTION(ProfileLifestyle)
MOFAN_PROFILE_SECTION(ProfileInnerConflict)
MOFAN_PROFILE_SECTION(ProfileKeyEvent)
#undef MOFAN_PROFILE_SECTION

} // namespace mofan
