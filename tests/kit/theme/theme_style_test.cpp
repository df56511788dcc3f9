// The application style's scroll bars: the thumb's length and place.
#include "kit/theme/theme_style.h"

#include <QScrollBar>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

using namespace mofan;

namespace {

QRect themeThumb(int length, int maximum, int pageStep, int value)
{
    ThemeStyle style;
    QStyleOptionSlider bar;
    bar.orientation = Qt::Vertical;
    bar.rect = QRect(0, 0, 8, length);
    bar.minimum = 0;
    bar.maximum = maximum;
    bar.pageStep = pageStep;
    bar.sliderPosition = value;
    return style.subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider, nullptr);
}

} // namespace

TEST(ThemeStyleTest, TheThumbIsProportionalButNeverBelowItsLeastLengthOrBeyondTheBar)
{
    EXPECT_EQ(themeThumb(400, 300, 100, 0).height(), 100);
    EXPECT_EQ(themeThumb(400, 10000, 100, 0).height(), 24) << "the least thumb";
    EXPECT_EQ(themeThumb(400, 300, 100, 300).bottom(), 399) << "at the end, at the bar's end";
    // A bar shorter than the least thumb (the scroll bar of a one-line
    // field) is all thumb.
    EXPECT_EQ(themeThumb(10, 300, 100, 150), QRect(0, 0, 8, 10));
}
