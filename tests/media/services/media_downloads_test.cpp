// Saving a viewer's image or video into a chosen folder: the image's format
// told by its first bytes, the video's by its address; every outcome reported
// through the host with the progress dialog closed at every end after the
// folder was chosen; a video taken only from a 2xx answer and never left cut
// off. Also the addresses a media card shows and sends.
#include "media/services/media_downloads.h"
#include "media/services/media_links.h"

#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "support/async.h"
#include "support/files.h"
#include "support/images.h"
#include "support/test_server.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mofan {
namespace {

using test::runTask;

// Checks the image and video downloads together with the format and address functions around them.
// The functions are compared with tables; the downloads run against a loopback server and a
// RecordedDownloadHost, which stands in for the user's side and writes every callback into one
// list. A download asks for the folder, shows the progress dialog, fetches, settles the extension,
// writes the file, reports and hides the dialog. The list shows that order, and the folder's
// contents show what was kept.
TEST(MediaDownloadFormats, ImageExtensionFromTheFirstBytes)
{
    // A signature counts only with something after it: PNG's four bytes need a fifth, JPEG's three
    // a fourth, GIF's six a seventh, and the twelve up to "WEBP" are not enough. "RIFF" alone
    // proves nothing, since WAVE sound starts the same way. Lengths are given where the bytes
    // include zeros, as the literal would otherwise end at the first one.
    const struct {
        QByteArray bytes;
        QString extension;
    } cases[] = {
        {QByteArray("\x89PNG", 4), ""}, // the signature alone is too short
        {QByteArray("\x89PNG\r", 5), "png"},
        {QByteArray("\xFF\xD8\xFF", 3), ""},
        {QByteArray("\xFF\xD8\xFF\xE0", 4), "jpg"},
        {QByteArray("GIF87a!"), "gif"},
        {QByteArray("GIF89a!"), "gif"},
        {QByteArray("GIF89a"), ""},
        {QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16), "webp"},
        {QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16), ""},
        {QByteArray("RIFF\x10\0\0\0WEBP", 12), ""},
        {QByteArray("<!DOCTYPE html><html>"), ""},
        {QByteArray(), ""},
    };
    for (const auto& [bytes, extension] : cases)
        EXPECT_EQ(detectImageExtension(bytes), extension) << bytes.toHex().toStdString();
}

TEST(MediaDownloadFormats, VideoExtensionFromTheLastSegmentOfTheAddress)
{
    // The extension is what follows the last dot in the last path segment, without query or
    // fragment and with its case kept, so "v.MOV#t=3" gives "MOV". Only one to eight ASCII letters
    // or digits pass. It becomes part of a file name, so a slash, even an encoded one, must not
    // get through.
    const struct {
        QString address;
        QString extension;
    } cases[] = {
        {"https://cdn.example/videos/v.mp4?x=1", "mp4"},
        {"https://cdn.example/videos/v.MOV#t=3", "MOV"},
        {"https://cdn.example/v1.2/clip", ""}, // the dot is in a folder's name
        {"https://cdn.example/v/clip.", ""},
        {"https://cdn.example/v/", ""},
        {"https://cdn.example/a.tar.webm", "webm"},
        {"https://cdn.example/v/clip.mp4%2F..%2F..%2Fx", ""}, // an encoded slash hides no folder
        {"https://cdn.example/v/clip.m p4", ""},
        {"https://cdn.example/v/clip.abcdefghi", ""}, // more than 8
        {"https://cdn.example/v/clip.abcdefgh", "abcdefgh"},
        {"https://cdn.example/v/clip.视频", ""},
        {"", ""},
    };
    for (const auto& [address, extension] : cases)
        EXPECT_EQ(videoExtensionFromUrl(address), extension) << address.toStdString();
}

TEST(MediaLinks, HostAndRefererOfAnAddress)
{
    // The host comes back in lower case without its port. The referer is scheme and host, with the
    // port only where it is not the scheme's default: 8443 stays, 443 for https and 80 for http
    // go. What is not a web address is its own referer. "not a url" is also its own host, while a
    // bare path has none.
    const struct {
        QString address;
        QString host;
        QString referer;
    } cases[] = {
        {"https://h:8443/t.jpg", "h", "https://h:8443"},
        {"https://h:443/t.jpg", "h", "https://h"},
        {"https://cdn.pixabay.com/video/2023/t.jpg?x=1", "cdn.pixabay.com", "https://cdn.pixabay.com"},
        {"http://h:80/t.jpg", "h", "http://h"},
        {"http://H.Example:8080/t.jpg", "h.example", "http://h.example:8080"},
        {"ftp://h/x", "h", "ftp://h/x"},
        {"not a url", "not a url", "not a url"},
        {"/only/a/path.jpg", "", "/only/a/path.jpg"},
    };
    for (const auto& [address, host, referer] : cases) {
        EXPECT_EQ(urlHost(address), host) << address.toStdString();
        EXPECT_EQ(refererFor(address), referer) << address.toStdString();
    }
}

// A host that records what the user would see, in order, and answers the
// folder chooser as told.
struct RecordedDownloadHost {
    // One list for all callbacks, so a test sees their order relative to each other and not just
    // their number.
    QStringList seen;
    QString folder;
    bool chooserFails = false;

    // The callbacks hold `this`, so the recorder has to outlive the download; the tests wait for
    // the end with runTask.
    MediaDownloadHost host()
    {
        MediaDownloadHost h;
        h.chooseFolder = [this]() -> QCoro::Task<QString> {
            // Noted before the throw, so a chooser that fails still appears in the list.
            seen << "chooser";
            if (chooserFails)
                throw std::runtime_error("the dialog could not open");
            // Returns a copy, leaving `folder` in place for the next download of the same test.
            co_return QString(folder);
        };
        h.showProgress = [this] { seen << "progress"; };
        h.hideProgress = [this] { seen << "hidden"; };
        h.showSuccess = [this](const QString& message) { seen << "success " + message; };
        h.showError = [this](const QString& message) { seen << "error " + message; };
        return h;
    }
};

class MediaDownloadTest : public ::testing::Test {
protected:
    MediaDownloadTest() : clock(std::make_shared<FakeClock>()) { Clock::setInstance(clock); }
    // The clock is global, so it is reset for the tests that follow.
    ~MediaDownloadTest() override { Clock::setInstance(nullptr); }

    // Hidden files are listed too, so a leftover partial file under a dotted name would be
    // noticed.
    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
    // The path a download should have written, worked out from the clock's present time: call it
    // after any advance() and before the next.
    QString named(const QString& extension) const
    {
        return dir.path() + "/" + QString::number(clock->nowMs()) + "." + extension;
    }

    std::shared_ptr<FakeClock> clock;
    test::TestServer server;
    QTemporaryDir dir;
    // Takes its folder from dir and therefore has to be declared after it.
    RecordedDownloadHost recorded {{}, dir.path()};
};

TEST_F(MediaDownloadTest, CancellingTheChooserShowsNothingAndAsksNothing)
{
    // An empty folder is how the chooser says that the user cancelled.
    recorded.folder.clear();
    runTask(downloadImageToFolder(recorded.host(), server.baseUrl() + "/a.png"));
    runTask(downloadVideoToFolder(recorded.host(), server.baseUrl() + "/v.mp4"));
    EXPECT_EQ(recorded.seen, QStringList({"chooser", "chooser"}));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(MediaDownloadTest, AChooserThatFailsIsReportedWithoutTheProgressDialog)
{
    recorded.chooserFails = true;
    runTask(downloadImageToFolder(recorded.host(), server.baseUrl() + "/a.png"));
    runTask(downloadVideoToFolder(recorded.host(), server.baseUrl() + "/v.mp4"));
    // There is no "progress" and no "hidden": the dialog opens only after a folder was chosen, so
    // a failing chooser has nothing to close. The text is a prefix for the kind of download and
    // then the exception's own message.
    EXPECT_EQ(recorded.seen, QStringList({"chooser", "error 下载图片时出错：the dialog could not open", "chooser",
                                          "error 下载视频时出错：the dialog could not open"}));
}

TEST_F(MediaDownloadTest, AnImageIsNamedByTheTimeAndTheFormatOfItsBytes)
{
    // Neither the address nor the content type set below mentions PNG, so the extension can only
    // come from the bytes.
    const QByteArray png = test::pngOf(Qt::red);
    // The status is not looked at: the bytes are.
    server.reply("GET", "/img/photo", test::Reply::text(png.toStdString(), 203, "application/octet-stream"));
    clock->advance(1234);
    runTask(downloadImageToFolder(recorded.host(), server.baseUrl() + "/img/photo"));
    const QString target = named("png");
    // Success is reported before the progress dialog is hidden.
    EXPECT_EQ(recorded.seen, QStringList({"chooser", "progress", "success 图片成功下载到: " + target, "hidden"}));
    EXPECT_EQ(test::readFile(target), png);
    EXPECT_EQ(filesInFolder(), QStringList{QFileInfo(target).fileName()});
    const test::RecordedRequest request = server.lastRequest();
    // The address may belong to any host, so the request carries no referer, cookies or
    // authorization.
    EXPECT_FALSE(request.hasHeader("Referer"));
    EXPECT_FALSE(request.hasHeader("Cookie"));
    EXPECT_FALSE(request.hasHeader("Authorization"));
}

TEST_F(MediaDownloadTest, AnImageOfNoKnownFormatWritesNothing)
{
    // The 404 plays no part in the refusal: an image's status is ignored, and the HTML is turned
    // down because its bytes match no format.
    server.reply("GET", "/img/page", test::Reply::text("<!DOCTYPE html><html>不在了</html>", 404, "text/html"));
    runTask(downloadImageToFolder(recorded.host(), server.baseUrl() + "/img/page"));
    EXPECT_EQ(recorded.seen, QStringList({"chooser", "progress", "error 无法识别图片格式", "hidden"}));
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(MediaDownloadTest, TransportErrorsAndCutBodiesEndInTheErrorToast)
{
    // Nothing accepts the connection at this address, so the request fails before there is any
    // answer.
    runTask(downloadImageToFolder(recorded.host(), test::refusedBaseUrl() + "/a.png"));
    ASSERT_EQ(recorded.seen.size(), 4);
    EXPECT_EQ(recorded.seen.mid(0, 2), QStringList({"chooser", "progress"}));
    EXPECT_TRUE(recorded.seen.at(2).startsWith("error 下载图片时出错：")) << recorded.seen.at(2).toStdString();
    // The rest of the message depends on the network layer's wording, so the test only asks that
    // something follows the prefix.
    EXPECT_GT(recorded.seen.at(2).size(), QString("error 下载图片时出错：").size());
    EXPECT_EQ(recorded.seen.at(3), "hidden");

    // A picture cut off midway is not saved as if it were whole.
    recorded.seen.clear();
    // Sends 20 bytes where 4000 were announced. The PNG signature is among them, so the format
    // check alone would let the picture through; the missing length has to be what fails it.
    server.replyCutOff("GET", "/img/cut.png", test::pngOf(Qt::blue).left(20).toStdString(), 4000, "image/png");
    runTask(downloadImageToFolder(recorded.host(), server.baseUrl() + "/img/cut.png"));
    ASSERT_EQ(recorded.seen.size(), 4);
    EXPECT_TRUE(recorded.seen.at(2).startsWith("error 下载图片时出错：")) << recorded.seen.at(2).toStdString();
    EXPECT_TRUE(filesInFolder().isEmpty());

    // A folder that cannot be written.
    recorded.seen.clear();
    // The folder does not exist and is not created for the user, so the write is what fails.
    recorded.folder = dir.filePath("missing/folder");
    server.reply("GET", "/img/a.png", test::Reply::text(test::pngOf(Qt::red).toStdString(), 200, "image/png"));
    runTask(downloadImageToFolder(recorded.host(), server.baseUrl() + "/img/a.png"));
    ASSERT_EQ(recorded.seen.size(), 4);
    EXPECT_TRUE(recorded.seen.at(2).startsWith("error 下载图片时出错：Cannot write")) << recorded.seen.at(2).toStdString();
}

TEST_F(MediaDownloadTest, AVideoIsNamedByItsAddressAndMovedIntoPlaceWhole)
{
    // 262147 bytes: the odd 3 leave a short last piece for any usual buffer size, which a faulty
    // copy loop would lose.
    const std::string clip(256 * 1024 + 3, 'v');
    server.reply("GET", "/videos/v.mp4", test::Reply::text(clip, 200, "video/mp4"));
    clock->advance(77);
    runTask(downloadVideoToFolder(recorded.host(), server.baseUrl() + "/videos/v.mp4?x=1"));
    const QString target = named("mp4");
    EXPECT_EQ(recorded.seen, QStringList({"chooser", "progress", "success 视频成功下载到: " + target, "hidden"}));
    EXPECT_EQ(test::readFile(target).toStdString(), clip);
    EXPECT_EQ(filesInFolder(), QStringList{QFileInfo(target).fileName()});
    // The query plays no part in the extension but is still sent to the server.
    EXPECT_EQ(server.lastRequest().target, "/videos/v.mp4?x=1");
    EXPECT_FALSE(server.lastRequest().hasHeader("Referer"));
}

TEST_F(MediaDownloadTest, AVideoOfNoKnownFormatOrAnErrorAnswerLeavesNothing)
{
    // The dot belongs to the folder "v1.2", so the address gives no extension, and the video/mp4
    // content type is not used in its place.
    server.reply("GET", "/v1.2/clip", test::Reply::text("clip bytes", 200, "video/mp4"));
    runTask(downloadVideoToFolder(recorded.host(), server.baseUrl() + "/v1.2/clip"));
    EXPECT_EQ(recorded.seen, QStringList({"chooser", "progress", "error 无法识别视频格式", "hidden"}));
    EXPECT_EQ(server.requestCount("/v1.2/clip"), 1u) << "downloaded before it is turned down";
    EXPECT_TRUE(filesInFolder().isEmpty());

    // An error page is not saved as the video.
    recorded.seen.clear();
    server.reply("GET", "/videos/gone.mp4", test::Reply::text("<html>Forbidden</html>", 403, "text/html"));
    runTask(downloadVideoToFolder(recorded.host(), server.baseUrl() + "/videos/gone.mp4"));
    // Unlike for an image, the status decides here: a video's format is taken from its address, so
    // the bytes would not give an error page away.
    EXPECT_EQ(recorded.seen, QStringList({"chooser", "progress", "error 下载视频时出错：HTTP 403", "hidden"}));
    EXPECT_TRUE(filesInFolder().isEmpty());

    // Nor is a video cut off midway.
    recorded.seen.clear();
    // 5000 of 90000 announced bytes arrive; the empty folder afterwards shows that the partial
    // file is removed as well.
    server.replyCutOff("GET", "/videos/cut.mp4", std::string(5000, 'c'), 90000, "video/mp4");
    runTask(downloadVideoToFolder(recorded.host(), server.baseUrl() + "/videos/cut.mp4"));
    ASSERT_EQ(recorded.seen.size(), 4);
    EXPECT_TRUE(recorded.seen.at(2).startsWith("error 下载视频时出错：")) << recorded.seen.at(2).toStdString();
    EXPECT_EQ(recorded.seen.at(3), "hidden");
    EXPECT_TRUE(filesInFolder().isEmpty());

    recorded.seen.clear();
    // The address is not checked up front: the chooser and the progress dialog still appear, and
    // the failure takes the same way out as a network error.
    runTask(downloadVideoToFolder(recorded.host(), "not a url"));
    ASSERT_EQ(recorded.seen.size(), 4);
    EXPECT_TRUE(recorded.seen.at(2).startsWith("error 下载视频时出错：")) << recorded.seen.at(2).toStdString();
}

} // namespace
} // namespace mofan
