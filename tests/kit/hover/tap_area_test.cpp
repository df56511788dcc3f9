// The tap base of cards and rows: pointer over, pressed state, a tap on a
// release inside after a press there, the hand cursor, and the double tap and
// long press of the areas that ask for them.
#include "support/kit_test_util.h"

#include "kit/hover/fading_tap_area.h"
#include "kit/hover/tap_area.h"

#include "core/clock/fake_clock.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QPointer>
#include <QTest>

#include <memory>

namespace mofan {
namespace {

using test::pointerEnters;
using test::pointerLeaves;

// A card whose right quarter is a part with clicks of its own, and which
// counts how often the pointer came over it or left it.
class TapAreaProbe : public TapArea {
public:
    using TapArea::TapArea;
    int hoverChanges = 0;

protected:
    // The probes here are 120 wide, so a press at x below 120 * 3 / 4 = 90 may start a tap and one
    // at 90 or beyond may not.
    bool startsTap(const QPoint& pos) const override { return pos.x() < width() * 3 / 4; }
    void hoverChanged(bool hovered) override
    {
        ++hoverChanges;
        TapArea::hoverChanged(hovered);
    }
};

struct TapAreaGesture {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    Qt::MouseButton button;
    QPoint press;   // (-1, -1): no press
    QPoint release; // where the button comes up
    int taps;
};

class TapAreaGestures : public testing::TestWithParam<TapAreaGesture> {};

TEST_P(TapAreaGestures, TapsOnlyOnALeftReleaseInsideAfterAPressThere)
{
    const TapAreaGesture& gesture = GetParam();
    int taps = 0;
    TapAreaProbe area([&] { ++taps; });
    area.resize(120, 40);
    test::showActive(&area);
    if (gesture.press != QPoint(-1, -1)) {
        QTest::mousePress(&area, gesture.button, {}, gesture.press);
        EXPECT_EQ(area.isPressed(), gesture.button == Qt::LeftButton && gesture.press.x() < 90)
            << "pressed only by the left button outside the part with clicks of its own";
    }
    // Sent to the area even for points beyond it, as Qt does for the widget that took the press,
    // so the area itself has to compare the point with its bounds.
    QTest::mouseRelease(&area, gesture.button, {}, gesture.release);
    EXPECT_FALSE(area.isPressed()) << "a release always ends the press";
    EXPECT_EQ(taps, gesture.taps);
}

// Each row after the first breaks a single condition of a tap. y = -1 is the first row above the
// area, and pressOnOwnPart releases where a tap could have started, so only its press at x = 100
// rules it out.
INSTANTIATE_TEST_SUITE_P(
    Gestures, TapAreaGestures,
    testing::Values(TapAreaGesture{"clickInside", Qt::LeftButton, {10, 10}, {12, 12}, 1},
                    TapAreaGesture{"dragOutAndRelease", Qt::LeftButton, {10, 10}, {200, 12}, 0},
                    TapAreaGesture{"releaseAboveTheTop", Qt::LeftButton, {10, 10}, {10, -1}, 0},
                    TapAreaGesture{"rightClick", Qt::RightButton, {10, 10}, {10, 10}, 0},
                    TapAreaGesture{"releaseWithoutPress", Qt::LeftButton, {-1, -1}, {10, 10}, 0},
                    TapAreaGesture{"pressOnOwnPart", Qt::LeftButton, {100, 10}, {10, 10}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TapArea, TracksThePointerOnceEachWayAndShowsTheHandCursor)
{
    TapAreaProbe area;
    area.resize(120, 40);
    test::showActive(&area);
    EXPECT_EQ(area.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(area.isHovered());
    pointerEnters(&area);
    pointerEnters(&area);
    EXPECT_TRUE(area.isHovered());
    EXPECT_EQ(area.hoverChanges, 1) << "a second enter changes nothing";
    pointerLeaves(&area);
    pointerLeaves(&area);
    EXPECT_FALSE(area.isHovered());
    EXPECT_EQ(area.hoverChanges, 2);
}

// A leave event ends the hover but not the press; the release at (20, 10), inside the area, still
// completes the tap.
TEST(TapArea, APressedAreaStillTapsAfterThePointerLeftAndCameBack)
{
    int taps = 0;
    TapArea area([&] { ++taps; });
    area.resize(120, 40);
    test::showActive(&area);
    pointerEnters(&area);
    QTest::mousePress(&area, Qt::LeftButton, {}, QPoint(10, 10));
    pointerLeaves(&area);
    pointerEnters(&area);
    QTest::mouseRelease(&area, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(taps, 1);
}

TEST(TapArea, TheTapMayDeleteTheAreaAndAnOverrideDecidesForItself)
{
    QWidget window;
    window.resize(200, 100);
    QPointer<TapArea> area = new TapArea({}, &window);
    area->resize(120, 40);
    // The action needs the pointer to its own area, so the area is made with an empty action and
    // given this one afterwards. Once its action has run, the area must not touch its own members,
    // as they may be gone; the QPointer turns null when that happens.
    area->setOnTap([&] { delete area.data(); });
    test::showActive(&window);
    QTest::mouseClick(area.data(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(area.isNull()) << "the action closed what held the area";

    // A selected entry ignores its taps.
    class SelectedEntry : public TapArea {
    public:
        using TapArea::TapArea;
        bool selected = true;

    protected:
        // tap() stands between a completed click and the action, so an override can drop the tap
        // or pass it to TapArea::tap(), which runs the action.
        void tap() override
        {
            if (!selected)
                TapArea::tap();
        }
    };
    int taps = 0;
    SelectedEntry entry([&] { ++taps; });
    entry.resize(120, 40);
    test::showActive(&entry);
    QTest::mouseClick(&entry, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 0);
    entry.selected = false;
    QTest::mouseClick(&entry, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 1);
}

TEST(FadingTapAreaTest, TheHoverLookComesAndGoesOverItsFade)
{
    const auto clock = std::make_shared<FakeClock>();
    Clock::setInstance(clock);
    auto area = std::make_unique<FadingTapArea>();
    area->resize(40, 40);
    EXPECT_DOUBLE_EQ(area->hoverAmount(), 0);
    pointerEnters(area.get());
    // Half the fade leaves the amount strictly between the ends; a further whole fade makes 1.5
    // times its length, and the amount must stop at exactly 1.
    clock->advance(FadingTapArea::kDefaultFadeMs / 2);
    EXPECT_GT(area->hoverAmount(), 0);
    EXPECT_LT(area->hoverAmount(), 1);
    clock->advance(FadingTapArea::kDefaultFadeMs);
    EXPECT_DOUBLE_EQ(area->hoverAmount(), 1);
    pointerLeaves(area.get());
    clock->advance(FadingTapArea::kDefaultFadeMs);
    EXPECT_DOUBLE_EQ(area->hoverAmount(), 0);
    // The area goes while its clock is still installed; setInstance(nullptr) then takes the fake
    // away from later tests.
    area.reset();
    Clock::setInstance(nullptr);
}

// A card with a double tap and a long press besides its tap, on a fake clock.
class TapAreaGestureClock : public testing::Test {
protected:
    TapAreaGestureClock()
    {
        // area_ is already built when this body starts, so the fake clock reaches its waits only
        // if the area asks for the clock when a wait begins, not in its constructor.
        Clock::setInstance(clock_);
        area_.setOnTap([this] { heard_ << "tap"; });
        area_.setOnDoubleTap([this] { heard_ << "double"; });
        area_.setOnLongPress([this] { heard_ << "long"; });
        area_.resize(120, 40);
        test::showActive(&area_);
    }
    ~TapAreaGestureClock() override { Clock::setInstance(nullptr); }

    // Read from the platform's setting and not fixed, so that the waits match the interval in
    // force where the tests run.
    static int doubleClickMs() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

    // Declared before area_ and so destroyed after it, which keeps the clock alive for as long as
    // the area.
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    TapArea area_;
    QStringList heard_;
};

TEST_F(TapAreaGestureClock, ATapWaitsOutTheDoubleClickIntervalAndADoubleTapNeverTapsFirst)
{
    QTest::mouseClick(&area_, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(heard_.isEmpty()) << "the tap waits for a possible second press";
    EXPECT_TRUE(area_.isTapHeld());
    clock_->advance(doubleClickMs() - 1);
    EXPECT_TRUE(heard_.isEmpty());
    clock_->advance(1);
    EXPECT_EQ(heard_, QStringList{"tap"});

    // The second click as the system reports it: press, release, double click, release.
    heard_.clear();
    QTest::mouseClick(&area_, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseDClick(&area_, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&area_, Qt::LeftButton, {}, QPoint(10, 10));
    // Goes well past the interval, so a first click left pending would show up as a "tap" beside
    // the "double".
    clock_->advance(doubleClickMs() * 2);
    EXPECT_EQ(heard_, QStringList{"double"});

    // A second plain press within the interval is a double tap too.
    heard_.clear();
    // The area has to pair the presses itself here: no double click event arrives, and the second
    // click comes half an interval after the first, 2 pixels away.
    QTest::mouseClick(&area_, Qt::LeftButton, {}, QPoint(10, 10));
    clock_->advance(doubleClickMs() / 2);
    QTest::mouseClick(&area_, Qt::LeftButton, {}, QPoint(12, 10));
    clock_->advance(doubleClickMs() * 2);
    EXPECT_EQ(heard_, QStringList{"double"});
}

TEST_F(TapAreaGestureClock, AHeldPressIsALongPressWhoseReleaseDoesNotTap)
{
    QTest::mousePress(&area_, Qt::LeftButton, {}, QPoint(10, 10));
    clock_->advance(TapArea::kLongPressMs - 1);
    EXPECT_TRUE(heard_.isEmpty());
    clock_->advance(1);
    EXPECT_EQ(heard_, QStringList{"long"});
    EXPECT_FALSE(area_.isPressed());
    // The long press fired with the button still down and ended the press, so this release finds
    // none to complete; the wait after it would bring out a held tap.
    QTest::mouseRelease(&area_, Qt::LeftButton, {}, QPoint(10, 10));
    clock_->advance(doubleClickMs() * 2);
    EXPECT_EQ(heard_, QStringList{"long"});

    // Leaving the area while held gives the long press up; the release outside taps nothing.
    heard_.clear();
    QTest::mousePress(&area_, Qt::LeftButton, {}, QPoint(10, 10));
    // Built by hand to say that the left button is still down: a move has no button of its own,
    // hence NoButton, and the held one is given as the buttons state. x = 300 is far outside the
    // 120 wide area.
    QMouseEvent away(QEvent::MouseMove, QPointF(300, 10), area_.mapToGlobal(QPointF(300, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&area_, &away);
    clock_->advance(TapArea::kLongPressMs * 2);
    QTest::mouseRelease(&area_, Qt::LeftButton, {}, QPoint(300, 10));
    clock_->advance(doubleClickMs() * 2);
    EXPECT_TRUE(heard_.isEmpty());
}

TEST_F(TapAreaGestureClock, WithoutADoubleTapEveryClickTapsAtOnceAndTheAreaMayGoWhileATapWaits)
{
    int taps = 0;
    TapArea plain([&] { ++taps; });
    plain.resize(120, 40);
    test::showActive(&plain);
    QTest::mouseClick(&plain, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 1);
    QTest::mouseDClick(&plain, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&plain, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(taps, 2) << "the system's double click is a second press";

    auto* going = new TapArea([&] { ++taps; });
    // Even an empty handler makes taps wait, so the click below is still pending when the area is
    // deleted. Its wait must end with the area, or the advance would call into a destroyed object.
    going->setOnDoubleTap([] {});
    going->resize(120, 40);
    test::showActive(going);
    QTest::mouseClick(going, Qt::LeftButton, {}, QPoint(10, 10));
    delete going;
    clock_->advance(doubleClickMs() * 2);
    EXPECT_EQ(taps, 2) << "a waiting tap goes with its area";
}

} // namespace
} // namespace mofan
