// The full-window viewers of a card's images and videos: a spinner until the
// image cache, the shown item large beside a grid of every item built only in
// view; another tile changes the large view, the source chip and what the
// buttons act on; each opening starts again on the clicked item. The image
// buttons sync to the cloud space, download to a chosen folder and quote into
// the creation inside the progress dialog, which is closed on every way out;
// the video button saves the large rendition.
#include "instant_creation/media/views/image_picker_card.h"
#include "instant_creation/media/views/image_viewer_dialog.h"
#include "instant_creation/media/views/video_picker_card.h"
#include "instant_creation/media/views/video_viewer_dialog.h"

#include "media_creation_env.h"

#include "kit/dialogs/viewer_heading.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/hover/circle_icon_button.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/images/network_picture.h"
#include "kit/scroll/lazy_tile_grid.h"
#include "media/views/source_link_chip.h"
#include "platform/video/video_preview_box.h"

#include "core/state/run_detached.h"

#include <QDesktopServices>
#include <QPointer>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

namespace mofan {
namespace {

// Takes the addresses the app hands the browser.
class MediaViewerBrowser : public QObject {
    Q_OBJECT
public:
    // The handler counts for the whole process and for https alone. Qt finds the slot by its name,
    // so open has to stay an invokable slot with a QUrl parameter.
    MediaViewerBrowser() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // The handler must not outlive this object, or later addresses would still be directed to it.
    ~MediaViewerBrowser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    // Kept in the order of opening, with repeats, so a test can count the clicks that came
    // through.
    QStringList opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toString(); }
};

// The parameters are taken by value because a coroutine goes on after its caller has returned, and
// references could then dangle. The image is noted before the wait, so a test can tell that the
// operation has started from its having ended.
QCoro::Task<> quoteAfter(OneShot<> gate, std::shared_ptr<QList<ImageReference>> quoted, ImageReference image)
{
    quoted->append(image);
    co_await gate;
}

// The cards here are finished and their cache gate is opened at once, as the viewers are the
// subject. quoteGate holds the page's quote operation open for as long as a test wants to look at
// the progress dialog.
class MediaViewersTest : public test::MediaCreationEnv {
protected:
    // The quote callback copies the gate and the list's pointer instead of capturing the fixture.
    // The copy is released by completing quoteGate, so copies of a gate share one state. EXPECT is
    // used because ASSERT cannot return from a function that has a result.
    ImagePickerCard* imageCard(QList<ImageReference> items)
    {
        auto* card = new ImagePickerCard({.items = std::move(items),
                                          .title = kPixabayImagesTitle,
                                          .noticeText = kPixabayImagesNotice,
                                          .isFinished = [] { return true; },
                                          .topic = QStringLiteral("春天去哪儿踏青"),
                                          .onQuote =
                                              [gate = quoteGate, quoted = quoted](ImageReference image) {
                                                  return quoteAfter(gate, quoted, image);
                                              },
                                          .services = services()});
        host(card);
        cacheGate.complete();
        EXPECT_TRUE(test::pumpUntil([&] { return card->isReady(); }));
        return card;
    }
    template <typename Card>
    auto* openOn(Card* card, int index)
    {
        // The viewer is opened by item index and not by a click, so items without a tile on the
        // card can be reached too. The return type follows the card: an image card gives an image
        // viewer, a video card a video viewer.
        card->openItem(index);
        EXPECT_TRUE(test::pumpUntil([&] { return card->openDialog() && card->openDialog()->isReady(); }));
        test::processPendingEvents();
        return card->openDialog();
    }
    // The buttons are told apart by their tooltip text, not by position. The tooltip widget is
    // only the wrapper, so the round button inside it is returned to take the click; the result is
    // null when no tooltip matches.
    QWidget* button(MediaViewerDialog* viewer, const QString& tooltip) const
    {
        for (QWidget* widget : viewer->actionButtons())
            if (auto* wrapped = qobject_cast<HoverTooltip*>(widget); wrapped && wrapped->message() == tooltip)
                return wrapped->findChild<CircleIconButton*>();
        return nullptr;
    }
    void press(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
    QStringList toasts() const { return test::visibleToasts(&frame); }

    // Stays closed until a test completes it, and the quote operation with it.
    OneShot<> quoteGate;
    // Shared with the running operation, which may still hold it when the test body ends.
    std::shared_ptr<QList<ImageReference>> quoted = std::make_shared<QList<ImageReference>>();
};

TEST_F(MediaViewersTest, AViewerWaitsForTheCacheThenShowsTheClickedItem)
{
    // Built without a card, because imageCard() opens the gate itself and the spinner would be
    // missed.
    auto* viewer = new ImageViewerDialog(
        {.items = images(5), .initial = 1, .title = QStringLiteral("春天去哪儿踏青"), .services = services()});
    // Turns null when the viewer is deleted, so the end of the test can check that closing also
    // destroys it.
    QPointer<ImageViewerDialog> open(viewer);
    host(new QWidget);
    // The task is started and left running while the test goes on; waiting for it here would hold
    // up the checks on the open viewer.
    runDetached(showMediaViewer(viewer, &frame));
    test::processPendingEvents();
    EXPECT_FALSE(viewer->isReady());
    EXPECT_TRUE(viewer->spinner()->isVisible());
    // There is no large view before the cache is there, so callers have to expect null until
    // isReady().
    EXPECT_EQ(viewer->largeView(), nullptr);
    cacheGate.complete();
    ASSERT_TRUE(test::pumpUntil([&] { return viewer->isReady(); }));
    test::processPendingEvents();
    EXPECT_FALSE(viewer->spinner()->isVisible());

    // The window but for 10 on every side, on a black barrier.
    EXPECT_EQ(viewer->parentWidget()->size(), frame.size() - QSize(20, 20));
    EXPECT_EQ(viewer->heading()->titleLabel()->toolTip(), QStringLiteral("春天去哪儿踏青"));
    ASSERT_NE(viewer->sourceChip(), nullptr);
    // The chip shows the host of the selected item's source page; the viewer was opened with
    // initial 1, hence site1.
    EXPECT_EQ(viewer->sourceChip()->text(), "site1.example");
    EXPECT_EQ(viewer->selectedImage(), images(5).at(1));
    auto* large = qobject_cast<NetworkPicture*>(viewer->largeView());
    ASSERT_NE(large, nullptr);
    ASSERT_TRUE(test::pumpUntil([&] { return large->phase() == NetworkPicture::Phase::loaded; }));
    // Each test picture has a colour chosen by its index, so a single pixel tells which item was
    // loaded.
    EXPECT_TRUE(test::sameColor(large->image().pixelColor(5, 5), test::mediaPictureColor(1)));
    // Two thirds and one third of the row.
    EXPECT_NEAR(double(large->width()) / viewer->grid()->width(), 2.0, 0.1);
    // The image viewer has three buttons even here, where no quote operation was handed in.
    EXPECT_EQ(viewer->actionButtons().size(), 3);
    viewer->closeDialog();
    ASSERT_TRUE(test::pumpUntil([&] { return open.isNull(); }));
}

TEST_F(MediaViewersTest, AnotherTileChangesTheLargeViewTheChipAndTheButtonsTarget)
{
    ImagePickerCard* card = imageCard(images(5));
    ImageViewerDialog* viewer = openOn(card, 0);
    const QColor blue(0xFF2196F3);
    ASSERT_NE(viewer->tilePicture(3), nullptr);
    press(viewer->tilePicture(3));
    // The selection and the borders are read straight after the press, while the chip is read once
    // the pending events have run.
    EXPECT_EQ(viewer->selectedIndex(), 3);
    EXPECT_EQ(viewer->tilePicture(3)->borderColor(), blue);
    EXPECT_EQ(viewer->tilePicture(0)->borderColor().alpha(), 0);
    test::processPendingEvents();
    EXPECT_EQ(viewer->sourceChip()->text(), "site3.example");
    // Fetched after the change of tile, since a pointer taken earlier might belong to the view of
    // the item before.
    auto* large = qobject_cast<NetworkPicture*>(viewer->largeView());
    ASSERT_TRUE(test::pumpUntil([&] { return large->phase() == NetworkPicture::Phase::loaded; }));
    EXPECT_TRUE(test::sameColor(large->image().pixelColor(5, 5), test::mediaPictureColor(3)));

    // The download button takes the shown image.
    press(button(viewer, kDownloadImageTooltip));
    // The first toast marks the end of the download, so the request has reached the server by
    // then.
    ASSERT_TRUE(test::pumpUntil([&] { return !toasts().isEmpty(); }));
    EXPECT_EQ(server.requestsTo("/img/3.png").back().path, "/img/3.png");

    // Closed and opened again from the card: the clicked item, not the last shown.
    viewer->closeDialog();
    // The card must have let go of the old viewer first, or openOn could return that one with its
    // selection of 3.
    ASSERT_TRUE(test::pumpUntil([&] { return card->openDialog() == nullptr; }));
    ImageViewerDialog* again = openOn(card, 1);
    EXPECT_EQ(again->selectedIndex(), 1);
    EXPECT_EQ(again->tilePicture(1)->borderColor(), blue);
    EXPECT_EQ(again->tilePicture(3)->borderColor().alpha(), 0);
}

TEST_F(MediaViewersTest, TheGridBuildsOnlyTheTilesInView)
{
    ImagePickerCard* card = imageCard(images(500));
    ImageViewerDialog* viewer = openOn(card, 0);
    LazyTileGrid* grid = viewer->grid();
    EXPECT_EQ(grid->tileCount(), 500);
    // The height of one row with the gap of 8 below it.
    const int pitch = grid->tileSize().height() + 8;
    // Division rounded up, so a row that is only partly in view counts. With a pitch of 100 and a
    // viewport of 450 this is (450 + 99) / 100 = 5 rows.
    const int rows = (grid->viewport()->height() + pitch - 1) / pitch;
    // The grid has two columns, so 5 rows would mean 10 tiles built.
    EXPECT_EQ(grid->builtTileCount(), 2 * rows);
    // A fixed bound beside the computed one: a viewport that grew with its content would satisfy
    // the formula and still build far too many tiles.
    EXPECT_LT(grid->builtTileCount(), 40);
    EXPECT_NEAR(double(grid->tileSize().width()) / grid->tileSize().height(), 16.0 / 9.0, 0.05);
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum());
    test::processPendingEvents();
    // After the jump to the end the last tile exists and the first is gone. tilePicture() gives
    // null for a tile that is not built, so its result depends on the scroll position.
    ASSERT_NE(viewer->tilePicture(499), nullptr);
    EXPECT_EQ(viewer->tilePicture(0), nullptr);
    // The index is that of the item in the whole list, not the place among the tiles now built.
    press(viewer->tilePicture(498));
    EXPECT_EQ(viewer->selectedIndex(), 498);
}

TEST_F(MediaViewersTest, AClickOnTheLargeViewOrTheChipOpensTheSourcePage)
{
    // Has to exist before the clicks, since its constructor is what diverts the addresses from the
    // real browser.
    MediaViewerBrowser browser;
    ImagePickerCard* card = imageCard(images(3));
    ImageViewerDialog* viewer = openOn(card, 2);
    press(viewer->largeView());
    press(viewer->sourceChip());
    // One entry for each of the two clicks; both lead to the page of item 2.
    EXPECT_EQ(browser.opened, QStringList({"https://site2.example/page/2", "https://site2.example/page/2"}));
    EXPECT_TRUE(card->openDialog()) << "the viewer stays";
}

TEST_F(MediaViewersTest, SyncReportsTheRefusalThenTheFailureAndClosesTheProgressDialog)
{
    // The refusal comes from the check that runs before the upload, so the sync must stop there.
    server.replyJson("POST", "/api/v1/add-resource-check", {{"code", 1}, {"data", nullptr}, {"msg", "满了"}});
    ImagePickerCard* card = imageCard(images(2));
    ImageViewerDialog* viewer = openOn(card, 1);
    // Runs the task to its end without the button, so the checks below need no waiting.
    test::runTask(viewer->syncSelected());
    // Two messages on two ways: the refusal goes to the app's toasts, the failure of the sync to a
    // toast on the frame.
    EXPECT_EQ(storage.toasts->errors, QStringList({"云空间容量不足，无法上传文件"}));
    EXPECT_EQ(toasts(), QStringList({"图片同步失败"}));
    EXPECT_TRUE(openLoadingDialogs().isEmpty());
    // After a refused check no resource may be registered.
    EXPECT_TRUE(server.requestsTo("/api/v1/add-resource").empty());
    // The image was fetched as its address is, without signing.
    EXPECT_EQ(server.requestsTo("/img/1.png").back().target, "/img/1.png");
    EXPECT_TRUE(card->openDialog());
}

TEST_F(MediaViewersTest, SyncUploadsTheImageOnceAndReportsSuccess)
{
    storage.acceptUploads();
    ImagePickerCard* card = imageCard(images(2));
    ImageViewerDialog* viewer = openOn(card, 0);
    // Through the button, as the user does: the progress dialog is up while it runs.
    press(button(viewer, kSyncImageTooltip));
    // Read straight after the press with no events run between, so the dialog must be up before
    // the task first gives way to the event loop.
    EXPECT_EQ(openLoadingDialogs().size(), 1);
    ASSERT_TRUE(test::pumpUntil([&] { return toasts() == QStringList({"图片同步成功"}); }));
    EXPECT_TRUE(openLoadingDialogs().isEmpty());
    ASSERT_EQ(server.requestsTo("/api/v1/add-resource").size(), 1u);
    // The upload is found by its method and body instead of its path. The body must equal the
    // served PNG byte for byte, so the image may not be encoded again on the way.
    const std::vector<test::RecordedRequest> puts = server.requests();
    EXPECT_TRUE(std::any_of(puts.begin(), puts.end(), [&](const test::RecordedRequest& put) {
        return put.method == "PUT" && put.body == test::pngOf(test::mediaPictureColor(0), QSize(320, 180)).toStdString();
    }));
    EXPECT_TRUE(storage.toasts->errors.isEmpty());
}

TEST_F(MediaViewersTest, AnImageThatCouldNotBeFetchedIsNotSynced)
{
    // Uploads would be accepted here, so the sync can fail only through the missing image.
    storage.acceptUploads();
    QList<ImageReference> items = images(1);
    items[0].url = server.baseUrl() + "/img/gone.png";
    ImagePickerCard* card = imageCard(items);
    ImageViewerDialog* viewer = openOn(card, 0);
    test::runTask(viewer->syncSelected());
    EXPECT_EQ(toasts(), QStringList({"图片同步失败"}));
    EXPECT_TRUE(openLoadingDialogs().isEmpty());
    EXPECT_TRUE(server.requestsTo("/api/v1/add-resource-check").empty()) << "no placeholder goes to the cloud space";
}

TEST_F(MediaViewersTest, QuoteWaitsForThePagesOperationAndKeepsTheViewer)
{
    ImagePickerCard* card = imageCard(images(3));
    ImageViewerDialog* viewer = openOn(card, 2);
    press(button(viewer, kQuoteImageTooltip));
    // The list gets its entry when the operation starts, before the gate, so at this point the
    // operation is known to be running.
    ASSERT_TRUE(test::pumpUntil([&] { return quoted->size() == 1; }));
    EXPECT_EQ(quoted->at(0), images(3).at(2));
    EXPECT_EQ(openLoadingDialogs().size(), 1) << "open while the page's operation runs";
    // Lets the operation finish; only then may the progress dialog go away, while the viewer stays
    // open.
    quoteGate.complete();
    ASSERT_TRUE(test::pumpUntil([&] { return openLoadingDialogs().isEmpty(); }));
    EXPECT_TRUE(card->openDialog());
    EXPECT_TRUE(card->openDialog()->isVisible());
    EXPECT_TRUE(toasts().isEmpty()) << "the page's operation reports for itself";
}

TEST_F(MediaViewersTest, DownloadsGoToTheChosenFolderOrNowhereWhenCancelled)
{
    ImagePickerCard* card = imageCard(images(2));
    ImageViewerDialog* viewer = openOn(card, 1);
    // An empty folder stands for a choice the user cancelled.
    folders->folder.clear();
    test::runTask(viewer->downloadSelected());
    EXPECT_EQ(folders->asked, 1);
    // Cancelling is no failure, so neither a success nor an error toast may appear.
    EXPECT_TRUE(toasts().isEmpty());
    EXPECT_TRUE(openLoadingDialogs().isEmpty());
    EXPECT_TRUE(server.requestsTo("/img/1.png").size() <= 1u) << "only the picture's own load";

    folders->folder = dir.filePath("downloads");
    test::runTask(viewer->downloadSelected());
    // The file is named after the app clock's milliseconds. The test's clock does not run by
    // itself, so the time read after the download is the one the download used.
    const QString target = folders->folder + "/" + QString::number(storage.clock->nowMs()) + ".png";
    EXPECT_EQ(toasts(), QStringList({"图片成功下载到: " + target}));
    // The saved file holds the served bytes unchanged.
    EXPECT_EQ(test::readFile(target), test::pngOf(test::mediaPictureColor(1), QSize(320, 180)));
    EXPECT_TRUE(openLoadingDialogs().isEmpty());
}

TEST_F(MediaViewersTest, TheVideoViewerPlaysTheMediumRenditionAndSavesTheLargeOne)
{
    auto* card = new VideoPickerCard({.items = videos(3),
                                      .isFinished = [] { return true; },
                                      .topic = QStringLiteral("春天去哪儿踏青"),
                                      .services = services()});
    host(card);
    cacheGate.complete();
    ASSERT_TRUE(test::pumpUntil([&] { return card->isReady(); }));
    VideoViewerDialog* viewer = openOn(card, 1);
    ASSERT_NE(viewer->player(), nullptr);
    // The player gets the medium rendition, while the save at the end of the test asks for the
    // large one.
    EXPECT_EQ(viewer->player()->url(), videos(3).at(1).mediumUrl);
    EXPECT_EQ(viewer->sourceChip()->text(), "pixabay.example");
    // The image viewer has three actions; a video offers only the download.
    EXPECT_EQ(viewer->actionButtons().size(), 1);
    // The player sits 16:9 in the middle of the large view.
    const QRect player = viewer->player()->geometry();
    // Width and height are whole pixels, so the ratio is met only within a tolerance.
    EXPECT_NEAR(double(player.width()) / player.height(), 16.0 / 9.0, 0.02);
    EXPECT_NEAR(player.center().x(), viewer->largeView()->width() / 2, 2);
    // The grid's thumbnails carry the Referer and a 48 play mark.
    ASSERT_NE(viewer->tilePicture(2), nullptr);
    EXPECT_EQ(viewer->tilePicture(2)->mark()->size(), QSize(48, 48));

    // Kept to compare identity: a press on the tile already shown must not build a second player
    // in place of this one.
    VideoPreviewBox* first = viewer->player();
    press(viewer->tilePicture(1));
    EXPECT_EQ(viewer->player(), first) << "the same video keeps its player";
    press(viewer->tilePicture(2));
    test::processPendingEvents();
    // Another tile does change the address, here to item 2, which also becomes the target of the
    // download.
    EXPECT_EQ(viewer->player()->url(), videos(3).at(2).mediumUrl);

    // The body need not be a playable video, as the test compares only the bytes saved.
    const std::string clip(64 * 1024, 'm');
    // Registered under item 2's large address, so a download of another item or rendition would
    // not bring these bytes.
    server.reply("GET", "/video/large-2.mp4", test::Reply::text(clip, 200, "video/mp4"));
    test::runTask(viewer->downloadSelected());
    const QString target = folders->folder + "/" + QString::number(storage.clock->nowMs()) + ".mp4";
    EXPECT_EQ(toasts(), QStringList({"视频成功下载到: " + target}));
    EXPECT_EQ(test::readFile(target).toStdString(), clip);
    // One request in all: the save makes it, and playing has not fetched the large file besides.
    EXPECT_EQ(server.requestsTo("/video/large-2.mp4").size(), 1u);
    EXPECT_TRUE(openLoadingDialogs().isEmpty());
}

} // namespace
} // namespace mofan

#include "media_viewers_test.moc"
