/*
 * Builds the JSON body of a studio generation request and reads the reply into nested records,
 * which can be written back as JSON. Reading starts at AutoGenerateStudioResult and goes down
 * through the plan to its studio, members and their virtual humans. The objects fetched through
 * requiredMap must be there: StudioFormatError is not caught here, so one bad member ends the
 * whole read. Optional texts and lists in the plan fall back to defaults instead.
 */
#include "studio/models/studio_generation.h"

#include "studio/models/studio_json.h"

#include "records/text.h"

namespace mofan {

namespace {

// The result refers into `json` and is no copy, so it must not outlive the document passed in. A
// missing member, a null and a value of another kind all end in the same exception with the
// caller's message.
const Json& requiredMap(const Json& json, std::string_view key, const char* message)
{
    const Json* member = findMember(json, key);
    if (!member || !member->is_object())
        throw StudioFormatError(QString::fromUtf8(message));
    return *member;
}

// Null counts as missing and gives the fallback; a value of another kind is turned into text, not
// rejected. This is looser than studio_json::text, which throws on such a value.
QString textFormOr(const Json& json, std::string_view key, const QString& fallback)
{
    const Json* member = findMember(json, key);
    return member && !member->is_null() ? jsonTextForm(*member) : fallback;
}

QStringList namesAt(const Json& json, std::string_view key)
{
    const Json* member = findMember(json, key);
    return member ? plannedNames(*member) : QStringList();
}

// Two levels of strictness meet here: a member that is no array reads as an empty list, but inside
// an array an item that is no object still throws JsonReadError from recordList.
template <class Record>
QList<Record> itemsOrEmpty(const Json& json, std::string_view key)
{
    const Json* member = findMember(json, key);
    // Without this test a member of the wrong kind would reach recordList, whose list check
    // throws.
    if (!member || !member->is_array())
        return {};
    return studio_json::recordList(json, key, &Record::fromJson);
}

// A JSON null tells the caller to leave the key out. For example "  teams " gives "teams", while "
// " gives null.
Json trimmedOrNothing(const Nullable<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return Json();
    return jsonText(text->trimmed());
}

} // namespace

StudioFormatError::StudioFormatError(const QString& message)
    : std::runtime_error(toUtf8(message)), message_(message)
{
}

QStringList plannedNames(const Json& value)
{
    QStringList names;
    // front() below needs at least one item, so an empty array has to leave here.
    if (!value.is_array() || value.empty())
        return names;
    // The first item alone settles how the whole list is read. [{"name":"A"},{"name":null}] gives
    // just "A"; a list that starts with a number gives no names, even if texts follow.
    if (value.front().is_object()) {
        for (const Json& item : value) {
            const Json* name = findMember(item, "name");
            if (name && !name->is_null())
                names.append(jsonTextForm(*name));
        }
    } else if (value.front().is_string()) {
        for (const Json& item : value)
            names.append(jsonTextForm(item));
    }
    return names;
}

Json AutoGenerateStudioRequest::toJson() const
{
    // The description goes out even when trimming leaves it empty, unlike the audience and goal
    // below.
    Json json{
        {"description", jsonText(description.trimmed())},
        {"use_existing_virtual_humans", useExistingVirtualHumans},
        {"preferred_collaboration_mode", "intelligent"},
    };
    // The null test keeps a blank audience from being sent as an explicit null; the goal follows
    // the same rule.
    if (const Json audience = trimmedOrNothing(targetAudience); !audience.is_null())
        json["target_audience"] = audience;
    if (const Json goal = trimmedOrNothing(primaryGoal); !goal.is_null())
        json["primary_goal"] = goal;
    json["member_count"] = memberCount;
    // A null list and an empty one are treated alike: the key is left out in both cases.
    if (systemCapabilityHints && !systemCapabilityHints->isEmpty())
        json["system_capability_hints"] = jsonTextList(*systemCapabilityHints);
    return json;
}

PlannedVirtualHuman PlannedVirtualHuman::fromJson(const Json& json)
{
    PlannedVirtualHuman human;
    human.strategy = textFormOr(json, "strategy", QStringLiteral("create"));
    const Json* profile = findMember(json, "profile");
    // A profile of another kind is dropped silently and stays null, and toJson then leaves the key
    // out. An object is kept whole, with its keys unchecked.
    if (profile && profile->is_object())
        human.profile = *profile;
    return human;
}

Json PlannedVirtualHuman::toJson() const
{
    Json json{{"strategy", jsonText(strategy)}};
    if (profile)
        json["profile"] = *profile;
    return json;
}

PlannedMember PlannedMember::fromJson(const Json& json)
{
    PlannedMember member;
    member.memberName = textFormOr(json, "member_name", QString());
    // The virtual human is the one part a member cannot do without; a missing name becomes empty
    // text.
    member.virtualHuman = PlannedVirtualHuman::fromJson(
        requiredMap(json, "virtual_human", "plan.member.virtual_human is required and must be a map"));
    member.softCapabilities = namesAt(json, "soft_capabilities");
    return member;
}

Json PlannedMember::toJson() const
{
    return Json{
        {"member_name", jsonText(memberName)},
        {"virtual_human", virtualHuman.toJson()},
        {"soft_capabilities", jsonTextList(softCapabilities)},
    };
}

PlannedStudio PlannedStudio::fromJson(const Json& json)
{
    PlannedStudio studio;
    studio.name = textFormOr(json, "name", QString());
    studio.description = textFormOr(json, "description", QString());
    studio.collaborationMode = textFormOr(json, "collaboration_mode", QStringLiteral("intelligent"));
    // Capabilities may arrive as objects or as plain texts, but only the names are kept, so toJson
    // writes a list of texts in either case.
    studio.systemCapabilities = namesAt(json, "system_capabilities");
    return studio;
}

Json PlannedStudio::toJson() const
{
    return Json{
        {"name", jsonText(name)},
        {"description", jsonText(description)},
        {"collaboration_mode", jsonText(collaborationMode)},
        {"system_capabilities", jsonTextList(systemCapabilities)},
    };
}

StudioGenerationPlan StudioGenerationPlan::fromJson(const Json& json)
{
    StudioGenerationPlan plan;
    plan.studio = PlannedStudio::fromJson(requiredMap(json, "studio", "plan.studio is required and must be a map"));
    const Json* members = findMember(json, "members");
    // Missing members, or members that are no array, give a plan without members; only the studio
    // object is required.
    if (members && members->is_array())
        for (const Json& item : *members)
            plan.members.append(PlannedMember::fromJson(item));
    return plan;
}

Json StudioGenerationPlan::toJson() const
{
    Json list = Json::array();
    for (const PlannedMember& member : members)
        list.push_back(member.toJson());
    return Json{{"studio", studio.toJson()}, {"members", std::move(list)}};
}

AutoGenerateStudioResult AutoGenerateStudioResult::fromJson(const Json& json)
{
    // Both objects are checked before either is parsed, so a missing plan is reported even when
    // the studio holds a malformed field.
    const Json& studio = requiredMap(json, "studio", "studio is required and must be a map");
    const Json& plan = requiredMap(json, "plan", "plan is required and must be a map");
    AutoGenerateStudioResult result;
    result.studio = AIStudio::fromJson(studio);
    result.softCapabilities = itemsOrEmpty<StudioSoftCapability>(json, "soft_capabilities");
    result.systemCapabilities = itemsOrEmpty<StudioSystemCapability>(json, "system_capabilities");
    result.plan = StudioGenerationPlan::fromJson(plan);
    result.jobId = textFormOr(json, "job_id", QString());
    return result;
}

Json AutoGenerateStudioResult::toJson() const
{
    Json soft = Json::array();
    for (const StudioSoftCapability& c : softCapabilities)
        soft.push_back(c.toJson());
    Json system = Json::array();
    for (const StudioSystemCapability& c : systemCapabilities)
        system.push_back(c.toJson());
    return Json{
        {"job_id", jsonText(jobId)},
        {"studio", studio.toJson()},
        {"soft_capabilities", std::move(soft)},
        {"system_capabilities", std::move(system)},
        {"plan", plan.toJson()},
    };
}

} // namespace mofan
