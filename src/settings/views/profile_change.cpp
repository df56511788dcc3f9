/*
 * Carries a profile change from the server's answer to a toast and then a delayed relaunch; the
 * first two functions share the optional failure text, where no value means success.
 */
#include "settings/views/profile_change.h"

#include "core/clock/clock.h"
#include "kit/feedback/toast.h"
#include "kit/i18n/localization.h"

namespace mofan {

QCoro::Task<std::optional<QString>> profileChangeFailure(QCoro::Task<Result<bool>> change)
{
    std::optional<QString> failure;
    try {
        const Result<bool> changed = co_await std::move(change);
        if (changed.isLeft())
            failure = changed.failure().msg;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // An empty text would give a blank error toast, so a failure with message "" becomes the fixed
    // text.
    if (failure && failure->isEmpty())
        failure = QStringLiteral("修改失败");
    co_return failure;
}

void reportProfileChange(QWidget* context, const std::optional<QString>& failure)
{
    if (!context)
        return;
    if (failure)
        showErrorToast(context, *failure);
    else
        showSuccessToast(context, i18n("settings.user.updateSuccess"));
}

QCoro::Task<> relaunchAfterChange(LaunchAppFn launchApp)
{
    co_await Clock::instance().delay(kRelaunchAfterChangeMs);
    // An empty function just ends the task after the delay.
    if (launchApp)
        co_await launchApp();
}

} // namespace mofan
