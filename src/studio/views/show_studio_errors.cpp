/*
 * Gathers the error messages of five studio states into a single toast, and offers that as a page
 * listener that owns neither the page nor the cubit. A helper beside it turns a caught exception
 * into toast text.
 */
#include "studio/views/show_studio_errors.h"

#include "studio/state/ai_studio_cubit.h"

#include "core/logging/log_text.h"
#include "kit/feedback/toast.h"

#include <QPointer>
#include <QWidget>

namespace mofan {

void showStudioErrors(QWidget* context, AIStudioCubit& cubit)
{
    // The order is the priority: if the list and member states both hold an error, the list's is
    // shown and clearErrors drops the member's unseen.
    const Nullable<QString> errors[] = {
        cubit.state().errorMessage,
        cubit.listCubit()->state().errorMessage,
        cubit.detailCubit()->state().errorMessage,
        cubit.managementCubit()->state().errorMessage,
        cubit.memberCubit()->state().errorMessage,
    };
    for (const Nullable<QString>& error : errors) {
        if (!error)
            continue;
        showErrorToast(context, *error);
        cubit.clearErrors();
        return;
    }
}

Subscription listenForStudioErrors(QWidget* context, const std::shared_ptr<AIStudioCubit>& cubit)
{
    // Captured weakly, so that the cubit's own listener does not keep the cubit alive; the page is
    // guarded by a QPointer in the same way.
    const std::weak_ptr<AIStudioCubit> weak = cubit;
    return cubit->listen([page = QPointer<QWidget>(context), weak](const AIStudioState&) {
        const std::shared_ptr<AIStudioCubit> held = weak.lock();
        if (held && page)
            showStudioErrors(page, *held);
    });
}

QString studioFailureText(const std::exception_ptr& error)
{
    return describeException(error).replace(QStringLiteral("Exception: "), QString());
}

} // namespace mofan
