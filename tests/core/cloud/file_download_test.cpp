// A body streamed into a temporary file of a folder: only a 2xx answer is
// taken, nothing is left behind when the download fails or is turned down,
// and the file reaches its place only when moved there.
#include "core/api/http_status_error.h"
#include "core/api/transport_error.h"
#include "core/cloud/file_download.h"
#include "support/async.h"
#include "support/files.h"
#include "support/test_server.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::runTask;
using mofan::test::TestServer;

namespace {

class TemporaryDownloadTest : public ::testing::Test {
protected:
    // Hidden files count too, so a leftover temporary file shows whatever its name.
    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    TestServer server;
    QTemporaryDir dir;
};

TEST_F(TemporaryDownloadTest, ABodyArrivesWholeAndMovesIntoPlace)
{
    // The odd size avoids ending on a round buffer boundary. The byte pattern repeats after 251, a
    // prime, so a lost or doubled block of, say, 4096 bytes shifts the rest and shows.
    std::string body(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[i] = char(i * 31 % 251);
    server.reply("GET", "/v.mp4", test::Reply::text(body, 200, "video/mp4"));
    auto file = runTask(downloadToTemporaryFile(server.url("/v.mp4"), dir.path()));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->size(), qint64(body.size()));
    EXPECT_TRUE(file->temporaryPath().startsWith(dir.path() + "/download-"));
    EXPECT_TRUE(file->temporaryPath().endsWith(".part"));
    EXPECT_FALSE(server.lastRequest().hasHeader("Cookie"));

    const QString target = dir.filePath("clip.mp4");
    test::writeFile(target, "an older clip");
    file->moveTo(target);
    // Destroying the object after the move must leave the moved file alone; the listing below then
    // shows that no ".part" file stayed behind.
    file.reset();
    EXPECT_EQ(test::readFile(target).toStdString(), body) << "the older file was replaced";
    EXPECT_EQ(filesInFolder(), QStringList{"clip.mp4"});
}

// The folder is checked after each attempt, so a leftover can be traced to its cause: a 404, a
// body of 1000 bytes out of 5000, a refused connection or a result that was dropped.
TEST_F(TemporaryDownloadTest, NothingIsLeftWhenTheDownloadFailsOrIsNotMoved)
{
    server.reply("GET", "/missing.mp4", test::Reply::text("<html>not here</html>", 404, "text/html"));
    try {
        runTask(downloadToTemporaryFile(server.url("/missing.mp4"), dir.path()));
        FAIL() << "a 404 is no video";
    } catch (const HttpStatusError& e) {
        EXPECT_EQ(e.status(), 404);
        EXPECT_STREQ(e.what(), "HTTP 404");
    }
    EXPECT_TRUE(filesInFolder().isEmpty());

    server.replyCutOff("GET", "/cut.mp4", std::string(1000, 'x'), 5000);
    EXPECT_THROW(runTask(downloadToTemporaryFile(server.url("/cut.mp4"), dir.path())), TransportError);
    EXPECT_TRUE(filesInFolder().isEmpty());

    const QUrl refused(test::refusedBaseUrl() + "/v.mp4");
    EXPECT_THROW(runTask(downloadToTemporaryFile(refused, dir.path())), TransportError);
    EXPECT_TRUE(filesInFolder().isEmpty());

    server.reply("GET", "/v.mp4", test::Reply::text("clip", 200, "video/mp4"));
    // The result is discarded at once, so its temporary file has to go with the object before the
    // next line looks.
    runTask(downloadToTemporaryFile(server.url("/v.mp4"), dir.path()));
    EXPECT_TRUE(filesInFolder().isEmpty()) << "a download never moved into place goes with its object";

    // A folder that does not exist is an error, not something to create.
    EXPECT_THROW(runTask(downloadToTemporaryFile(server.url("/v.mp4"), dir.filePath("no/such/folder"))),
                 std::runtime_error);
}

} // namespace
