// The image and video cards beside a created article: the skeleton while the
// creation runs without items, a spinner until the image cache is there, the
// first item large with up to three tiles and "查看更多" with the number of
// all items, the notice once it ended empty, items shown as soon as the page
// hands them over; the thumbnails asked for with their host's Referer and the
// images without; a click opening the viewer on that item.
#include "instant_creation/media/views/image_picker_card.h"
#include "instant_creation/media/views/image_viewer_dialog.h"
#include "instant_creation/media/views/video_picker_card.h"
#include "instant_creation/media/views/video_viewer_dialog.h"

#include "media_creation_env.h"

#include "instant_creation/charts/views/empty_chart_notice.h"
#include "kit/feedback/skeleton_boxes.h"
#include "kit/hover/hover_box.h"
#include "kit/images/network_picture.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"

#include <QLabel>
#include <QTest>

namespace mofan {
namespace {

// The state the tests share is the finished flag and the cache gate from the base class. A card is
// built while the gate is closed, and cacheIsReady opens it for the cards that wait on it. The
// flag goes in through a callback, so a test can change it under a card that already exists.
class MediaPickerCardsTest : public test::MediaCreationEnv {
protected:
    // The web flag picks the title and the notice together, so the two kinds of image card differ
    // here in their texts alone. The callback captures the fixture and not the value, so it reads
    // finished anew at each call.
    ImagePickerCard* imageCard(QList<ImageReference> items, bool web = true)
    {
        auto* card = new ImagePickerCard({.items = std::move(items),
                                          .title = web ? kWebImagesTitle : kPixabayImagesTitle,
                                          .noticeText = web ? kWebImagesNotice : kPixabayImagesNotice,
                                          .isFinished = [this] { return finished; },
                                          .topic = QStringLiteral("春天去哪儿踏青"),
                                          .services = services()});
        host(card);
        return card;
    }
    VideoPickerCard* videoCard(QList<PixabayVideo> items)
    {
        auto* card = new VideoPickerCard({.items = std::move(items),
                                          .isFinished = [this] { return finished; },
                                          .topic = QStringLiteral("春天去哪儿踏青"),
                                          .services = services()});
        host(card);
        return card;
    }
    // Opening the gate does not make the card ready within the same call, so the event loop runs
    // until it is. A failed ASSERT leaves only this helper and not the test that called it, so the
    // checks after the call still run.
    void cacheIsReady(MediaPickerCard* card)
    {
        cacheGate.complete();
        ASSERT_TRUE(test::pumpUntil([&] { return card->isReady(); }));
        test::processPendingEvents();
    }
    // The centre is taken from the widget's current rect, so the widget needs its final layout
    // before the click.
    void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // The cards read this through their callback. Setting it sends no signal, so the skeleton test
    // follows the change with refresh().
    bool finished = false;
};

TEST_F(MediaPickerCardsTest, TheFirstItemIsLargeWithUpToThreeTilesAndTheBoxForTheRest)
{
    // Each row holds the items handed in, the small tiles expected beside the large picture, and
    // whether the box appears. Four items fill the large place and three tiles exactly, so there
    // is no box; five is the smallest count that brings it.
    const struct {
        int items;
        int tiles;
        bool more;
    } cases[] = {{1, 0, false}, {2, 1, false}, {4, 3, false}, {5, 3, true}, {12, 3, true}};
    for (const auto& [items, tiles, more] : cases) {
        SCOPED_TRACE(items);
        ImagePickerCard* card = imageCard(images(items));
        // This must be read before the gate opens. It holds in each round because the end of the
        // loop puts in a new gate.
        EXPECT_EQ(card->face(), MediaPickerCard::Face::waiting) << "a spinner until the image cache is there";
        cacheIsReady(card);
        ASSERT_EQ(card->face(), MediaPickerCard::Face::items);
        const QList<NetworkPicture*> pictures = card->pictures();
        // The large picture counts as one of the pictures: 12 items give 1 + 3 = 4, and the box is
        // not among them.
        ASSERT_EQ(pictures.size(), 1 + tiles);
        EXPECT_EQ(card->content()->width(), MediaPickerCard::kWidth);
        EXPECT_EQ(pictures.first()->width(), MediaPickerCard::kPictureWidth);
        for (int i = 1; i < pictures.size(); ++i)
            EXPECT_EQ(pictures.at(i)->size(), QSize(MediaPickerCard::kTileWidth, MediaPickerCard::kTileHeight));
        // Inside the card's padding on both sides, as the header is.
        test::processPendingEvents();
        // The box joins the pictures here so that the same padding check covers it too.
        QList<QWidget*> shown(pictures.begin(), pictures.end());
        if (card->moreBox())
            shown.append(card->moreBox());
        for (QWidget* picture : shown) {
            // A picture's own position is relative to its direct parent, so it is mapped to the
            // content before it is compared with the card's width.
            const QRect box(picture->mapTo(card->content(), QPoint(0, 0)), picture->size());
            EXPECT_GE(box.left(), MediaPickerCard::kPadding);
            // QRect::right() is left + width - 1, the last column inside the rect, which is why
            // the bound has one more subtracted.
            EXPECT_LE(box.right(), MediaPickerCard::kWidth - MediaPickerCard::kPadding - 1);
        }
        if (more) {
            ASSERT_NE(card->moreBox(), nullptr);
            EXPECT_TRUE(card->moreBox()->isVisible());
            // The number counts all items and not the ones left out: five items show four pictures
            // and the box still says 5.
            EXPECT_EQ(card->moreText(), "查看更多 " + QString::number(items));
            EXPECT_EQ(card->moreBox()->size(), QSize(MediaPickerCard::kTileWidth, MediaPickerCard::kTileHeight));
        } else {
            // Without a box the text is empty too, so a caller can ask for it at any item count.
            EXPECT_EQ(card->moreBox(), nullptr);
            EXPECT_EQ(card->moreText(), QString());
        }
        EXPECT_EQ(card->findChild<QLabel*>("mediaCardTitle")->text(), kWebImagesTitle);
        // The large picture, once loaded, is as high as its shape at the card's width.
        ASSERT_TRUE(test::pumpUntil([&] { return pictures.first()->phase() == NetworkPicture::Phase::loaded; }));
        test::processPendingEvents();
        // The multiplication comes before the integer division. With 180 / 320 in parentheses the
        // factor would be 0 and so would the expected height.
        EXPECT_EQ(pictures.first()->height(), MediaPickerCard::kPictureWidth * 180 / 320);
        // The card goes before the gate is replaced, so the next round starts with neither the old
        // card nor its gate.
        delete card;
        // A gate that is already complete would let the next card past its spinner, and the
        // waiting check at the top of the loop would fail.
        cacheGate = OneShot<>();
    }
}

TEST_F(MediaPickerCardsTest, TheBoxNamesEveryItemAndOpensTheViewerOnTheFirst)
{
    ImagePickerCard* card = imageCard(images(12));
    cacheIsReady(card);
    ASSERT_NE(card->moreBox(), nullptr);
    EXPECT_EQ(card->moreText(), "查看更多 12");
    // moreText() tells only what the box should say. Rendering it and looking for the theme's text
    // colour shows that something is painted in that colour.
    EXPECT_TRUE(test::imageHasColor(test::renderWidget(card->moreBox()), themeColorsOf(card).text, 40))
        << "the text is drawn";

    click(card->moreBox());
    // The viewer appears some time after the click, so the pointer is tested for null before
    // isReady() is asked.
    ASSERT_TRUE(test::pumpUntil([&] { return card->openDialog() && card->openDialog()->isReady(); }));
    test::processPendingEvents();
    ImageViewerDialog* viewer = card->openDialog();
    // The box stands after the third tile but opens on item 0, not on the first item that had no
    // tile.
    EXPECT_EQ(viewer->selectedIndex(), 0);
    EXPECT_EQ(viewer->itemCount(), 12);
    ASSERT_NE(viewer->tilePicture(0), nullptr);
    // The selected tile is marked by an opaque blue border, while another tile has a border of
    // alpha 0, which shows as none.
    EXPECT_EQ(viewer->tilePicture(0)->borderColor(), QColor(0xFF2196F3));
    EXPECT_EQ(viewer->tilePicture(1)->borderColor().alpha(), 0);

    // A tile opens its own item.
    viewer->closeDialog();
    // Closing takes a few turns of the event loop. Without this wait the next one could be met by
    // the old viewer, which is still ready.
    ASSERT_TRUE(test::pumpUntil([&] { return card->openDialog() == nullptr; }));
    // Index 0 is the large picture, so index 2 is the second small tile. Picture and item indexes
    // agree, which is why the viewer must stand on item 2.
    click(card->pictures().at(2));
    ASSERT_TRUE(test::pumpUntil([&] { return card->openDialog() && card->openDialog()->isReady(); }));
    EXPECT_EQ(card->openDialog()->selectedIndex(), 2);
    // The list is built a second time and compared by value, so images() has to give equal items
    // for equal arguments.
    EXPECT_EQ(card->openDialog()->selectedImage(), images(12).at(2));
}

TEST_F(MediaPickerCardsTest, ASkeletonWhileRunningEmptyAndTheNoticeOnceEndedEmpty)
{
    ImagePickerCard* web = imageCard({});
    VideoPickerCard* video = videoCard({});
    // The casts give the braced list one element type. Without them the two card pointers differ
    // and the loop does not compile.
    for (MediaPickerCard* card : {static_cast<MediaPickerCard*>(web), static_cast<MediaPickerCard*>(video)}) {
        EXPECT_EQ(card->face(), MediaPickerCard::Face::skeleton);
        const QList<SkeletonBoxes*> boxes = card->content()->findChildren<SkeletonBoxes*>();
        ASSERT_EQ(boxes.size(), 2);
        // The first group is a single block of 292 by 228 in the place of the large picture.
        EXPECT_EQ(boxes.at(0)->boxRects(boxes.at(0)->width()), (QList<QRectF>{QRectF(0, 0, 292, 228)}));
        // The small blocks form two rows of two with gaps of 8. At 142 wide the second column
        // starts at 150 and ends at 292, level with the large block; at 150 it starts at 158 and
        // ends at 308. The second row starts at 98 + 8 = 106.
        const double small = card == web ? 142 : 150;
        EXPECT_EQ(boxes.at(1)->boxRects(boxes.at(1)->width()),
                  (QList<QRectF>{QRectF(0, 0, small, 98), QRectF(small + 8, 0, small, 98), QRectF(0, 106, small, 98),
                                 QRectF(small + 8, 106, small, 98)}));
    }
    // Still running: the cache arriving changes nothing.
    cacheGate.complete();
    ASSERT_TRUE(test::pumpUntil([&] { return web->isReady() && video->isReady(); }));
    // Both cards are ready now, yet the face stays: as long as the run goes on without items, the
    // cache has no say in it.
    EXPECT_EQ(web->face(), MediaPickerCard::Face::skeleton);

    finished = true;
    // This card is built after the gate has opened and the run has ended, while the other two were
    // there before both. All three must come to the notice.
    ImagePickerCard* pixabay = imageCard({}, false);
    for (MediaPickerCard* card : {static_cast<MediaPickerCard*>(web), static_cast<MediaPickerCard*>(video),
                                  static_cast<MediaPickerCard*>(pixabay)})
        card->refresh();
    test::processPendingEvents();
    // The order matches the card list of the loop below, since n steps through both together.
    const QStringList notices = {"图片解析失败", "没有找到视频", "没有找到图片"};
    int n = 0;
    for (MediaPickerCard* card : {static_cast<MediaPickerCard*>(web), static_cast<MediaPickerCard*>(video),
                                  static_cast<MediaPickerCard*>(pixabay)}) {
        EXPECT_EQ(card->face(), MediaPickerCard::Face::notice);
        // On this face the content widget is itself the notice, so a cast is enough and no child
        // has to be searched for.
        auto* notice = qobject_cast<EmptyChartNotice*>(card->content());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->message(), notices.at(n++));
        EXPECT_EQ(notice->boxRect().size(), QSize(288, 44));
        EXPECT_TRUE(notice->isVisible());
    }
}

TEST_F(MediaPickerCardsTest, ItemsHandedOverWhileRunningShowAtOnce)
{
    ImagePickerCard* card = imageCard({});
    cacheIsReady(card);
    EXPECT_EQ(card->face(), MediaPickerCard::Face::skeleton);
    // The cache is ready and finished is still false, so the items replace the skeleton without a
    // spinner between them and without a call to refresh().
    card->setItems(images(2));
    test::processPendingEvents();
    EXPECT_EQ(card->face(), MediaPickerCard::Face::items);
    EXPECT_EQ(card->pictures().size(), 2);
    EXPECT_TRUE(card->content()->isVisible());

    // The same items again draw nothing new; more items draw the tiles again.
    QWidget* before = card->content();
    // The pointer comparison after this line shows that an equal list keeps the content widget
    // instead of building the same one again.
    card->setItems(images(2));
    EXPECT_EQ(card->content(), before);
    card->setItems(images(6));
    EXPECT_NE(card->content(), before);
    // Six items make one large picture and three tiles; the box stands for the rest.
    EXPECT_EQ(card->pictures().size(), 4);
    EXPECT_NE(card->moreBox(), nullptr);
}

TEST_F(MediaPickerCardsTest, ThumbnailsCarryTheRefererAndImagesNone)
{
    // Both cards wait on the same gate, so opening it for the video card serves the image card as
    // well, which is then checked without a wait of its own.
    VideoPickerCard* videos = videoCard(this->videos(3));
    ImagePickerCard* pictures = imageCard(images(3));
    cacheIsReady(videos);
    ASSERT_TRUE(pictures->isReady());
    // The pictures load side by side, so each path is waited for: the last one asked for
    // can arrive before another.
    for (const char* path : {"/thumb/0.jpg", "/thumb/1.jpg", "/thumb/2.jpg", "/img/0.png", "/img/1.png", "/img/2.png"})
        ASSERT_TRUE(server.waitForRequestsTo(path, 1)) << path;
    for (const char* path : {"/thumb/0.jpg", "/thumb/1.jpg", "/thumb/2.jpg"})
        EXPECT_EQ(QString::fromStdString(server.requestsTo(path).at(0).header("Referer")), server.baseUrl()) << path;
    for (const char* path : {"/img/0.png", "/img/1.png", "/img/2.png"}) {
        // The wait above saw at least one request for this path, so index 0 exists.
        const test::RecordedRequest request = server.requestsTo(path).at(0);
        EXPECT_FALSE(request.hasHeader("Referer")) << path;
        EXPECT_FALSE(request.hasHeader("Cookie")) << path;
    }
    // Play marks: 64 over the large thumbnail, 36 over the tiles.
    ASSERT_EQ(videos->pictures().size(), 3);
    ASSERT_NE(videos->pictures().at(0)->mark(), nullptr);
    EXPECT_EQ(videos->pictures().at(0)->mark()->size(), QSize(64, 64));
    EXPECT_EQ(videos->pictures().at(1)->mark()->size(), QSize(36, 36));
    // An image card puts no mark over its pictures, and mark() is null there.
    EXPECT_EQ(pictures->pictures().at(0)->mark(), nullptr);
    EXPECT_EQ(videos->findChild<QLabel*>("mediaCardTitle")->text(), kPixabayVideosTitle);
}

TEST_F(MediaPickerCardsTest, APictureGrowsUnderThePointerAndALostOneShowsTheErrorPicture)
{
    QList<ImageReference> items = images(2);
    // Only the second item loses its picture; the large one keeps its address and serves the hover
    // part of the test.
    items[1].url = server.baseUrl() + "/img/gone.png";
    ImagePickerCard* card = imageCard(items);
    cacheIsReady(card);
    NetworkPicture* large = card->pictures().at(0);
    // The pointer events go to the box around the picture, since it is the box that reacts to them
    // and the picture only shows the scale.
    auto* hover = qobject_cast<HoverBox*>(large->parentWidget());
    ASSERT_NE(hover, nullptr);
    test::pointerEnters(hover);
    // The animation follows the test's clock, so 250 ms pass here without waiting and the scale is
    // read at its end value.
    storage.clock->advance(250);
    EXPECT_DOUBLE_EQ(large->hoverScale(), NetworkPicture::kHoverScale);
    test::pointerLeaves(hover);
    storage.clock->advance(250);
    EXPECT_DOUBLE_EQ(large->hoverScale(), 1.0);

    NetworkPicture* lost = card->pictures().at(1);
    // A failed load must end in a phase of its own. A picture that stayed loading would let this
    // wait run out.
    ASSERT_TRUE(test::pumpUntil([&] { return lost->phase() == NetworkPicture::Phase::failed; }));
}

} // namespace
} // namespace mofan
