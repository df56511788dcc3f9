#pragma once
// The error listener of a studio page: on each change of the page's
// AIStudioState, the first error among the top, list, detail, management and
// member states is shown as an error toast, and all five are cleared. And
// the text a dialog's toast shows for a failed change.
#include "records/broadcast.h"

#include <QString>

#include <exception>
#include <memory>

class QWidget;

namespace mofan {

class AIStudioCubit;

// One pass over the five states; nothing when none holds an error.
void showStudioErrors(QWidget* context, AIStudioCubit& cubit);

// Runs showStudioErrors on every change of the cubit's own state (not of
// the four holders' states) while the subscription lives.
[[nodiscard]] Subscription listenForStudioErrors(QWidget* context, const std::shared_ptr<AIStudioCubit>& cubit);

// The failure's text without the "Exception: " its layers put before it.
QString studioFailureText(const std::exception_ptr& error);

} // namespace mofan
