// Renders the media cards and viewers beside a created article, light and
// dark, to PNG files for a person to look at (MOFAN_SCREENSHOT_DIR, default
// "screenshots"): the three cards while the creation runs, filled and ended
// empty, and each viewer.
#include "instant_creation/media/views/image_picker_card.h"
#include "instant_creation/media/views/image_viewer_dialog.h"
#include "instant_creation/media/views/video_picker_card.h"
#include "instant_creation/media/views/video_viewer_dialog.h"

#include "media_creation_env.h"

#include "media/media_test_env.h"
#include "platform/video/mpv_player.h"
#include "platform/video/video_preview_box.h"

#include "kit/images/network_picture.h"
#include "support/screenshots.h"

#include <QDir>
#include <QHBoxLayout>
#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

namespace mofan {
namespace {

// A landscape for the loopback server: sky, hills and a sun, in a hue.
QByteArray mediaShotPicture(int hue, QSize size = {640, 360})
{
    // Every position is a fraction of the size, so the scene fits other sizes too. The other hues
    // are turned from the given one and wrapped at 360: for 319 the lower sky gets 349, the sun
    // 139 and the hills 49. The given hue is used unwrapped, so it must stay below 360.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor::fromHsv(hue, 90, 250));
    sky.setColorAt(1, QColor::fromHsv((hue + 30) % 360, 60, 255));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv((hue + 180) % 360, 80, 255));
    p.drawEllipse(QPointF(size.width() * 0.75, size.height() * 0.3), size.height() * 0.12, size.height() * 0.12);
    QPainterPath hills;
    // Starts at the bottom left and ends at the bottom right; filling closes the outline along the
    // lower edge.
    hills.moveTo(0, size.height());
    hills.cubicTo(size.width() * 0.2, size.height() * 0.45, size.width() * 0.45, size.height() * 0.9, size.width() * 0.7,
                  size.height() * 0.55);
    hills.cubicTo(size.width() * 0.85, size.height() * 0.4, size.width(), size.height() * 0.7, size.width(), size.height());
    p.setBrush(QColor::fromHsv((hue + 90) % 360, 140, 150));
    p.drawPath(hills);
    // Drawing ends before the image is read for encoding.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Adds the theme under test and the landscapes to the shared environment. Its constructor runs
// after the base class's, so it can change what that has set up.
class MediaCardsScreenshots : public test::MediaCreationEnv, public testing::WithParamInterface<Brightness> {
protected:
    MediaCardsScreenshots()
    {
        // The base constructor has already filled these same 24 paths with plain colours; here
        // each gets a landscape instead. The largest hue is 11 * 29 = 319, within the range that
        // mediaShotPicture needs.
        for (int i = 0; i < 12; ++i) {
            const std::string picture = mediaShotPicture(i * 29).toStdString();
            server.reply("GET", "/img/" + std::to_string(i) + ".png", test::Reply::text(picture, 200, "image/png"));
            // The path ends in .jpg but the bytes are PNG, so the content type names what is
            // really sent.
            server.reply("GET", "/thumb/" + std::to_string(i) + ".jpg", test::Reply::text(picture, 200, "image/png"));
        }
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        // The environment leaves this gate closed. No test here looks at the waiting state, so it
        // is opened before any card is built.
        cacheGate.complete();
    }
    QString mode() const { return GetParam() == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"); }
    void settle()
    {
        // The condition is never true, so each round waits out its limit of 20 and lets queued
        // work run.
        for (int i = 0; i < 4; ++i) {
            test::processPendingEvents();
            test::pumpUntil([] { return false; }, 20);
        }
    }
    void save(QWidget* widget, const QString& name)
    {
        storage.clock->advance(400); // the modal barrier's fade
        settle();
        EXPECT_TRUE(widget->grab().save(QDir(test::screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
    // Waits until every picture under `root` has loaded or failed.
    void picturesLoaded(QWidget* root)
    {
        // The pictures are looked up again on every check, so those created during the wait count
        // too. A failed picture ends the wait as well, and a root without pictures passes at once.
        EXPECT_TRUE(test::pumpUntil([&] {
            for (NetworkPicture* picture : root->findChildren<NetworkPicture*>())
                if (picture->phase() == NetworkPicture::Phase::loading)
                    return false;
            return true;
        }));
    }

    // What the cards of the first test read through isFinished; false means the creation still
    // runs.
    bool finished = false;
};

TEST_P(MediaCardsScreenshots, TheThreeCardsRunningFilledAndEmpty)
{
    auto* row = new QWidget;
    auto* columns = new QHBoxLayout(row);
    columns->setContentsMargins(24, 24, 24, 24);
    columns->setSpacing(24);
    // Reads the member on each call instead of copying its value, so one assignment later switches
    // all three cards.
    const auto isFinished = [this] { return finished; };
    auto* web = new ImagePickerCard({.items = {}, .title = kWebImagesTitle, .noticeText = kWebImagesNotice,
                                     .isFinished = isFinished, .topic = "春天去哪儿踏青", .services = services()});
    auto* pixabay = new ImagePickerCard({.items = {}, .title = kPixabayImagesTitle, .noticeText = kPixabayImagesNotice,
                                         .isFinished = isFinished, .topic = "春天去哪儿踏青", .services = services()});
    auto* video = new VideoPickerCard({.items = {}, .isFinished = isFinished, .topic = "春天去哪儿踏青", .services = services()});
    // The casts give the braced list a single element type; the two kinds of card would not deduce
    // to one.
    for (QWidget* card : {static_cast<QWidget*>(web), static_cast<QWidget*>(pixabay), static_cast<QWidget*>(video)})
        columns->addWidget(card, 0, Qt::AlignTop);
    columns->addStretch(1);
    host(row);
    save(&frame, "media-cards-running");

    web->setItems(images(3));
    // Twelve is the number of distinct pictures the server holds, so no picture repeats in this
    // card.
    pixabay->setItems(images(12));
    video->setItems(videos(5));
    picturesLoaded(row);
    save(&frame, "media-cards-filled");

    // Must come before the setItems calls, so that the empty lists are drawn as the end of the
    // creation and not as still waiting, which the first picture shows.
    finished = true;
    web->setItems({});
    pixabay->setItems({});
    video->setItems({});
    save(&frame, "media-cards-empty");
}

TEST_P(MediaCardsScreenshots, TheImageAndVideoViewers)
{
    // The local variable hides the member function images(), hence the this-> in its own
    // initialiser.
    auto* images = new ImagePickerCard({.items = this->images(9), .title = kPixabayImagesTitle,
                                        .noticeText = kPixabayImagesNotice, .isFinished = [] { return true; },
                                        .topic = "春天去哪儿踏青：十个适合周末的好去处", .services = services()});
    host(images);
    ASSERT_TRUE(test::pumpUntil([&] { return images->isReady(); }));
    images->openItem(2);
    ASSERT_TRUE(test::pumpUntil([&] { return images->openDialog() && images->openDialog()->isReady(); }));
    picturesLoaded(images->openDialog());
    save(&frame, "image-viewer");
    images->openDialog()->closeDialog();
    // Waits for the viewer to be gone, so it cannot lie over the window in the next picture.
    ASSERT_TRUE(test::pumpUntil([&] { return images->openDialog() == nullptr; }));

    // A real clip for the player to show, when the system has FFmpeg.
    const QString clip = test::makeMediaClip(dir.filePath("clip.mp4"), 2, QStringLiteral("640x360"));
    // Without a clip the address simply stays unserved. medium-1.mp4 is the medium address of the
    // entry at index 1, the one opened below.
    if (!clip.isEmpty())
        server.reply("GET", "/video/medium-1.mp4", test::Reply::text(test::readFile(clip).toStdString(), 200, "video/mp4"));
    auto* videos = new VideoPickerCard({.items = this->videos(7), .isFinished = [] { return true; },
                                        .topic = "春天去哪儿踏青", .services = services()});
    // The image card stays in the window's layout, so this card is placed below it.
    host(videos);
    ASSERT_TRUE(test::pumpUntil([&] { return videos->isReady(); }));
    videos->openItem(1);
    ASSERT_TRUE(test::pumpUntil([&] { return videos->openDialog() && videos->openDialog()->isReady(); }));
    picturesLoaded(videos->openDialog());
    VideoPreviewBox* player = videos->openDialog()->player();
    // The result is ignored on purpose: without a clip no frame comes, and the viewer is still
    // saved once the limit of 3000 has passed.
    test::pumpUntil([&] { return player->player()->hasFrame(); }, 3000);
    save(&frame, "video-viewer");
}

INSTANTIATE_TEST_SUITE_P(Modes, MediaCardsScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
