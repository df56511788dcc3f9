#pragma once
// The password half of the sign-in window: e-mail and password inputs, the
// login button and the note that e-mail sign-up is closed. It shows the
// bloc's field errors under their inputs and reacts to each new outcome: a
// signed-in user is left to the bloc's relaunch, which opens "/my"; a
// workspace out of sync opens the workspace error page; any other failure
// shows a toast, and unless it is an encryption-key failure the stored user is
// cleared and the application relaunched 2 seconds later.
#include "core/clock/timer_handle.h"
#include "core/launch/launch_app_fn.h"
#include "records/broadcast.h"
#include "signin/state/sign_in_state.h"

#include <QWidget>
#include <functional>
#include <memory>

class QLabel;

namespace mofan {

class FilledTextButton;
class FormTextInput;
class SignInAppBar;
class SignInBloc;

class PasswordSignInForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRelaunchDelayMs = 2000;
    static constexpr const char* kClosedSignUpNote = "抱歉我们还暂未开放邮箱注册，请使用微信扫码登录~";
    static constexpr const char* kUnknownError = "Unknown error";

    PasswordSignInForm(std::shared_ptr<SignInBloc> bloc, std::function<void()> switchForm, LaunchAppFn launchApp,
                       QWidget* parent = nullptr);
    ~PasswordSignInForm() override;

    FormTextInput* emailInput() const { return email_; }
    FormTextInput* passwordInput() const { return password_; }
    FilledTextButton* loginButton() const { return login_; }
    SignInAppBar* appBar() const { return appBar_; }

private:
    void onState(const SignInState& state);
    void onOutcome(const SignInOutcome& outcome);

    std::shared_ptr<SignInBloc> bloc_;
    LaunchAppFn launchApp_;
    Subscription subscription_;
    SignInState shown_;
    SignInAppBar* appBar_ = nullptr;
    FormTextInput* email_ = nullptr;
    FormTextInput* password_ = nullptr;
    FilledTextButton* login_ = nullptr;
    TimerHandle relaunchTimer_;
};

} // namespace mofan
