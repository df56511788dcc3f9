// A network picture: the spinner while it loads, the picture covering its box
// (or the box as high as a width-fitted picture wants), the error picture when
// it cannot be had; the hover growth on the clock; in a large view the wheel
// zoom within its limits about the pointer, the drag that moves a zoomed
// picture and the click that is no drag.
#include "support/async.h"
#include "support/images.h"
#include "support/kit_test_util.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/images/network_picture.h"
#include "records/one_shot.h"

#include <QTest>
#include <QWheelEvent>

namespace mofan {
namespace {

QCoro::Task<QImage> pictureAfter(OneShot<QImage> shot)
{
    co_return co_await shot;
}

class NetworkPictureTest : public test::WithFakeClock {
protected:
    NetworkPicture* make(NetworkPicture::Params params, QSize size = {200, 100})
    {
        picture = std::make_unique<NetworkPicture>(std::move(params));
        picture->resize(size);
        picture->show();
        QApplication::processEvents();
        return picture.get();
    }
    NetworkPicture::Params waitingFor(NetworkPicture::Fit fit = NetworkPicture::Fit::cover)
    {
        NetworkPicture::Params params;
        params.load = [this] { return pictureAfter(shot); };
        params.fit = fit;
        return params;
    }
    void wheel(int notches, QPointF at)
    {
        QWheelEvent event(at, picture->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(picture.get(), &event);
    }

    OneShot<QImage> shot;
    std::unique_ptr<NetworkPicture> picture;
};

QImage halvesPicture()
{
    // Left half red, right half blue: 400 x 100.
    QImage image(400, 100, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 200; x < 400; ++x)
            image.setPixelColor(x, y, Qt::blue);
    return image;
}

TEST_F(NetworkPictureTest, SpinsWhileLoadingThenCoversItsBox)
{
    NetworkPicture* shown = make(waitingFor(), {100, 100});
    EXPECT_EQ(shown->phase(), NetworkPicture::Phase::loading);
    EXPECT_TRUE(shown->spinner()->isVisible());
    shot.complete(halvesPicture());
    test::processPendingEvents();
    EXPECT_EQ(shown->phase(), NetworkPicture::Phase::loaded);
    EXPECT_FALSE(shown->spinner()->isVisible());
    // Covering 100 x 100: the 4:1 picture at 400 x 100, centred, so the box
    // shows where the halves meet.
    EXPECT_EQ(shown->pictureRect(), QRectF(-150, 0, 400, 100));
    const QImage drawn = test::renderWidget(shown);
    EXPECT_TRUE(test::sameColor(drawn.pixelColor(10, 50), Qt::red));
    EXPECT_TRUE(test::sameColor(drawn.pixelColor(90, 50), Qt::blue));
}

TEST_F(NetworkPictureTest, AWidthFittedPictureAsksForItsOwnShape)
{
    NetworkPicture* shown = make(waitingFor(NetworkPicture::Fit::fitWidth));
    EXPECT_TRUE(shown->hasHeightForWidth());
    EXPECT_EQ(shown->heightForWidth(308), NetworkPicture::kLoadingHeight);
    shot.complete(halvesPicture());
    test::processPendingEvents();
    EXPECT_EQ(shown->heightForWidth(308), 77);
}

TEST_F(NetworkPictureTest, APictureThatCannotBeHadShowsTheErrorPicture)
{
    NetworkPicture* shown = make(waitingFor(), {300, 200});
    shot.complete(QImage());
    test::processPendingEvents();
    EXPECT_EQ(shown->phase(), NetworkPicture::Phase::failed);
    EXPECT_FALSE(shown->spinner()->isVisible());
    const QImage error(NetworkPicture::kErrorPicture);
    ASSERT_FALSE(error.isNull()) << "the error picture is an asset";
    const QImage drawn = test::renderWidget(shown);
    // Centred at its own size.
    const QPoint centre(150, 100);
    EXPECT_TRUE(test::sameColor(drawn.pixelColor(centre - QPoint(error.width() / 2 - 2, error.height() / 2 - 2)),
                                error.pixelColor(2, 2)));
}

TEST_F(NetworkPictureTest, GrowsWhileEnlargedOverTwoHundredMilliseconds)
{
    NetworkPicture* shown = make(waitingFor());
    shown->setEnlarged(true);
    advance(100);
    EXPECT_GT(shown->hoverScale(), 1.0);
    EXPECT_LT(shown->hoverScale(), NetworkPicture::kHoverScale);
    advance(150);
    EXPECT_DOUBLE_EQ(shown->hoverScale(), NetworkPicture::kHoverScale);
    shown->setEnlarged(false);
    advance(250);
    EXPECT_DOUBLE_EQ(shown->hoverScale(), 1.0);
}

TEST_F(NetworkPictureTest, ALargeViewZoomsWithinItsLimitsAndAClickIsNoDrag)
{
    int clicks = 0;
    NetworkPicture::Params params = waitingFor();
    params.zoomable = true;
    params.onClick = [&] { ++clicks; };
    NetworkPicture* shown = make(std::move(params), {400, 100});
    shot.complete(halvesPicture());
    test::processPendingEvents();
    EXPECT_EQ(shown->pictureRect(), QRectF(0, 0, 400, 100));

    // Zoomed in about the left edge: that point stays put.
    wheel(1, QPointF(0, 50));
    EXPECT_NEAR(shown->zoom(), 1.15, 1e-9);
    EXPECT_NEAR(shown->pictureRect().left(), 0, 1e-9);
    wheel(40, QPointF(200, 50));
    EXPECT_DOUBLE_EQ(shown->zoom(), NetworkPicture::kMaxZoom);
    wheel(-80, QPointF(200, 50));
    EXPECT_DOUBLE_EQ(shown->zoom(), 1.0);
    EXPECT_EQ(shown->pictureRect(), QRectF(0, 0, 400, 100)) << "zoomed out, it covers the view again";

    QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(100, 50));
    EXPECT_EQ(clicks, 1);

    // A drag moves a zoomed picture, as far as its edge, and is no click.
    wheel(5, QPointF(200, 50));
    const QRectF before = shown->pictureRect();
    QTest::mousePress(shown, Qt::LeftButton, {}, QPoint(200, 50));
    QTest::mouseMove(shown, QPoint(260, 50));
    QTest::mouseMove(shown, QPoint(2000, 50));
    QTest::mouseRelease(shown, Qt::LeftButton, {}, QPoint(2000, 50));
    EXPECT_GT(shown->pictureRect().left(), before.left());
    EXPECT_NEAR(shown->pictureRect().left(), 0, 1e-9) << "no further than the view's edge";
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace mofan
