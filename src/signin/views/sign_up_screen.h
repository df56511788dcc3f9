#pragma once
// The sign-up page at "/SignUpScreen": e-mail, password and repeated
// password, the start button and the way back to the sign-in. A new account
// is stored by the sign-up itself; the page then relaunches into the
// signed-in application. Failures show a toast.
#include "core/launch/launch_app_fn.h"
#include "records/broadcast.h"
#include "signin/state/sign_up_state.h"

#include <QWidget>
#include <memory>

class QProgressBar;
class QPushButton;

namespace mofan {

class FilledTextButton;
class FormTextInput;
class SignUpBloc;

class SignUpScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColumnWidth = 340;

    SignUpScreen(std::shared_ptr<SignUpBloc> bloc, LaunchAppFn launchApp, QWidget* parent = nullptr);
    ~SignUpScreen() override;

    FormTextInput* emailInput() const { return email_; }
    FormTextInput* passwordInput() const { return password_; }
    FormTextInput* repeatPasswordInput() const { return repeat_; }
    FilledTextButton* startButton() const { return start_; }
    QPushButton* signInButton() const { return signIn_; }
    QProgressBar* progress() const { return progress_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void onState(const SignUpState& state);
    // The way back takes the theme's primary colour; a theme switch repaints it.
    void applyTheme();

    std::shared_ptr<SignUpBloc> bloc_;
    LaunchAppFn launchApp_;
    Subscription subscription_;
    SignUpState shown_;
    FormTextInput* email_ = nullptr;
    FormTextInput* password_ = nullptr;
    FormTextInput* repeat_ = nullptr;
    FilledTextButton* start_ = nullptr;
    QPushButton* signIn_ = nullptr;
    QWidget* progressGap_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

} // namespace mofan
