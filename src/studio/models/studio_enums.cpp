/*
 * Maps studio and capability enumeration values to Chinese texts for display, without any state;
 * these are not the wire values.
 */
#include "studio/models/studio_enums.h"

namespace mofan {

QString studioStatusLabel(StudioStatus status)
{
    switch (status) {
    case StudioStatus::active:
        return QStringLiteral("活跃");
    case StudioStatus::paused:
        return QStringLiteral("暂停");
    case StudioStatus::archived:
        return QStringLiteral("已归档");
    }
    // Reached only by a value outside the enumerators, which gets an empty text. Without a default
    // case a compiler can warn when a new enumerator has no label.
    return {};
}

// The argument is unnamed because the enumeration has a single mode.
QString collaborationModeLabel(CollaborationMode)
{
    return QStringLiteral("智能协作");
}

QString collaborationModeDescription(CollaborationMode)
{
    return QStringLiteral("AI自动分析和分配任务给最适合的成员");
}

QString memberStatusLabel(AIStudioMemberStatus status)
{
    switch (status) {
    case AIStudioMemberStatus::all:
        return QStringLiteral("全部状态");
    case AIStudioMemberStatus::online:
        return QStringLiteral("在线");
    case AIStudioMemberStatus::offline:
        return QStringLiteral("离线");
    }
    return {};
}

QString capabilityStatusLabel(CapabilityStatus status)
{
    // Whatever is not active reads as disabled, so a third status would take that label until it
    // gets its own branch.
    return status == CapabilityStatus::active ? QStringLiteral("启用") : QStringLiteral("禁用");
}

QString systemCapabilityTypeLabel(SystemCapabilityType type)
{
    return type == SystemCapabilityType::webSearch ? QStringLiteral("联网搜索") : QStringLiteral("网页抓取");
}

QString systemCapabilityTypeDescription(SystemCapabilityType type)
{
    return type == SystemCapabilityType::webSearch ? QStringLiteral("智能联网搜索功能")
                                                   : QStringLiteral("网页内容抓取功能");
}

} // namespace mofan
