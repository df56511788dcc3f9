// The axis scale of the line, bar and scatter charts: nice numbers, the axis
// ends and tick spacing for ordinary, equal and mixed-sign data, the refusals,
// and the width kept for the value labels.
#include "instant_creation/charts/models/nice_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace mofan {
namespace {

// One row of the table: the constructor arguments in their order, then the values expected back.
// Rows are filled by position, so swapping two of the doubles would still compile and mix up the
// numbers.
struct NiceScaleCase {
    int maxTicks;
    double minPoint;
    double maxPoint;
    double niceMin;
    double niceMax;
    double tickSpacing;
};

TEST(NiceScale, FindsRoundEndsAndSteps)
{
    // The first row by hand: 94 goes up to the nice range 100, 100 / (5 - 1) = 25 becomes a step
    // of 20, and the multiples of 20 around 3 and 97 are 0 and 100.
    const std::vector<NiceScaleCase> cases = {
        {5, 3, 97, 0, 100, 20},       // range 100
        {5, 50, 50, 47, 53, 1},       // widened to 47.5 .. 52.5
        {5, 0, 0, -0.6, 0.6, 0.2},    // −0.5 .. 0.5
        {5, -12, 8, -15, 10, 5},
        {10, 0, 11, 0, 12, 2},
        {5, 97, 3, 0, 100, 20},       // given the wrong way round
        {1, 0, 10, 0, 10, 1},         // one tick: spacing 1
    };
    for (const NiceScaleCase& c : cases) {
        const NiceScale scale(c.maxTicks, c.minPoint, c.maxPoint);
        const std::string at = std::to_string(c.minPoint) + ".." + std::to_string(c.maxPoint);
        // The tolerance absorbs binary rounding: an end such as -0.6 is a multiple of 0.2, which
        // has no exact double.
        EXPECT_NEAR(scale.niceMin(), c.niceMin, 1e-9) << at;
        EXPECT_NEAR(scale.niceMax(), c.niceMax, 1e-9) << at;
        EXPECT_NEAR(scale.tickSpacing(), c.tickSpacing, 1e-9) << at;
    }
}

TEST(NiceScale, WidensEqualEnds)
{
    // 50 moves out by a twentieth of itself, 2.5, to either side. A twentieth of 0 would leave the
    // range empty, so 0 gets half a unit each way.
    const NiceScale fifty(5, 50, 50);
    EXPECT_DOUBLE_EQ(fifty.minPoint(), 47.5);
    EXPECT_DOUBLE_EQ(fifty.maxPoint(), 52.5);
    EXPECT_DOUBLE_EQ(fifty.range(), 5);
    const NiceScale zero(5, 0, 0);
    EXPECT_DOUBLE_EQ(zero.minPoint(), -0.5);
    EXPECT_DOUBLE_EQ(zero.maxPoint(), 0.5);
    EXPECT_DOUBLE_EQ(zero.range(), 1);
    // The range is the rounded 100, not the plain difference 94.
    EXPECT_DOUBLE_EQ(NiceScale(5, 3, 97).range(), 100);
}

TEST(NiceScale, RefusesNoTicksAndNaN)
{
    // Gives the text of the refusal, or "no failure" when the constructor returns. Another
    // exception type passes through and fails the test.
    const auto message = [](auto make) {
        try {
            make();
        } catch (const std::invalid_argument& e) {
            return std::string(e.what());
        }
        return std::string("no failure");
    };
    EXPECT_EQ(message([] { NiceScale(0, 0, 10); }), "maxTicks must be greater than zero.");
    EXPECT_EQ(message([] { NiceScale(-3, 0, 10); }), "maxTicks must be greater than zero.");
    EXPECT_EQ(message([] { NiceScale(5, std::nan(""), 10); }), "minPoint and maxPoint must be valid numbers.");
    EXPECT_EQ(message([] { NiceScale(5, 0, std::nan("")); }), "minPoint and maxPoint must be valid numbers.");
}

TEST(NiceScale, NiceNumbersNearestAndNotBelow)
{
    // With true the nearest nice number is taken, so 25 falls to 20; with false the result is not
    // below the input, so 20 stays and 21 jumps to 50.
    EXPECT_DOUBLE_EQ(niceNumber(0, true), 0);
    EXPECT_DOUBLE_EQ(niceNumber(94, false), 100);
    EXPECT_DOUBLE_EQ(niceNumber(25, true), 20);
    EXPECT_DOUBLE_EQ(niceNumber(1.25, true), 1);
    EXPECT_DOUBLE_EQ(niceNumber(0.25, true), 0.2);
    EXPECT_DOUBLE_EQ(niceNumber(20, false), 20);
    EXPECT_DOUBLE_EQ(niceNumber(21, false), 50);
    EXPECT_DOUBLE_EQ(niceNumber(700, true), 1000);
}

TEST(NiceScale, LabelWidthFollowsTheLongerEnd)
{
    // Both widths come to 9 per character: five characters for the longer end of the first scale,
    // two for "20".
    EXPECT_DOUBLE_EQ(axisLabelReservedWidth(NiceScale(5, -1250, 80)), 45);
    EXPECT_DOUBLE_EQ(axisLabelReservedWidth(NiceScale(5, 0, 20)), 18);
    EXPECT_EQ(axisValueLabel(-1250), QStringLiteral("-1250"));
    EXPECT_EQ(axisValueLabel(2023.7), QStringLiteral("2024"));
}

} // namespace
} // namespace mofan
