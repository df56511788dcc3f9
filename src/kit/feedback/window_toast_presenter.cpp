/*
 * Forwards each toast call to the free function of the same name, with a null widget as its
 * context.
 */
#include "kit/feedback/window_toast_presenter.h"

#include "kit/feedback/toast.h"

namespace mofan {

void WindowToastPresenter::showErrorToast(const QString& message)
{
    // Qualified, since the bare name would find this one-argument member first.
    mofan::showErrorToast(nullptr, message);
}

void WindowToastPresenter::showSuccessToast(const QString& message)
{
    mofan::showSuccessToast(nullptr, message);
}

void WindowToastPresenter::showWarningToast(const QString& message)
{
    mofan::showWarningToast(nullptr, message);
}

void WindowToastPresenter::showInfoToast(const QString& message)
{
    mofan::showInfoToast(nullptr, message);
}

} // namespace mofan
