#pragma once
// The studio and capability enumerations: those with the server's texts,
// each read by comparing the text exactly with its wire values, in order,
// with a fixed value for any other text; then the few the screens switch on.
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

// No wire values from here on.

// A panel of a studio's workspace.
enum class WorkspacePanel { overview, members, settings };
MOFAN_ENUM(WorkspacePanel, overview, members, settings)

// How the one-click generation dialog closed.
enum class AutoGenerateStudioDialogStatus { success, timeout, cancelled };
MOFAN_ENUM(AutoGenerateStudioDialogStatus, success, timeout, cancelled)

// The capability centre's tabs, in the order shown.
enum class CapabilityManagementMode { management, enable };
MOFAN_ENUM(CapabilityManagementMode, management, enable)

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
