/*
 * Runs the capability dialogs' submits, the status switch and the delete as coroutines over a
 * shared CapabilityCubit. A submit passes the field check and, except for a duplicate, the form
 * check; then it raises the submitting flag, builds the request, awaits the cubit and, on true
 * with the dialog still shown, runs onDone before close. Exceptions of a submit end in
 * finishDialog, which toasts them and lowers the flag. The coroutines take their arguments by
 * value, because their frames must own them across each suspension.
 */
#include "studio/state/capability_steps.h"

#include "studio/state/capability_cubit.h"
#include "studio/state/capability_mount_cubit.h"

#include "core/feedback/toast_presenter.h"
#include "core/logging/log_text.h"
#include "core/state/run_detached.h"

#include <QDebug>

#include <exception>

namespace mofan {

// Every task is named before it is awaited: GCC 12 destroys the temporaries
// of an awaited call's arguments twice.

namespace {

// An empty isShown counts as shown, so a dialog that hands in no such hook still gets its toasts
// and callbacks.
bool shown(const CapabilityDialogHooks& hooks)
{
    return !hooks.isShown || hooks.isShown();
}

// Calling an empty std::function throws std::bad_function_call, so an absent hook is skipped here.
void call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void setSubmitting(const CapabilityDialogHooks& hooks, bool submitting)
{
    // The flag belongs to the dialog's widgets, so it is left alone once the dialog is gone.
    if (hooks.setSubmitting && shown(hooks))
        hooks.setSubmitting(submitting);
}

// The dialog's success steps after the holder's operation, and the toast of
// a failure raised outside that operation.
void finishDialog(const CapabilityDialogHooks& hooks, const std::exception_ptr& error, const QString& failurePrefix)
{
    // A null error means nothing was thrown. That includes a false from the cubit, which gets no
    // second toast here.
    if (error) {
        if (shown(hooks))
            presentErrorToast(failurePrefix + describeException(error));
    }
    setSubmitting(hooks, false);
}

} // namespace

namespace {

// Steps 3 to 7 of a create or duplicate submit.
QCoro::Task<> submitCreation(std::shared_ptr<CapabilityCubit> cubit, CapabilityFormData form,
                             CapabilityDialogHooks hooks, QString failurePrefix)
{
    setSubmitting(hooks, true);
    std::exception_ptr error;
    try {
        // Building the request inside the try gives an exception from it the same toast and flag
        // reset as one from the call. The request is a named local, so it lives in the frame until
        // the await ends.
        const CreateCapabilityRequest request = buildCreateCapabilityRequest(form);
        auto create = cubit->createCapability(request);
        const bool created = co_await std::move(create);
        // The dialog is asked after the await, since the user may have closed it while the request
        // ran. onDone comes first, so it runs before the dialog is told to close.
        if (created && shown(hooks)) {
            call(hooks.onDone);
            call(hooks.close);
        }
    } catch (...) {
        // The exception is kept rather than handled here, so that one finishDialog call serves
        // success and failure alike.
        error = std::current_exception();
    }
    finishDialog(hooks, error, failurePrefix);
}

} // namespace

QCoro::Task<> createSoftCapability(std::shared_ptr<CapabilityCubit> cubit, CapabilityFormData form,
                                   CapabilityDialogHooks hooks)
{
    // An empty fieldsValid passes. Returning here comes before setSubmitting, so there is no flag
    // to lower.
    if (hooks.fieldsValid && !hooks.fieldsValid())
        co_return;
    // A null result means the form passed; otherwise its text is the whole toast, without the
    // failure prefix.
    if (const Nullable<QString> problem = validateCapabilityForm(form)) {
        presentErrorToast(*problem);
        co_return;
    }
    // The cubit, form and hooks move into submitCreation's own frame, which holds them until the
    // request ends; they must not be used here afterwards.
    auto submit = submitCreation(std::move(cubit), std::move(form), std::move(hooks), QStringLiteral("创建失败: "));
    co_await std::move(submit);
}

QCoro::Task<> duplicateSoftCapability(std::shared_ptr<CapabilityCubit> cubit, CapabilityFormData form,
                                      CapabilityDialogHooks hooks)
{
    if (hooks.fieldsValid && !hooks.fieldsValid())
        co_return;
    auto submit =
        submitCreation(std::move(cubit), std::move(form), std::move(hooks), QStringLiteral("创建副本失败: "));
    co_await std::move(submit);
}

QCoro::Task<> saveSoftCapabilityEdits(std::shared_ptr<CapabilityCubit> cubit, QString capabilityId,
                                      CapabilityFormData form, CapabilityDialogHooks hooks)
{
    if (hooks.fieldsValid && !hooks.fieldsValid())
        co_return;
    if (const Nullable<QString> problem = validateCapabilityForm(form)) {
        presentErrorToast(*problem);
        co_return;
    }
    setSubmitting(hooks, true);
    std::exception_ptr error;
    try {
        const UpdateCapabilityRequest request = buildUpdateCapabilityRequest(form);
        auto update = cubit->updateCapability(capabilityId, request);
        const bool updated = co_await std::move(update);
        if (updated && shown(hooks)) {
            call(hooks.onDone);
            call(hooks.close);
        }
    } catch (...) {
        error = std::current_exception();
    }
    finishDialog(hooks, error, QStringLiteral("更新失败: "));
}

QCoro::Task<> toggleCapabilityStatus(std::shared_ptr<CapabilityCubit> cubit, SoftCapability capability,
                                     std::function<void()> rebuild)
{
    try {
        UpdateCapabilityRequest request;
        // Active becomes inactive, and any other status becomes active. The choice rests on the
        // copy handed in, not on the cubit's present state, so two calls with the same copy ask
        // for the same status.
        request.status = capability.status == CapabilityStatus::active ? CapabilityStatus::inactive
                                                                       : CapabilityStatus::active;
        auto update = cubit->updateCapability(capability.id, request);
        // The result is dropped, so a refusal reported without an exception still leads to the
        // reload and rebuild. An exception skips both.
        co_await std::move(update);
        auto reload = cubit->loadCapabilities();
        co_await std::move(reload);
        call(rebuild);
    } catch (...) {
        // The holder has reported its own failures already.
    }
}

QCoro::Task<> deleteSectionCapability(std::shared_ptr<CapabilityCubit> cubit, QString capabilityId,
                                      std::function<void()> closeQuestion, std::function<void()> onMembersUpdated,
                                      std::function<void()> onCapabilitiesChanged)
{
    // The question closes before the first await, so it does not stay open while the request runs.
    call(closeQuestion);
    auto remove = cubit->deleteCapability(capabilityId);
    co_await std::move(remove);
    qDebug().noquote() << QStringLiteral("删除能力: ") + capabilityId;
    call(onMembersUpdated);
    call(onCapabilitiesChanged);
}

void refreshCapabilityEnables(const std::shared_ptr<CapabilityMountCubit>& mount)
{
    qDebug().noquote() << QStringLiteral("能力添加或删除成功，刷新能力启用列表");
    // Without a mount cubit only the line above is logged.
    if (mount)
        runDetached(mount->refreshCapabilityMounts());
}

} // namespace mofan
