// The application style's scroll bars (the thumb's length, place and colour)
// and check boxes, in both themes.
#include "kit/theme/theme_style.h"

#include "kit/scroll/plain_scroll_area.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/contrast.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"
#include "support/layout_checks.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>

#include <algorithm>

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

namespace {

struct ModeCase {
    Brightness brightness;
    const char* name;
};
const ModeCase kModes[] = {{Brightness::light, "light"}, {Brightness::dark, "dark"}};

// The strongest contrast of a pixel in `area` against `ground`.
double strongestIn(const QImage& image, const QRect& area, const QColor& ground)
{
    double strongest = 1;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, contrastRatio(image.pixelColor(x, y), ground));
    return strongest;
}

} // namespace

// A list's resting thumb stands back from the surface in the dark theme as
// it does in the light one (a light thumb on a dark card glares), yet shows.
TEST(ThemeStyleTest, TheRestingThumbStandsBackFromTheSurfaceInBothThemes)
{
    for (const ModeCase& mode : kModes) {
        SCOPED_TRACE(mode.name);
        ThemedFrame frame;
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), mode.brightness));
        frame.resize(200, 200);
        auto* content = new QWidget;
        content->setMinimumSize(100, 600);
        QScrollArea* scroll = plainScrollArea(content);
        scroll->setParent(&frame);
        scroll->setGeometry(frame.rect());
        frame.show();
        QApplication::processEvents();
        QScrollBar* bar = scroll->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        const QImage image = frame.grab().toImage();
        const QColor surface = themeOf(&frame).colors.surface;
        const QRect track = test::rectIn(bar, &frame);
        EXPECT_EQ(image.pixelColor(track.right(), track.top() + 4), scrollBarThumbColor(themeOf(&frame), false));
        const double thumb = strongestIn(image, track, surface);
        EXPECT_GT(thumb, 1.2) << "the thumb does not show";
        EXPECT_LT(thumb, 2.5) << "the thumb glares";
    }
}

// A check box's edge and its mark stand out from what is behind them in the
// dark theme as in the light one (Fusion's edge, a shade darker than the
// window, vanished on the dark surface).
TEST(ThemeStyleTest, ACheckBoxsEdgeAndMarkReadInBothThemes)
{
    for (const ModeCase& mode : kModes) {
        SCOPED_TRACE(mode.name);
        ThemedFrame frame;
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), mode.brightness));
        frame.resize(240, 40);
        auto* box = new QCheckBox(QStringLiteral("我已阅读并同意"), &frame);
        box->setChecked(true);
        box->move(10, 10);
        box->adjustSize();
        frame.show();
        QApplication::processEvents();
        QStyleOptionButton option;
        option.initFrom(box);
        QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        indicator.translate(box->pos());
        const QImage image = frame.grab().toImage();
        const QColor surface = themeOf(&frame).colors.surface;
        const QRect leftEdge(indicator.left(), indicator.top() + 3, 2, indicator.height() - 6);
        EXPECT_GE(strongestIn(image, leftEdge, surface), 1.6) << "the box's edge";
        const QColor fill = image.pixelColor(indicator.left() + 2, indicator.top() + 2);
        EXPECT_GE(strongestIn(image, indicator.adjusted(3, 3, -3, -3), fill), 4.5) << "the mark";
    }
}
