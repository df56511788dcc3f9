#pragma once
// The error listener of a studio page: on each change of the page's
// AIStudioState, the first error among the top, list, detail, management and
// member states is shown as an error toast, and all five are cleared.
#include "records/broadcast.h"

#include <memory>

class QWidget;

namespace mofan {

class AIStudioCubit;

// One pass over the five states; nothing when none holds an error.
void showStudioErrors(QWidget* context, AIStudioCubit& cubit);

// Runs showStudioErrors on every change of the cubit's own state (not of
// the four holders' states) while the subscription lives.
[[nodiscard]] Subscription listenForStudioErrors(QWidget* context, const std::shared_ptr<AIStudioCubit>& cubit);

} // namespace mofan
