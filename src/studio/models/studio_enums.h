#pragma once
// The studio and capability enumerations with the server's texts. Each is
// read by comparing the text exactly with its wire values, in order, and
// falls back to a fixed value for any other text.
#include "records/enum.h"
#include "records/wire_names.h"

#include <QString>

namespace mofan {

enum class StudioStatus { active, paused, archived };
MOFAN_ENUM(StudioStatus, active, paused, archived)
inline constexpr WireName<StudioStatus> kStudioStatusWire[] = {
    {StudioStatus::active, "active"},
    {StudioStatus::paused, "paused"},
    {StudioStatus::archived, "archived"},
};

enum class CollaborationMode { intelligent };
MOFAN_ENUM(CollaborationMode, intelligent)
inline constexpr WireName<CollaborationMode> kCollaborationModeWire[] = {
    {CollaborationMode::intelligent, "intelligent"},
};

enum class AIStudioMemberStatus { all, online, offline };
MOFAN_ENUM(AIStudioMemberStatus, all, online, offline)
inline constexpr WireName<AIStudioMemberStatus> kMemberStatusWire[] = {
    {AIStudioMemberStatus::all, "all"},
    {AIStudioMemberStatus::online, "online"},
    {AIStudioMemberStatus::offline, "offline"},
};

enum class CapabilityStatus { active, inactive };
MOFAN_ENUM(CapabilityStatus, active, inactive)
inline constexpr WireName<CapabilityStatus> kCapabilityStatusWire[] = {
    {CapabilityStatus::active, "active"},
    {CapabilityStatus::inactive, "inactive"},
};

// The value names are no wire values: "webCrawl" reads as webSearch.
enum class SystemCapabilityType { webSearch, webCrawl };
MOFAN_ENUM(SystemCapabilityType, webSearch, webCrawl)
inline constexpr WireName<SystemCapabilityType> kSystemCapabilityTypeWire[] = {
    {SystemCapabilityType::webSearch, "web_search"},
    {SystemCapabilityType::webCrawl, "web_crawl"},
};

QString studioStatusLabel(StudioStatus status);
QString collaborationModeLabel(CollaborationMode mode);
QString collaborationModeDescription(CollaborationMode mode);
QString memberStatusLabel(AIStudioMemberStatus status);
QString capabilityStatusLabel(CapabilityStatus status);
QString systemCapabilityTypeLabel(SystemCapabilityType type);
QString systemCapabilityTypeDescription(SystemCapabilityType type);

// The wire text as a JSON string.
template <class E, std::size_t N>
Json wireJson(const WireName<E> (&names)[N], E value)
{
    return Json(std::string(enumWire(names, value)));
}

} // namespace mofan
