// The tinted chip: its pill painted in a colour at low alpha (with a border
// inside when asked), a chip of text as large as the text and its padding in
// the theme's text colour, a chip of each colour role in both modes, and a
// chip of pieces laid side by side.
#include "support/kit_test_util.h"

#include "kit/painters/paint_tinted_chip.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"

#include <QLabel>
#include <QPainter>

#include <vector>

namespace mofan {
namespace {

// `color` at `opacity` over white, as the eye sees it.
QColor tintedChipOverWhite(const QColor& color, double opacity)
{
    // Source-over blending on a white ground, per channel. A red of 15 at opacity 0.1 gives 255 *
    // 0.9 + 15 * 0.1 = 231.
    const auto mix = [&](int channel) { return qRound(255 * (1 - opacity) + channel * opacity); };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

// A border of 0 means none is expected. The border has its own opacity, opaque unless a case says
// otherwise, so it can differ from the fill's.
struct TintedChipPill {
    const char* name;
    double opacity;
    double border;
    double borderOpacity = 1;
};

class TintedChipPills : public testing::TestWithParam<TintedChipPill> {};

// Three pixels tell the shape apart: the centre for the fill, one near the corner for the
// rounding, and the middle of the top row for the border or its absence.
TEST_P(TintedChipPills, FillTheBoxInTheColourAtItsOpacityWithTheBorderInside)
{
    const TintedChipPill& pill = GetParam();
    const QColor color(0xFF0FDAF6);
    QImage image(80, 36, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The radius of 18 is half the height, so the ends are half circles. The centre of pixel (1,
    // 1) is about 23 px from the arc's centre at (18, 18), well outside the pill, and must stay
    // white.
    paintTintedChip(painter, QRectF(0, 0, 80, 36), color, 18, pill.opacity, pill.border, pill.borderOpacity);
    painter.end();

    const QColor tint = tintedChipOverWhite(color, pill.opacity);
    EXPECT_TRUE(test::sameColor(image.pixelColor(40, 18), tint, 2)) << "the fill at the chip's opacity";
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white)) << "the corners are round";
    const QColor edge = image.pixelColor(40, 0);
    // The expected edge is the border over white alone, with no fill beneath it. For faintBorder,
    // a fill of 0.1 under a border of 0.3 would cover 1 - 0.9 * 0.7 = 0.37, taking red from 183 to
    // about 166, far beyond the tolerance of 2.
    if (pill.border > 0)
        EXPECT_TRUE(test::sameColor(edge, tintedChipOverWhite(color, pill.borderOpacity), 2))
            << "the border lies inside the box, at its opacity";
    else
        EXPECT_TRUE(test::sameColor(edge, tint, 2)) << "no border: the fill reaches the edge";
}

// The names become part of the test names, where googletest accepts no spaces and no duplicates.
INSTANTIATE_TEST_SUITE_P(Pills, TintedChipPills,
                         testing::Values(TintedChipPill{"usual", kTintedChipOpacity, 0},
                                         TintedChipPill{"fainter", 0.1, 0}, TintedChipPill{"chosen", 0.12, 2},
                                         TintedChipPill{"faintBorder", 0.1, 2, 0.3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TintedChip, AChipOfTextIsTheTextAndItsPaddingInTheThemesTextColour)
{
    ThemedFrame host;
    const QString text = QStringLiteral("口头禅: [慢慢来, 挺好的]");
    auto* chip = new TintedChip({.padding = QMargins(10, 4, 10, 4), .radius = 12}, text, &host);
    host.resize(300, 60);
    test::showActive(&host);
    // The host has no layout to size its child, so the chip has to be brought to its size hint
    // before it is measured or rendered.
    chip->adjustSize();

    ASSERT_NE(chip->textLabel(), nullptr);
    EXPECT_EQ(chip->textLabel()->text(), text);
    // A bare label in the chip's font measures the text alone. The padding then adds 10 + 10 to
    // the width and 4 + 4 to the height.
    QLabel plain(text);
    plain.setFont(chip->font());
    EXPECT_EQ(chip->size(), plain.sizeHint() + QSize(20, 8));
    EXPECT_EQ(chip->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);

    const AppTheme light = themeOf(chip); // a copy: the host replaces its theme below
    QImage shown = test::renderWidget(chip, Qt::white);
    // x = 4 lies within the left padding of 10, where no glyph can cover the tint, and half the
    // height keeps clear of the round corners.
    EXPECT_TRUE(test::sameColor(shown.pixelColor(4, chip->height() / 2),
                                tintedChipOverWhite(light.colors.primary, kTintedChipOpacity), 2))
        << "the pill in the primary colour";
    EXPECT_TRUE(test::imageHasColor(shown, light.colors.text, 8));

    // The theme is set on the host and not on the chip, so this checks that a change on the parent
    // reaches the chip's colours.
    host.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
    const AppTheme& dark = themeOf(chip);
    // If both modes had the same text colour, the last two checks would contradict each other, one
    // wanting it in the image and the other not.
    ASSERT_NE(dark.colors.text, light.colors.text);
    shown = test::renderWidget(chip, Qt::white);
    EXPECT_TRUE(test::imageHasColor(shown, dark.colors.text, 8)) << "the text follows the theme";
    EXPECT_FALSE(test::imageHasColor(shown, light.colors.text, 8));
}

// The expected colours are held as functions of a theme, not as values, because the cases are
// built before a test body has made the theme they are read from.
struct TintedChipRoleCase {
    const char* name;
    ChipRole role;
    QColor (*tint)(const AppTheme&);
    QColor (*text)(const AppTheme&);
    Brightness brightness;
};

class TintedChipRoles : public testing::TestWithParam<TintedChipRoleCase> {};

TEST_P(TintedChipRoles, PaintTheRolesTintAtTheChipsOpacityAndItsTextColour)
{
    const TintedChipRoleCase& c = GetParam();
    ThemedFrame host;
    host.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), c.brightness));
    // The opacity is given explicitly, and the expected pill below is mixed with the same 0.2.
    auto* chip = new TintedChip({.padding = QMargins(10, 4, 10, 4), .radius = 4, .opacity = 0.2, .role = c.role},
                                QStringLiteral("已完成"), &host);
    host.resize(200, 60);
    test::showActive(&host);
    chip->adjustSize();

    const AppTheme& theme = themeOf(chip);
    const QColor tint = c.tint(theme);
    EXPECT_EQ(chip->tintColour(), tint);
    EXPECT_EQ(chip->textColour(), c.text(theme));
    const QImage shown = test::renderWidget(chip, Qt::white);
    EXPECT_TRUE(test::sameColor(shown.pixelColor(4, chip->height() / 2), tintedChipOverWhite(tint, 0.2), 2))
        << "the pill in the role's colour at the chip's opacity";
    EXPECT_TRUE(test::imageHasColor(shown, c.text(theme), 8)) << "the text in the role's text colour";
}

QColor themeText(const AppTheme& t) { return t.colors.text; }
QColor themePrimary(const AppTheme& t) { return t.colors.primary; }
QColor statusSuccess(const AppTheme& t) { return t.status.success; }
QColor statusWarning(const AppTheme& t) { return t.status.warning; }
QColor statusDanger(const AppTheme& t) { return t.status.danger; }
QColor statusInfo(const AppTheme& t) { return t.status.info; }
QColor statusNeutral(const AppTheme& t) { return t.status.neutral; }

// Six roles in two modes make twelve cases. Primary is the exception among them: its text keeps
// the theme's text colour, while the other roles use one status colour for both the tint and the
// text.
std::vector<TintedChipRoleCase> tintedChipRoleCases()
{
    std::vector<TintedChipRoleCase> cases;
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        cases.push_back({"primary", chipRole::primary, themePrimary, themeText, brightness});
        cases.push_back({"success", chipRole::success, statusSuccess, statusSuccess, brightness});
        cases.push_back({"warning", chipRole::warning, statusWarning, statusWarning, brightness});
        cases.push_back({"danger", chipRole::danger, statusDanger, statusDanger, brightness});
        cases.push_back({"info", chipRole::info, statusInfo, statusInfo, brightness});
        cases.push_back({"neutral", chipRole::neutral, statusNeutral, statusNeutral, brightness});
    }
    return cases;
}

// Each role occurs once per mode, so the mode is appended to keep the names unique, as in
// primaryLight and primaryDark.
INSTANTIATE_TEST_SUITE_P(Roles, TintedChipRoles, testing::ValuesIn(tintedChipRoleCases()), [](const auto& info) {
    return std::string(info.param.name) + (info.param.brightness == Brightness::dark ? "Dark" : "Light");
});

TEST(TintedChip, PiecesSitSideBySideInsideThePaddingCentredVertically)
{
    auto* label = new QWidget;
    // The pieces differ in height, 10 against 16, so that centring shows in their positions.
    label->setFixedSize(20, 10);
    auto* close = new QWidget;
    close->setFixedSize(16, 16);
    TintedChip chip({.padding = QMargins(10, 4, 6, 4), .radius = 14, .opacity = 0.1, .spacing = 4}, {label, close});
    test::showActive(&chip);
    chip.adjustSize();

    EXPECT_EQ(chip.textLabel(), nullptr);
    // Widths add up with one spacing between the two pieces, 56 in all. The height follows the
    // taller piece alone: 16 plus the padding is 24.
    EXPECT_EQ(chip.size(), QSize(10 + 20 + 4 + 16 + 6, 4 + 16 + 4));
    // The shorter piece is centred in the 16 px row: 4 + (16 - 10) / 2 = 7. The second starts
    // after the first and the spacing, at 10 + 20 + 4 = 34.
    EXPECT_EQ(label->geometry(), QRect(10, 7, 20, 10));
    EXPECT_EQ(close->geometry(), QRect(34, 4, 16, 16));
    // Rendered without a white ground, so the alpha itself can be read. Row 1 is in the top
    // padding, above both pieces, which start at 7 and 4. The tolerance of 0.01 leaves room for
    // rounding to 8 bits, where 0.1 becomes 26 / 255, about 0.102.
    EXPECT_NEAR(test::renderWidget(&chip).pixelColor(chip.width() / 2, 1).alphaF(), 0.1, 0.01)
        << "the pill behind the pieces at the chip's own opacity";
}

} // namespace
} // namespace mofan
