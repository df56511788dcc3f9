#pragma once
// How widget-free services show a short notice to the user. The kit registers
// the window's toasts as the presenter at every launch; services only name the
// message.
#include <QString>

namespace mofan {

class ToastPresenter {
public:
    virtual ~ToastPresenter() = default;
    virtual void showErrorToast(const QString& message) = 0;
    virtual void showSuccessToast(const QString& message) = 0;
    // A refusal or a note that nothing needs doing.
    virtual void showWarningToast(const QString& message) = 0;
    // A neutral note; presenters without one of their own show a warning.
    virtual void showInfoToast(const QString& message) { showWarningToast(message); }
};

// Shows the error toast through the registered presenter. Without one (before
// registration, in widget-free tests) the message goes to the console instead,
// so it is never lost silently.
void presentErrorToast(const QString& message);
void presentSuccessToast(const QString& message);
void presentWarningToast(const QString& message);
void presentInfoToast(const QString& message);

} // namespace mofan
