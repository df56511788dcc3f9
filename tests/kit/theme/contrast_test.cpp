#include "kit/theme/contrast.h"

#include <gtest/gtest.h>

#include <QColor>

#include <ostream>

using namespace mofan;

namespace {

const QColor kContrastWhite(0xff, 0xff, 0xff);
const QColor kContrastBlack(0x00, 0x00, 0x00);

} // namespace

TEST(ContrastRatio, RunsFromOneForTheSameLuminanceToTwentyOneForBlackOnWhite)
{
    EXPECT_NEAR(contrastRatio(kContrastBlack, kContrastWhite), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(kContrastWhite, kContrastBlack), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), QColor(0x76, 0x76, 0x76)), 1.0, 1e-9);
    // The lightest grey that passes 4.5:1 on white, and the one above it that does not.
    EXPECT_GE(contrastRatio(QColor(0x76, 0x76, 0x76), kContrastWhite), 4.5);
    EXPECT_LT(contrastRatio(QColor(0x77, 0x77, 0x77), kContrastWhite), 4.5);
    // Green weighs most, blue least.
    EXPECT_GT(contrastRatio(QColor(0x00, 0xff, 0x00), kContrastBlack), contrastRatio(QColor(0xff, 0x00, 0x00), kContrastBlack));
    EXPECT_GT(contrastRatio(QColor(0xff, 0x00, 0x00), kContrastBlack), contrastRatio(QColor(0x00, 0x00, 0xff), kContrastBlack));
}

struct ContrastCase {
    const char* what;
    QColor colour;
    QColor ground;
    QColor towards;
    double ratio;
    QColor expected;
};

void PrintTo(const ContrastCase& c, std::ostream* out)
{
    *out << c.what;
}

class WithContrast : public testing::TestWithParam<ContrastCase> {};

TEST_P(WithContrast, MovesInTenthsTowardsTheTargetUntilTheRatioHolds)
{
    const ContrastCase& c = GetParam();
    const QColor shown = withContrast(c.colour, c.ground, c.towards, c.ratio);
    EXPECT_EQ(shown.name(), c.expected.name()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WithContrast,
    testing::Values(
        // Already legible: left as it is, not pushed further.
        ContrastCase{"already legible", QColor(0x33, 0x33, 0x33), kContrastWhite, kContrastBlack, 4.5,
                     QColor(0x33, 0x33, 0x33)},
        // #999 on white is 2.8:1; three tenths towards black (#6b6b6b) is the first to pass.
        ContrastCase{"first tenth that holds", QColor(0x99, 0x99, 0x99), kContrastWhite, kContrastBlack, 4.5,
                     QColor(0x6b, 0x6b, 0x6b)},
        // Two tenths (#7a7a7a) is 4.29:1, just short of 4.3: not enough.
        ContrastCase{"just short is not enough", QColor(0x99, 0x99, 0x99), kContrastWhite, kContrastBlack, 4.3,
                     QColor(0x6b, 0x6b, 0x6b)},
        // White on white towards #767676: nine tenths (#838383) is 3.8:1, only
        // the target itself reaches 4.5:1.
        ContrastCase{"only the full target holds", kContrastWhite, kContrastWhite, QColor(0x76, 0x76, 0x76), 4.5,
                     QColor(0x76, 0x76, 0x76)},
        // A target that cannot reach the ratio is as far as it goes.
        ContrastCase{"target short of the ratio", kContrastWhite, kContrastWhite, QColor(0x99, 0x99, 0x99), 4.5,
                     QColor(0x99, 0x99, 0x99)},
        // On a dark ground, towards white.
        ContrastCase{"dark ground", QColor(0x44, 0x44, 0x44), kContrastBlack, kContrastWhite, 7.0,
                     QColor(0xa1, 0xa1, 0xa1)}));
