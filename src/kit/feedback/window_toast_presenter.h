#pragma once
// The toasts of the active window as the presenter of widget-free services.
#include "core/feedback/toast_presenter.h"

namespace mofan {

class WindowToastPresenter : public ToastPresenter {
public:
    void showErrorToast(const QString& message) override;
    void showSuccessToast(const QString& message) override;
    void showWarningToast(const QString& message) override;
    void showInfoToast(const QString& message) override;
};

} // namespace mofan
