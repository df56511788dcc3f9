#pragma once
// The rules the member state holder applies to members: the wording of a
// failed removal, a member with another status, and the member that stands
// for one being added until the server answers.
#include "studio/models/studio_records.h"
#include "studio/models/studio_requests.h"

#include <QString>

#include <cstdint>

namespace mofan {

inline constexpr const char kTemporaryMemberPrefix[] = "temp_";

// The text a user sees for a failed removal, by what the error mentions
// (not found, permission, network, time-out); else the error text without
// the wrappers the service and the holder put around it.
QString describeMemberRemovalError(const QString& errorText);

// The member with the status, every other field kept.
AIStudioMember withMemberStatus(const AIStudioMember& member, AIStudioMemberStatus status);

// Id "temp_<virtual human>_<ms>", online, no permissions, joined and last
// active at `now`, no summary and no studio.
AIStudioMember buildTemporaryMember(const QString& studioId, const AddStudioMemberRequest& request,
                                    const QDateTime& now);

bool isTemporaryMember(const AIStudioMember& member);

} // namespace mofan
