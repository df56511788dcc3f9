// Where the strip's frames are taken, what the marker reads, and how a frame
// is cut into the 300 × 400 cover.
#include "media/services/cover_crop.h"
#include "media/services/cover_strip.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Checks the arithmetic that ties a video's length to the cover strip and a frame's shape to the
// crop box, with no FFmpeg involved. The strip tests compare free functions with small tables. The
// crop tests start from CoverCropLayout::prepare, given a frame size and an area 500 wide, read
// the fields it fills in, move the picture with drag and hand the layout to cropCoverImage. drag
// changes the layout in place, so each step starts where the one before it ended.
TEST(CoverStrip, OffsetsLabelsAndPresses)
{
    // Nine multiples of a whole-second step, then the length itself without its fraction. The step
    // is an eighth of the length cut down: 17.6 / 8 gives 2, so 0 to 16 and then 17; 90 / 8 gives
    // 11, so 0 to 88 and then 90.
    EXPECT_EQ(coverStripOffsets(17.6), QList<int>({0, 2, 4, 6, 8, 10, 12, 14, 16, 17}));
    EXPECT_EQ(coverStripOffsets(7.9), QList<int>({0, 0, 0, 0, 0, 0, 0, 0, 0, 7})) << "under 8 s the step is 0";
    EXPECT_EQ(coverStripOffsets(90), QList<int>({0, 11, 22, 33, 44, 55, 66, 77, 88, 90}));

    // Minutes never roll over into hours: 7509 is 125 × 60 + 9 and reads "125:09".
    const QList<std::pair<int, QString>> labels = {{0, "00:00"}, {65, "01:05"}, {90, "01:30"}, {7509, "125:09"}};
    for (const auto& [seconds, label] : labels)
        EXPECT_EQ(coverTimeLabel(seconds), label) << seconds;
    EXPECT_DOUBLE_EQ(coverSliderSeconds(90, 360), 90);
    EXPECT_DOUBLE_EQ(coverSliderSeconds(90, 180), 45);

    struct Press {
        double x;
        double stripWidth;
        double slider;
    };
    // The results fit x - 20, held between 0 and the strip width less 40: 10 gives 0, 395 gives
    // 360, 220 gives 200. In a strip 30 wide the upper limit is -10 and wins over the 0, so the
    // two limits cannot simply be swapped in order.
    const QList<Press> presses = {{10, 400, 0}, {395, 400, 360}, {220, 400, 200}, {30, 30, -10}};
    for (const Press& p : presses)
        EXPECT_DOUBLE_EQ(coverSliderXForPress(p.x, p.stripWidth), p.slider) << p.x << " on " << p.stripWidth;
}

TEST(CoverCrop, LayoutAndSourceByFrameShape)
{
    struct Case {
        QSize frame;
        bool portrait;
        double rate;
        QSizeF display;
        QPointF offset;
        double cropX;
        double cropY;
        QRectF source; // left, top, right, bottom
    };
    // The rate is frame pixels per displayed pixel, chosen so that the picture fills the 300 × 400
    // box. Landscape fits the height: 1080 / 400 = 2.7, and the box starts (100 + 105.6) × 2.7 =
    // 555 pixels in and spans 300 × 2.7 = 810. Portrait fits the width: 1080 / 300 = 3.6, and 66.7
    // × 3.6 = 240. A square counts as landscape.
    const QList<Case> cases = {
        {{1920, 1080}, false, 2.7, {711.1, 400}, {(500 - 711.1) / 2, 0}, 555, 0, QRectF(QPointF(555, 0), QPointF(1365, 1080))},
        {{1080, 1920}, true, 3.6, {300, 533.3}, {100, -66.7}, 0, 240, QRectF(QPointF(0, 240), QPointF(1080, 1680))},
        {{1080, 1080}, false, 2.7, {400, 400}, {50, 0}, 135, 0, QRectF(QPointF(135, 0), QPointF(945, 1080))},
    };
    for (const Case& c : cases) {
        // Packs both sides into one number for the failure text: 1920 × 1080 shows as 19201080.
        SCOPED_TRACE(c.frame.width() * 10000 + c.frame.height());
        const CoverCropLayout layout = CoverCropLayout::prepare(c.frame, 500);
        EXPECT_EQ(layout.portrait, c.portrait);
        EXPECT_NEAR(layout.rate, c.rate, 1e-9);
        // The table holds display sizes rounded to one decimal, hence the wider tolerance than for
        // the crop.
        EXPECT_NEAR(layout.displaySize.width(), c.display.width(), 0.05);
        EXPECT_NEAR(layout.displaySize.height(), c.display.height(), 0.05);
        EXPECT_NEAR(layout.pictureOffset.x(), c.offset.x(), 0.05);
        EXPECT_NEAR(layout.pictureOffset.y(), c.offset.y(), 0.05);
        EXPECT_NEAR(layout.cropX, c.cropX, 0.01);
        EXPECT_NEAR(layout.cropY, c.cropY, 0.01);
        const QRectF source = layout.sourceRect();
        EXPECT_NEAR(source.left(), c.source.left(), 0.01);
        EXPECT_NEAR(source.top(), c.source.top(), 0.01);
        EXPECT_NEAR(source.right(), c.source.right(), 0.01);
        EXPECT_NEAR(source.bottom(), c.source.bottom(), 0.01);
    }
}

TEST(CoverCrop, DragsStayWithinTheBoxEdges)
{
    // A square frame: x from -1 to 101 in the 500 area, the crop following.
    struct Step {
        double movement;
        double x;
        double cropX;
    };
    CoverCropLayout square = CoverCropLayout::prepare({1080, 1080}, 500);
    // The crop is (100 - x) × 2.7, 100 being the box's left edge. From x = 50, -51 lands on -1 and
    // is taken; a further -1 changes nothing; 102 lands on 101; a further 1 changes nothing; -51
    // returns to the start.
    const QList<Step> steps = {{-51, -1, 101 * 2.7}, {-1, -1, 101 * 2.7}, {102, 101, -1 * 2.7},
                               {1, 101, -1 * 2.7},   {-51, 50, 135}};
    for (const Step& s : steps) {
        square.drag(QPointF(s.movement, 30));
        EXPECT_NEAR(square.pictureOffset.x(), s.x, 1e-9) << s.movement;
        EXPECT_DOUBLE_EQ(square.pictureOffset.y(), 0) << "only along the overhang";
        EXPECT_NEAR(square.cropX, s.cropX, 1e-9);
    }

    // A portrait frame keeps 1 px inside: y from maxTop + 1 to below -1.
    CoverCropLayout tall = CoverCropLayout::prepare({1080, 1920}, 500);
    // The top at which the picture's lower edge meets the box's: 400 - 533.3 = -133.3.
    const double maxTop = 400 - tall.displaySize.height();
    // drag takes a movement, not a position, so the current offset is subtracted to aim at a
    // target. The next line relies on a refused drag leaving the offset alone.
    EXPECT_FALSE(tall.drag({0, maxTop - tall.pictureOffset.y()})) << "the lowest edge itself is refused";
    EXPECT_TRUE(tall.drag({0, maxTop + 1 - tall.pictureOffset.y()}));
    EXPECT_NEAR(tall.pictureOffset.y(), maxTop + 1, 1e-9);
    EXPECT_NEAR(tall.cropY, std::abs(maxTop + 1) * 3.6, 1e-9);
    // This limit is exclusive, while maxTop + 1 at the other end was accepted.
    EXPECT_FALSE(tall.drag({0, -1 - tall.pictureOffset.y()})) << "must stay below -1";
    EXPECT_TRUE(tall.drag({0, -1.5 - tall.pictureOffset.y()}));
    EXPECT_DOUBLE_EQ(tall.pictureOffset.x(), 100);
}

TEST(CoverCrop, TheCoverIsAlwaysA300By400Png)
{
    // The last size is smaller than the cover, so the crop has to be enlarged as well as reduced.
    for (const QSize& size : {QSize(1920, 1080), QSize(1080, 1920), QSize(1080, 1080), QSize(64, 36)}) {
        QImage frame(size, QImage::Format_RGB32);
        frame.fill(Qt::red);
        // The left quarter blue: a landscape crop from the far left shows it.
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width() / 4; ++x)
                frame.setPixelColor(x, y, Qt::blue);
        CoverCropLayout layout = CoverCropLayout::prepare(size, 500);
        QByteArray png = cropCoverImage(frame, layout);
        QBuffer buffer(&png);
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.format(), "png");
        const QImage cover = reader.read();
        EXPECT_EQ(cover.size(), QSize(300, 400)) << size.width() << "x" << size.height();
        // The layout has not been dragged, so the cover's centre is the frame's centre, which is
        // right of the blue quarter in each shape.
        EXPECT_EQ(cover.pixelColor(150, 200), QColor(Qt::red)) << "the centre of a centred crop";
    }
    CoverCropLayout left = CoverCropLayout::prepare({1920, 1080}, 500);
    // Moves the picture's left edge onto the box's, at x = 100, where the crop starts at the
    // frame's first column.
    left.drag({(500 - 300) / 2.0 - left.pictureOffset.x(), 0});
    EXPECT_NEAR(left.cropX, 0, 1e-9);
    QImage frame(1920, 1080, QImage::Format_RGB32);
    frame.fill(Qt::blue);
    const QImage cover = QImage::fromData(cropCoverImage(frame, left));
    EXPECT_EQ(cover.pixelColor(10, 10), QColor(Qt::blue));
}

} // namespace
} // namespace mofan
