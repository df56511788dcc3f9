// Hot keys where the desktop grants no grab (the test's application has no
// window system): they reach their handlers while the application has the
// focus, and registrations come and go by identifier.
#include "platform/hotkeys/hot_key_service.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace mofan;

namespace {

const QKeySequence kThemeKeys(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_L));

// Sends a key press to an object, as the focused widget would get it; true
// when something took it.
bool press(QObject& target, Qt::Key key, Qt::KeyboardModifiers modifiers, bool autoRepeat = false)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    return QCoreApplication::sendEvent(&target, &event);
}

class HotKeyServiceTest : public ::testing::Test {
protected:
    HotKeyService service;
    QObject focused;
};

} // namespace

TEST_F(HotKeyServiceTest, ACombinationReachesItsHandlerOncePerPress)
{
    int calls = 0;
    service.registerHotKey("theme", kThemeKeys, [&] { ++calls; });
    EXPECT_TRUE(service.isRegistered("theme"));
    EXPECT_FALSE(service.isSystemWide("theme")) << "no desktop to grab from here";

    EXPECT_TRUE(press(focused, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(calls, 1);
    // Keypad or other flags do not matter; a held key does not repeat it.
    press(focused, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier | Qt::KeypadModifier);
    EXPECT_EQ(calls, 2);
    press(focused, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier, true);
    EXPECT_EQ(calls, 2);

    struct Other {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    for (const Other& other : {Other{Qt::Key_L, Qt::ControlModifier}, Other{Qt::Key_L, Qt::ShiftModifier},
                               Other{Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier},
                               Other{Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier}}) {
        EXPECT_FALSE(press(focused, other.key, other.modifiers)) << "the focused control keeps other keys";
    }
    EXPECT_EQ(calls, 2);
}

TEST_F(HotKeyServiceTest, RegistrationsComeAndGoByIdentifier)
{
    int first = 0;
    int second = 0;
    service.registerHotKey("a", kThemeKeys, [&] { ++first; });
    service.registerHotKey("a", kThemeKeys, [&] { ++second; });
    EXPECT_EQ(service.count(), 1u) << "the same identifier replaces";
    press(focused, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    int third = 0;
    service.registerHotKey("b", kThemeKeys, [&] { ++third; });
    press(focused, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 1) << "two bindings of one combination both run";

    service.unregisterHotKey("a");
    press(focused, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 2);

    service.unregisterAll();
    EXPECT_EQ(service.count(), 0u);
    EXPECT_FALSE(press(focused, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(third, 2);
}

TEST_F(HotKeyServiceTest, AHandlerMayUnregisterItself)
{
    int calls = 0;
    service.registerHotKey("once", kThemeKeys, [&] {
        ++calls;
        service.unregisterHotKey("once");
    });
    press(focused, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    press(focused, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(service.isRegistered("once"));
}
