#pragma once
// When the members panel loads its studio's members again: not when the
// member state already belongs to that studio and holds members, is loading
// or holds an error, unless forced. The load runs under MembersAsyncHandler.
#include "studio/state/studio_states.h"

#include <QString>

#include <memory>

namespace mofan {

class AIStudioCubit;
class Clock;

bool membersNeedLoading(const VirtualMemberState& state, const QString& studioId, bool force);

// Starts the load without waiting; a failure is written to the debug console.
void ensureDataLoaded(const std::shared_ptr<AIStudioCubit>& cubit, const QString& studioId, Clock& clock,
                      bool force = false);

} // namespace mofan
