// The first frame of a video becomes a form's cover: captured, uploaded to
// the cloud space through the loopback server, handed to the form.
#include "media/services/cover_upload.h"

#include "core/cloud/image_cache_service.h"
#include "media/media_test_env.h"
#include "support/async.h"
#include "support/signed_in_storage.h"
#include "support/strip_ansi.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"

#include <QFile>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Runs uploadFirstFrameCover from a video path to the form's callbacks, against a loopback server
// and a recording FFmpeg script. A frame is captured at offset 0 and uploaded with a space check
// and a registration; addCover then receives the uploaded media, and setCover is called only when
// addCover gave back an id. The fixture's run() wires both callbacks to a shared record, which the
// tests compare with the server's requests, the script's runs and the log.
const char* kCoverCheckPath = "/api/v1/add-resource-check";
const char* kCoverRegisterPath = "/api/v1/add-resource";

class FirstFrameCover : public ::testing::Test {
protected:
    FirstFrameCover()
    {
        storage.acceptUploads();
        // The script never decodes the clip, but capture refuses a path with no file behind it, so
        // some file has to exist.
        QFile file(clip);
        file.open(QIODevice::WriteOnly);
        file.write("clip");
    }

    struct Seen {
        QList<std::pair<int, UploadedMedia>> added;
        QList<ViewMediaItem> covers;
    };

    // `id` is what the form answers from addCover; nullopt stands for a form that gave none.
    void run(const QString& path, std::optional<QString> id)
    {
        FirstFrameCoverField field;
        field.videoPath = path;
        auto seen = seen_;
        // A coroutine lambda's captures live in the closure, not in the coroutine's frame. `field`
        // holds the closure and stays in scope until runTask returns.
        field.addCover = [seen, id](int index, UploadedMedia media) -> QCoro::Task<std::optional<QString>> {
            seen->added.append({index, media});
            co_return id;
        };
        field.setCover = [seen](const ViewMediaItem& cover) { seen->covers.append(cover); };
        test::runTask(uploadFirstFrameCover(std::make_shared<ImageCacheService>(), field));
    }

    // Members are built in this order: storage needs server, and clip needs ffmpeg's folder.
    test::UdpLogListener logs;
    test::TestServer server;
    test::SignedInStorage storage{server};
    // Built after storage and told to keep the support folder, so the script goes where the
    // signed-in user already lives instead of replacing that folder.
    test::RecordingFfmpeg ffmpeg{true};
    QString clip = ffmpeg.folder() + "/视频 1.mp4";
    std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
};

TEST_F(FirstFrameCover, CapturesUploadsAndSetsTheCoverTheFormGaveAnIdFor)
{
    // The cover's file name carries the clock's milliseconds, so the time is fixed to make the
    // name predictable.
    storage.clock->setNow(QDateTime::fromMSecsSinceEpoch(1717171717171));
    run(clip, QStringLiteral("m-9"));

    ASSERT_EQ(ffmpeg.runs().size(), 1);
    EXPECT_EQ(ffmpeg.runs().at(0).mid(0, 4), QStringList({"-ss", "0", "-i", clip}));
    ASSERT_EQ(server.requestsTo(kCoverCheckPath).size(), 1u);
    const auto registered = server.requestsTo(kCoverRegisterPath);
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered.at(0).json()["filename"], "cover_1717171717171.jpg");
    // The script's default answer is 12 bytes: four of JPEG header and the eight letters of
    // "recorded".
    EXPECT_EQ(registered.at(0).json()["size"], 12) << "the whole frame as FFmpeg wrote it";

    ASSERT_EQ(seen_->added.size(), 1);
    EXPECT_EQ(seen_->added.at(0).first, 0);
    const UploadedMedia media = seen_->added.at(0).second;
    EXPECT_FALSE(media.objectKey.isEmpty());
    EXPECT_EQ(media.url, server.baseUrl() + "/" + media.objectKey);
    EXPECT_EQ(server.requestsTo("/" + media.objectKey.toStdString()).size(), 1u) << "the upload itself";
    // The cover pairs the form's id with the address of the uploaded object.
    EXPECT_EQ(seen_->covers, QList<ViewMediaItem>({ViewMediaItem{"m-9", media.url}}));
    const QStringList lines = test::stripAnsi(logs.lines());
    EXPECT_TRUE(lines.contains("视频第一帧封面上传完成，id: m-9, url: " + media.url)) << lines.join('\n').toStdString();
}

TEST_F(FirstFrameCover, StopsWithoutACoverWhereSomethingIsMissing)
{
    struct Case {
        const char* name;
        QString path;
        std::optional<QString> id;
        std::function<void()> script;
        int captures;
        std::size_t uploads;
        int added;
    };
    // Without an id the upload has already happened, so it still counts 1; a refused space stops
    // after the capture. The refusing reply is set by the last case and so cannot affect the
    // others.
    const QList<Case> cases = {
        {"empty path", "", QStringLiteral("m-1"), [] {}, 0, 0, 0},
        {"no id back", clip, std::nullopt, [] {}, 1, 1, 1},
        {"space refused", clip, QStringLiteral("m-1"),
         [&] { server.replyJson("POST", kCoverCheckPath, {{"code", 1}, {"data", nullptr}, {"msg", "满了"}}); }, 1, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script's log and the server's requests add up over the cases, so each case is
        // measured as a difference. covers is not cleared: it has to stay empty throughout.
        const int runsBefore = ffmpeg.runs().size();
        const std::size_t uploadsBefore = server.requestsTo(kCoverRegisterPath).size();
        seen_->added.clear();
        c.script();
        run(c.path, c.id);
        EXPECT_EQ(ffmpeg.runs().size() - runsBefore, c.captures);
        EXPECT_EQ(server.requestsTo(kCoverRegisterPath).size() - uploadsBefore, c.uploads);
        EXPECT_EQ(seen_->added.size(), c.added);
        EXPECT_TRUE(seen_->covers.isEmpty());
    }
    // From the case without an id: the finished upload is still logged, with null in the id's
    // place.
    EXPECT_TRUE(test::stripAnsi(logs.lines()).contains(
        QRegularExpression("视频第一帧封面上传完成，id: null, url: http.*")));
}

} // namespace
} // namespace mofan
