// The painters render into an image; the tests probe pixels of the result.
#include "kit/painters/arrow_down_painter.h"
#include "kit/painters/arrow_up_painter.h"
#include "kit/painters/crop_mask_painter.h"
#include "kit/painters/custom_paint_view.h"
#include "kit/painters/dashed_rect_painter.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/painters/rotating_gradient_border_painter.h"
#include "kit/painters/rounded_corners_path.h"
#include "kit/painters/rounded_grid_painter.h"
#include "kit/painters/sparkle_stars_painter.h"
#include "kit/theme/app_theme.h"
#include "support/images.h"
#include "support/widget_images.h"

#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <gtest/gtest.h>

namespace mofan {
namespace {

// Renders `painter` for a canvas of `canvas` into an image with a margin
// around it; `at(x, y)` reads the pixel whose centre lies at canvas (x, y).
struct Rendered {
    QImage image;
    int margin;
    QColor at(double x, double y) const { return image.pixelColor(int(x + margin), int(y + margin)); }
    int alphaAt(double x, double y) const { return at(x, y).alpha(); }
};

Rendered render(const CustomPainter& painter, QSizeF canvas, int margin = 20)
{
    QImage image(int(canvas.width()) + 2 * margin, int(canvas.height()) + 2 * margin,
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel more, so a 1 px line on integer coordinates fills whole pixels.
    p.translate(margin + 0.5, margin + 0.5);
    painter.paint(p, canvas);
    p.end();
    return {image, margin};
}

using test::sameColor;

// A raised card in a 120 x 100 image; the card's picture is kept between paints.
QImage raisedCard(const QRectF& card, int elevation, const QColor& border, const QColor& fill)
{
    QImage image(120, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    paintRaisedCard(p, card, 12, elevation, AppTheme::defaultLight(), border, fill);
    return image;
}

TEST(ControlsPainters, EachLookOfARaisedCardHasItsOwnKeptPicture)
{
    struct Look {
        QRectF card;
        int elevation;
        QColor border;
        QColor fill;
    };
    const QRectF card(10.25, 10.5, 90, 70);
    const std::vector<Look> looks = {
        {card, 4, {}, {}},
        {card, 6, {}, {}},
        {card, 4, QColor(0xFF112233), {}},
        {card, 4, {}, QColor(0xFFFFEEDD)},
        {card.adjusted(0, 0, 1, 0), 4, {}, {}},
        {card.translated(0.5, 0), 4, {}, {}},
    };
    QPixmapCache::clear();
    std::vector<QImage> first;
    for (const Look& look : looks)
        first.push_back(raisedCard(look.card, look.elevation, look.border, look.fill));
    for (std::size_t i = 0; i < looks.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(first[i], first[j]) << i << " looks like " << j;
        // Painted again, from the kept picture, and afresh.
        EXPECT_EQ(raisedCard(looks[i].card, looks[i].elevation, looks[i].border, looks[i].fill), first[i]) << i;
        QPixmapCache::clear();
        EXPECT_EQ(raisedCard(looks[i].card, looks[i].elevation, looks[i].border, looks[i].fill), first[i]) << i;
    }
}

TEST(ControlsPainters, DashedRectDrawsFiveOnThreeOffDashesPastTheCorners)
{
    const auto r = render(DashedRectPainter(), QSizeF(10, 10));
    struct Probe {
        const char* where;
        double x, y;
        bool drawn;
    };
    const Probe probes[] = {
        // top edge: dashes 0-5 and 8-13 (the second runs 3 past the corner)
        {"top first dash", 1, 0, true}, {"top first dash end", 4, 0, true},
        {"top gap", 6, 0, false},       {"top gap", 7, 0, false},
        {"top second dash", 9, 0, true}, {"top past corner", 12, 0, true},
        {"top after second dash", 14, 0, false},
        // right edge: 0-5 and 8-13
        {"right first dash", 10, 2, true}, {"right gap", 10, 6, false}, {"right second", 10, 12, true},
        // bottom edge runs right to left: 10-5 and 2-(-3)
        {"bottom first dash", 8, 10, true}, {"bottom gap", 3.5, 10, false},
        {"bottom second dash", 1, 10, true}, {"bottom past corner", -2, 10, true},
        // left edge runs bottom to top: 10-5 and 2-(-3)
        {"left first dash", 0, 7, true}, {"left gap", 0, 3.5, false}, {"left past corner", 0, -2, true},
        {"inside", 5, 5, false},
    };
    for (const auto& probe : probes)
        EXPECT_EQ(r.alphaAt(probe.x, probe.y) > 0, probe.drawn) << probe.where << " at " << probe.x << "," << probe.y;

    // grey 500 at 30 %
    const QColor dash = r.at(2, 0);
    EXPECT_NEAR(dash.alpha(), 77, 2);
    EXPECT_TRUE(sameColor(dash, QColor(0x9E, 0x9E, 0x9E), 3));
}

TEST(ControlsPainters, CropMaskDarkensAllButTheCentredHole)
{
    const auto r = render(CropMaskPainter(4, 4), QSizeF(10, 10));
    EXPECT_EQ(r.alphaAt(4, 4), 0);
    EXPECT_EQ(r.alphaAt(6, 6), 0);
    EXPECT_NEAR(r.alphaAt(2, 2), 178, 2);
    EXPECT_NEAR(r.alphaAt(1, 9), 178, 2);
    EXPECT_EQ(r.at(1, 1).red(), 0);

    const auto bigHole = render(CropMaskPainter(30, 30), QSizeF(10, 10));
    for (double x : {0.5, 5.0, 9.0})
        for (double y : {0.5, 5.0, 9.0})
            EXPECT_EQ(bigHole.alphaAt(x, y), 0) << x << "," << y;
}

TEST(ControlsPainters, ArrowsFillAndStrokeTheRightSides)
{
    const QColor fill(Qt::red);
    const QColor stroke(Qt::blue);
    // Up: apex at the top centre, the base stays unstroked (fill colour).
    const auto up = render(ArrowUpPainter(fill, stroke), QSizeF(40, 20));
    EXPECT_TRUE(sameColor(up.at(20, 15), fill, 10));
    EXPECT_TRUE(sameColor(up.at(20, 19.6), fill, 10)) << "base row is not stroked";
    EXPECT_GT(up.at(10, 10).blue(), 120) << "left slanted side is stroked";
    EXPECT_EQ(up.at(20, 15).blue(), 0);
    EXPECT_EQ(up.alphaAt(2, 2), 0);
    EXPECT_EQ(up.alphaAt(38, 2), 0);

    // Down: apex at the bottom centre, the whole outline stroked (the top edge too).
    const auto down = render(ArrowDownPainter(fill, stroke), QSizeF(40, 20));
    EXPECT_TRUE(sameColor(down.at(20, 5), fill, 10));
    EXPECT_TRUE(sameColor(down.at(20, 0), stroke, 10)) << "top edge is stroked";
    EXPECT_EQ(down.alphaAt(2, 18), 0);
    EXPECT_EQ(down.alphaAt(38, 18), 0);
}

TEST(ControlsPainters, RoundedGridDrawsRoundedThirtyPixelCells)
{
    const QColor color(Qt::black);
    const auto grid = render(RoundedGridPainter(color), QSizeF(45, 45), 40);
    EXPECT_GT(grid.alphaAt(15, 0), 0) << "top side of the first cell";
    EXPECT_GT(grid.alphaAt(30, 15), 0) << "shared side of two cells";
    EXPECT_GT(grid.alphaAt(60, 45), 0) << "cells at the edges run past the canvas";
    EXPECT_EQ(grid.alphaAt(0, 0), 0) << "corners are rounded";
    EXPECT_EQ(grid.alphaAt(15, 15), 0);
    EXPECT_EQ(grid.alphaAt(75, 15), 0) << "no cell starts at or beyond the width";

    for (QSizeF empty : {QSizeF(0, 40), QSizeF(40, 0)}) {
        const auto none = render(RoundedGridPainter(color), empty);
        EXPECT_TRUE(none.image.allGray() && none.alphaAt(15, 0) == 0 && none.alphaAt(0, 15) == 0);
    }
}

TEST(ControlsPainters, SparkleStarsFillSevenStarsInTheModeColour)
{
    struct Case {
        bool dark;
        int alpha;
    };
    for (Case c : {Case{false, 255}, Case{true, 0x8A}}) {
        const auto r = render(SparkleStarsPainter(c.dark), QSizeF(150, 150));
        for (QPointF centre : {QPointF(30, 35), QPointF(60, 55), QPointF(90, 25), QPointF(110, 65),
                               QPointF(40, 95), QPointF(110, 115), QPointF(70, 85)}) {
            EXPECT_NEAR(r.alphaAt(centre.x(), centre.y()), c.alpha, 2) << centre.x() << "," << centre.y();
            EXPECT_TRUE(sameColor(r.at(centre.x(), centre.y()), Qt::white, 3));
        }
        EXPECT_EQ(r.alphaAt(5, 5), 0);
        EXPECT_EQ(r.alphaAt(145, 145), 0);
    }
    // The first star's first outer point lies at angle 0: (36, 35).
    const auto r = render(SparkleStarsPainter(false), QSizeF(150, 150));
    EXPECT_GT(r.alphaAt(35, 35), 0);
    EXPECT_EQ(r.alphaAt(24.5, 35), 0) << "no outer point at angle pi";
}

TEST(ControlsPainters, RotatingBorderTurnsClockwiseAndWrapsAtOneTurn)
{
    const QSizeF canvas(100, 60);
    const auto at0 = render(RotatingGradientBorderPainter(0, false), canvas);
    const auto at1 = render(RotatingGradientBorderPainter(1, false), canvas);
    EXPECT_EQ(at0.image, at1.image);

    const QPointF rightMiddle(98, 30);
    const QPointF bottomMiddle(50, 58);
    EXPECT_TRUE(sameColor(at0.at(rightMiddle.x(), rightMiddle.y()), QColor("lightpink"), 12));
    EXPECT_EQ(at0.alphaAt(50, 30), 0) << "only the outline is drawn";

    // A quarter turn carries the first colour to the bottom; the right side
    // then shows the colour of stop 0.75.
    const auto quarter = render(RotatingGradientBorderPainter(0.25, false), canvas);
    EXPECT_TRUE(sameColor(quarter.at(bottomMiddle.x(), bottomMiddle.y()), QColor("lightpink"), 12));
    EXPECT_TRUE(sameColor(quarter.at(rightMiddle.x(), rightMiddle.y()), QColor("papayawhip"), 12));

    const auto dark = render(RotatingGradientBorderPainter(0, true), canvas);
    EXPECT_TRUE(sameColor(dark.at(rightMiddle.x(), rightMiddle.y()), QColor("blueviolet"), 12));
}

// The rotating border painted for one band of rows only.
struct RotatingBorderBand : CustomPainter {
    RotatingGradientBorderPainter border;
    double top, bottom;
    RotatingBorderBand(double progress, double top, double bottom) : border(progress, false), top(top), bottom(bottom) {}
    void paint(QPainter& painter, const QSizeF& size) const override { border.paintBand(painter, size, top, bottom); }
};

TEST(ControlsPainters, RotatingBorderPaintsABandOfATallCanvasAsTheWholeDoesThere)
{
    const QSizeF canvas(120, 900);
    const auto whole = render(RotatingGradientBorderPainter(0.3, false), canvas);
    struct Band {
        double top, bottom;
    };
    // At the top corners, in the straight middle, reaching the bottom corners,
    // a few rows, and the whole canvas. The rows on the band's edges are left
    // out: the image is drawn half a pixel off, so they are partly clipped.
    for (const Band band : {Band {0, 40}, Band {400, 480}, Band {870, 900}, Band {500, 503}, Band {0, 900}}) {
        SCOPED_TRACE(testing::Message() << band.top << " to " << band.bottom);
        const auto part = render(RotatingBorderBand(0.3, band.top, band.bottom), canvas);
        int differing = 0, inked = 0;
        for (int y = int(band.top) + 1; y < int(band.bottom) - 1; ++y)
            for (int x = -5; x < int(canvas.width()) + 5; ++x) {
                inked += whole.alphaAt(x, y) > 0;
                differing += !sameColor(part.at(x, y), whole.at(x, y), 1) || part.alphaAt(x, y) != whole.alphaAt(x, y);
            }
        EXPECT_GT(inked, 0);
        EXPECT_EQ(differing, 0);
        // Nothing beyond the band.
        for (int x = 0; x < int(canvas.width()); ++x) {
            if (band.top >= 2) {
                EXPECT_EQ(part.alphaAt(x, band.top - 2), 0);
            }
            if (band.bottom + 2 < canvas.height()) {
                EXPECT_EQ(part.alphaAt(x, band.bottom + 2), 0);
            }
        }
    }
}

TEST(ControlsPainters, ARoundedRectInABandKeepsItsEdgesInsideTheBandOnly)
{
    const QRectF rect(0, 0, 100, 1000);
    struct Case {
        double top, bottom;
        QRectF drawn;
    };
    const Case cases[] = {
        {0, 1000, rect},                       // all of it
        {10, 990, rect},                       // the corners lie in the band
        {500, 600, QRectF(0, 484, 100, 132)},  // both edges moved out by the radius and 4
        {0, 300, QRectF(0, 0, 100, 316)},
        {900, 1000, QRectF(0, 884, 100, 116)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(roundedRectInBand(rect, 12, c.top, c.bottom), c.drawn) << c.top << " to " << c.bottom;
}

TEST(ControlsPainters, PaintViewDrawsTheForegroundOverChildren)
{
    CustomPaintView view;
    view.resize(20, 20);
    auto* child = new QWidget(&view);
    child->setAutoFillBackground(true);
    QPalette pal = child->palette();
    pal.setColor(QPalette::Window, Qt::green);
    child->setPalette(pal);
    child->setGeometry(0, 0, 20, 20);
    view.setForegroundPainter(std::make_shared<CropMaskPainter>(10, 10));
    const QImage image = test::renderWidget(&view, Qt::white);
    EXPECT_TRUE(sameColor(image.pixelColor(10, 10), Qt::green, 2)) << "hole shows the child";
    const QColor corner = image.pixelColor(1, 1);
    EXPECT_LT(corner.green(), 100) << "mask darkens the child outside the hole";
}

TEST(RoundedCornersPathTest, EachCornerTakesItsOwnRadiusAtMostHalfTheBox)
{
    const QRectF box(0, 0, 100, 40);
    const QPainterPath top = roundedCornersPath(box, CornerRadii::top(10));
    EXPECT_FALSE(top.contains(QPointF(0.5, 0.5))) << "the rounded top-left corner is cut";
    EXPECT_FALSE(top.contains(QPointF(99.5, 0.5)));
    EXPECT_TRUE(top.contains(QPointF(0.5, 39.5))) << "the bottom corners are square";
    EXPECT_TRUE(top.contains(QPointF(99.5, 39.5)));
    const QPainterPath bottom = roundedCornersPath(box, CornerRadii::bottom(10));
    EXPECT_TRUE(bottom.contains(QPointF(0.5, 0.5)));
    EXPECT_FALSE(bottom.contains(QPointF(0.5, 39.5)));
    EXPECT_EQ(roundedCornersPath(box, CornerRadii{}).boundingRect(), box);
    // A radius larger than the box is held to half its shorter side.
    const QPainterPath pill = roundedCornersPath(box, CornerRadii{90, 90, 90, 90});
    EXPECT_EQ(pill.boundingRect(), box);
    EXPECT_TRUE(pill.contains(QPointF(50, 0.5)));
    EXPECT_FALSE(pill.contains(QPointF(2, 2)));
}

} // namespace
} // namespace mofan
