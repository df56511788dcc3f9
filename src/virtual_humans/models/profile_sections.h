#pragma once
// The nine sections of a virtual human's profile and its key events. Members
// are named after their JSON keys in lower camel case ("full_name" is
// `fullName`); texts, lists of texts, integers and the one real (`heightCm`).
//
// They are read leniently (profileSectionFromJson): a section that is absent
// or null reads as an empty one; a text member takes the text form of any
// non-null value; a list must be an array and takes each element's text form
// (a null element gives "null"); an integer takes only a JSON integer and is 0
// otherwise; `heightCm` takes any number. A section that is not an object, or
// a list member that is not an array, throws JsonReadError naming the key.
// Written (profileSectionToJson) in member order: texts as strings, integers
// as integers, `heightCm` as a real (170.0), lists as arrays of strings.
#include "records/json_fwd.h"
#include "records/record.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <type_traits>

namespace mofan {

struct ProfileBasicInfo {
    QString name;
    QString fullName;
    std::int64_t age = 0;
    QString birthday;
    QString gender;
    QString nationality;
    QString ethnicity;
    QString birthplace;
    QString currentResidence;
    QStringList tags;
};
MOFAN_RECORD(ProfileBasicInfo, name, fullName, age, birthday, gender, nationality, ethnicity, birthplace,
             currentResidence, tags)

struct ProfileAppearance {
    double heightCm = 0.0;
    QString bodyType;
    QString hairStyle;
    QString dressStyle;
    QString facialFeatures;
};
MOFAN_RECORD(ProfileAppearance, heightCm, bodyType, hairStyle, dressStyle, facialFeatures)

struct ProfileFamilyBackground {
    QString fatherName;
    std::int64_t fatherAge = 0;
    QString fatherCareer;
    QString motherName;
    std::int64_t motherAge = 0;
    QString motherCareer;
    QStringList siblings;
    QString familyEthos;
};
MOFAN_RECORD(ProfileFamilyBackground, fatherName, fatherAge, fatherCareer, motherName, motherAge, motherCareer,
             siblings, familyEthos)

struct ProfileEducation {
    QStringList schools;
    QStringList degrees;
    QString major;
    QStringList achievements;
    QStringList exchangeExperience;
};
MOFAN_RECORD(ProfileEducation, schools, degrees, major, achievements, exchangeExperience)

struct ProfileCareer {
    QStringList earlyJobs;
    QString currentJob;
    QString industry;
    QStringList keyProjects;
};
MOFAN_RECORD(ProfileCareer, earlyJobs, currentJob, industry, keyProjects)

struct ProfilePersonality {
    QStringList traits;
    QStringList coreValues;
    QStringList strengths;
    QStringList weaknesses;
};
MOFAN_RECORD(ProfilePersonality, traits, coreValues, strengths, weaknesses)

struct ProfileSocialCircle {
    QStringList friends;
    QStringList mentors;
    QStringList networking;
    QStringList socialMedia;
};
MOFAN_RECORD(ProfileSocialCircle, friends, mentors, networking, socialMedia)

struct ProfileLifestyle {
    QStringList hobbies;
    QStringList dietPreferences;
    QString exerciseRoutine;
    QString financialHabits;
    QString livingCondition;
};
MOFAN_RECORD(ProfileLifestyle, hobbies, dietPreferences, exerciseRoutine, financialHabits, livingCondition)

struct ProfileInnerConflict {
    QString workLifeBalance;
    QStringList anxietyTriggers;
    QStringList ethicalDilemmas;
};
MOFAN_RECORD(ProfileInnerConflict, workLifeBalance, anxietyTriggers, ethicalDilemmas)

// One event of the persona's life; read and written by the same rules.
struct ProfileKeyEvent {
    QString title;
    QString description;
    QString impact;
    std::int64_t year = 0;
};
MOFAN_RECORD(ProfileKeyEvent, title, description, impact, year)

template <class T>
concept ProfileSection =
    std::is_same_v<T, ProfileBasicInfo> || std::is_same_v<T, ProfileAppearance>
    || std::is_same_v<T, ProfileFamilyBackground> || std::is_same_v<T, ProfileEducation>
    || std::is_same_v<T, ProfileCareer> || std::is_same_v<T, ProfilePersonality>
    || std::is_same_v<T, ProfileSocialCircle> || std::is_same_v<T, ProfileLifestyle>
    || std::is_same_v<T, ProfileInnerConflict> || std::is_same_v<T, ProfileKeyEvent>;

// `value` is the section's own value (an object or null); `key` names it in
// errors.
template <ProfileSection T>
T profileSectionFromJson(const Json& value, const char* key);

template <ProfileSection T>
Json profileSectionToJson(const T& section);

} // namespace mofan
