#pragma once
// The page of the small sign-in window: a title bar with the logo and product
// name, and below it either the QR-code login (shown first) or the password
// sign-in (built on the first switch); each form gets a callback that switches
// to the other one.
#include <QWidget>
#include <functional>

class QStackedWidget;

namespace mofan {

class WindowTitleBar;

class SignInWindowFrame : public QWidget {
    Q_OBJECT
public:
    // Builds one form; `switchForm` shows the other form.
    using FormBuilder = std::function<QWidget*(std::function<void()> switchForm)>;

    SignInWindowFrame(FormBuilder qrLogin, FormBuilder passwordSignIn, QWidget* parent = nullptr);

    WindowTitleBar* titleBar() const { return titleBar_; }
    bool showsQrLogin() const;
    void switchForm();

private:
    FormBuilder passwordSignIn_; // until the password form is built
    WindowTitleBar* titleBar_;
    QStackedWidget* forms_;
};

} // namespace mofan
