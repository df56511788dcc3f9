#pragma once
// The frame both sign-in forms share: the switch bar on top and, centred
// below it, a column 340 pixels wide that starts with the 96-pixel logo and
// the welcome text. The form adds its own items to the column.
#include <functional>

class QVBoxLayout;
class QWidget;

namespace mofan {

class SignInAppBar;

struct SignInPageLayout {
    static constexpr int kColumnWidth = 340;

    SignInAppBar* appBar = nullptr;
    QWidget* column = nullptr;
    QVBoxLayout* items = nullptr;
};

// Lays the frame out in `form`, which must have no layout yet.
SignInPageLayout layOutSignInPage(QWidget* form, std::function<void()> switchForm);

} // namespace mofan
