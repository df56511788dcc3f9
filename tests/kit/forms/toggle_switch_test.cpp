/*
 * Clicks a shown switch that starts on, then presses Space, so the callback records off and on; a
 * later setOn() from code must change the state without adding a third report.
 */
#include "kit/forms/toggle_switch.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace mofan;

TEST(ToggleSwitch, AClickOrSpaceFlipsAndReportsWhileTheOwnersStateIsSetQuietly)
{
    std::vector<bool> reported;
    ToggleSwitch toggle(true, [&](bool on) { reported.push_back(on); });
    toggle.show();
    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle.isOn());
    toggle.setFocus();
    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));

    toggle.setOn(false);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(reported.size(), 2u) << "the owner's own state is not reported back";
}
