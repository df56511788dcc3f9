// The keyboard as key events leave it: a held key is down until released or
// until the application loses the focus.
#include "kit/inputs/key_state.h"

#include "support/kit_test_util.h"

#include <QTest>

using namespace mofan;

TEST(KeyStateTest, KeysAreDownBetweenPressAndReleaseAndForgottenOnDeactivation)
{
    QWidget window;
    test::showActive(&window);
    EXPECT_FALSE(isKeyPressed(Qt::Key_A));

    QTest::keyPress(&window, Qt::Key_A);
    EXPECT_TRUE(isKeyPressed(Qt::Key_A));
    EXPECT_FALSE(isKeyPressed(Qt::Key_B));
    QTest::keyRelease(&window, Qt::Key_A);
    EXPECT_FALSE(isKeyPressed(Qt::Key_A));

    QTest::keyPress(&window, Qt::Key_B);
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &deactivate);
    EXPECT_FALSE(isKeyPressed(Qt::Key_B)) << "its release goes to another application";
}
