// The sign-in window frame opens on the QR-code login and builds the password
// form only when first switched to, then keeps it (and what was typed in it).
#include "shell/window/sign_in_window_frame.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include "support/kit_test_util.h"

using namespace mofan;

TEST(SignInWindowFrame, BuildsThePasswordFormOnTheFirstSwitchAndKeepsIt)
{
    int qrBuilds = 0;
    int passwordBuilds = 0;
    std::function<void()> passwordSwitch;
    SignInWindowFrame frame(
        [&](std::function<void()>) -> QWidget* {
            ++qrBuilds;
            return new QWidget;
        },
        [&](std::function<void()> switchForm) -> QWidget* {
            ++passwordBuilds;
            passwordSwitch = std::move(switchForm);
            return new QLineEdit;
        });
    EXPECT_EQ(qrBuilds, 1);
    EXPECT_EQ(passwordBuilds, 0);
    EXPECT_TRUE(frame.showsQrLogin());
    EXPECT_EQ(frame.findChild<QLineEdit*>(), nullptr);

    frame.switchForm();
    EXPECT_FALSE(frame.showsQrLogin());
    auto* field = frame.findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("author@example.com"));

    // The password form's own callback switches back, and the next switch
    // finds the same form.
    ASSERT_TRUE(passwordSwitch);
    passwordSwitch();
    EXPECT_TRUE(frame.showsQrLogin());
    frame.switchForm();
    EXPECT_FALSE(frame.showsQrLogin());
    EXPECT_EQ(frame.findChild<QLineEdit*>(), field);
    EXPECT_EQ(field->text(), QStringLiteral("author@example.com"));
    EXPECT_EQ(passwordBuilds, 1);
    EXPECT_EQ(qrBuilds, 1);
}
