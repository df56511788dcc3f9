// The start-up downloads against the loopback server: FFmpeg and the two fonts
// are fetched only when missing, written whole or not at all, and a
// downloaded executable is kept only with the configured SHA-256.
#include "core/api/api_client.h"
#include "core/cloud/file_download.h"
#include "core/launch/ffmpeg_setup.h"
#include "core/launch/font_setup.h"
#include "support/async.h"
#include "support/scoped_download_settings.h"
#include "support/scoped_settings.h"
#include "support/strip_ansi.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::Reply;
using mofan::test::runTask;
using mofan::test::stripAnsi;
using mofan::test::TestServer;
using mofan::test::UdpLogListener;

namespace {

// Creates the parent folders first, since QFile does not. ASSERT_TRUE needs a void function and
// leaves only this helper, so the calling test goes on after a failure.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that is missing or cannot be opened reads as empty, so a comparison with non-empty
// content fails and needs no separate existence check.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The font database stands apart from these tests (they are about the
// downloads): every file counts as a font.
bool acceptAnyFont(const QString&)
{
    return true;
}

// Points the support folder at a temporary directory and the download address at the loopback
// server. The tests then look at three things: the files left in that directory, the requests the
// server counted and the lines the log listener received.
class DownloadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_->setSupportFolder(dir_.path());
        *downloads_ = DownloadSettings{};
        downloads_->storageBaseUrl = server_.baseUrl();
        // Switched off so that an FFmpeg installed on the machine running the tests cannot replace
        // the download.
        downloads_->useSystemFfmpeg = false;
        ASSERT_TRUE(logs_.bound());
    }

    QString ffmpegFile() const { return dir_.filePath(QStringLiteral("ffmpeg/ffmpeg")); }
    QString fontFile(const char* name) const { return dir_.filePath(QStringLiteral("fonts/") + name); }

    mofan::test::ScopedSettings settings_;
    mofan::test::ScopedDownloadSettings downloads_;
    QTemporaryDir dir_;
    TestServer server_;
    UdpLogListener logs_;
};

} // namespace

TEST_F(DownloadsTest, PresentFfmpegIsNotRequestedAndOnlyTheTwoDebugLinesAreLogged)
{
    // The content is no real executable; that the file is present is enough to skip the download.
    writeFile(ffmpegFile(), "#!/bin/sh\n");
    runTask(prepareFfmpeg());
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_EQ(stripAnsi(logs_.lines(2)), (QStringList{QStringLiteral("【应用初始化 FFmpeg 准备初始化】：") + ffmpegFile(),
                                                      QStringLiteral("【应用初始化 FFmpeg 成功】：") + ffmpegFile()}));
}

TEST_F(DownloadsTest, DownloadedFfmpegIsKeptOnlyWithTheConfiguredChecksum)
{
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the E of ELF would be read as part of \x7f.
    const QByteArray body = "\x7f" "ELF pretend executable";
    struct Case {
        const char* name;
        int status;
        QString sha256;
        bool kept;
        QString errorLine;
    };
    // The matching digest is given in upper case, so the comparison has to ignore letter case. The
    // 404 case has the right digest, so its failure can only come from the status.
    const Case cases[] = {
        {"matching checksum", 200, sha256Hex(body).toUpper(), true, QString()},
        {"other checksum", 200, sha256Hex("something else"), false, QStringLiteral("【应用初始化 FFmpeg 校验失败】")},
        {"no checksum configured", 200, QString(), false, QStringLiteral("【应用初始化 FFmpeg 校验失败】")},
        {"not found", 404, sha256Hex(body), false, QStringLiteral("【应用初始化 FFmpeg 下载失败，状态码】：404")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file kept by the case before would count as present and suppress the request this case
        // expects.
        QFile::remove(ffmpegFile());
        logs_.clear();
        server_.clearRequests();
        server_.reply("GET", "/ffmpeg/windows/ffmpeg.exe", Reply::text(body.toStdString(), c.status,
                                                                       "application/octet-stream"));
        downloads_->ffmpegSha256 = c.sha256;

        runTask(prepareFfmpeg());
        EXPECT_EQ(server_.requestCount("/ffmpeg/windows/ffmpeg.exe"), 1u);
        EXPECT_EQ(QFile::exists(ffmpegFile()), c.kept);
        // No partial file may remain, whether the download was kept or rejected.
        EXPECT_FALSE(QFile::exists(ffmpegFile() + QStringLiteral(".part")));
        const QStringList lines = stripAnsi(logs_.lines(2));
        if (c.kept) {
            EXPECT_EQ(readFile(ffmpegFile()), body);
            EXPECT_TRUE(QFileInfo(ffmpegFile()).isExecutable());
            EXPECT_EQ(lines.last(), QStringLiteral("【应用初始化 FFmpeg 成功】：") + ffmpegFile());
        } else {
            // The first line announces the preparation, so the error is at index 1 and nothing
            // follows it.
            ASSERT_EQ(lines.size(), 2);
            EXPECT_TRUE(lines[1].startsWith(c.errorLine)) << lines[1].toStdString();
        }
    }
}

TEST_F(DownloadsTest, FontsAreDownloadedOnceAndA404StopsBeforeTheSecondFont)
{
    server_.reply("GET", "/fonts/AlibabaPuHuiTi-3-55-Regular.ttf", Reply::text("regular", 200, "font/ttf"));
    server_.reply("GET", "/fonts/NotoColorEmoji.ttf", Reply::text("emoji", 200, "font/ttf"));
    runTask(prepareFonts(acceptAnyFont));
    EXPECT_EQ(readFile(fontFile(kRegularFontFile)), "regular");
    EXPECT_EQ(readFile(fontFile(kEmojiFontFile)), "emoji");
    EXPECT_EQ(stripAnsi(logs_.lines(5)).last(), QStringLiteral("【应用初始化 fonts 初始化成功】"));

    // Present fonts are not fetched again.
    server_.clearRequests();
    runTask(prepareFonts(acceptAnyFont));
    EXPECT_EQ(server_.requestCount(), 0u);

    // A missing regular font whose download answers 404.
    QFile::remove(fontFile(kRegularFontFile));
    // The emoji font is removed as well, so the zero requests for it below show that the run
    // stopped at the first font and not that the file was already there.
    QFile::remove(fontFile(kEmojiFontFile));
    server_.reply("GET", "/fonts/AlibabaPuHuiTi-3-55-Regular.ttf", Reply::empty(404));
    // Caught by hand rather than with EXPECT_THROW because the message is compared too. FAIL()
    // does not throw by default; it records the failure and returns from the test.
    try {
        runTask(prepareFonts(acceptAnyFont));
        FAIL() << "a font 404 must raise";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("【字体下载失败】HTTP 状态码: 404"));
    }
    EXPECT_FALSE(QFile::exists(fontFile(kRegularFontFile)));
    EXPECT_EQ(server_.requestCount("/fonts/NotoColorEmoji.ttf"), 0u);
}

TEST_F(DownloadsTest, AtStartAFontThatCannotBeFetchedIsALoggedErrorAndNothingEscapes)
{
    struct Case {
        const char* name;
        bool reachable;
        QString logged;
    };
    const Case cases[] = {
        {"not found", true, QStringLiteral("【字体下载失败】HTTP 状态码: 404")},
        {"no connection", false, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logs_.clear();
        server_.reply("GET", "/fonts/AlibabaPuHuiTi-3-55-Regular.ttf", Reply::empty(404));
        downloads_->storageBaseUrl = c.reachable ? server_.baseUrl() : mofan::test::refusedBaseUrl();
        // prepareFonts() raises on the same 404, while this start-up variant turns it into a log
        // line so that the caller can carry on.
        EXPECT_NO_THROW(runTask(prepareFontsAtStart(acceptAnyFont)));
        EXPECT_FALSE(QFile::exists(fontFile(kRegularFontFile)));
        const QStringList lines = stripAnsi(logs_.lines(3));
        // Two lines come before the error, so it is looked for at index 2.
        ASSERT_GE(lines.size(), 3);
        EXPECT_TRUE(lines[2].startsWith(c.logged)) << lines[2].toStdString();
        EXPECT_FALSE(lines.join('\n').contains(QStringLiteral("fonts 初始化成功")));
    }
}

TEST_F(DownloadsTest, SystemFfmpegIsUsedWhenInstalled)
{
    const QString bin = dir_.filePath(QStringLiteral("bin"));
    writeFile(bin + QStringLiteral("/ffmpeg"), "#!/bin/sh\n");
    // QFile creates files without the execute bit, so it is added here to make the script a
    // program that can be found through PATH.
    QFile::setPermissions(bin + QStringLiteral("/ffmpeg"), QFile::ReadOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // PATH is replaced, not extended, so no other ffmpeg on the machine can be found. It belongs
    // to the whole process and must be restored for later tests; the check in between uses EXPECT,
    // so a mismatch does not skip the restore.
    qputenv("PATH", bin.toUtf8());
    downloads_->useSystemFfmpeg = true;
    EXPECT_EQ(ffmpegExecutableFile(), bin + QStringLiteral("/ffmpeg"));
    runTask(prepareFfmpeg());
    qputenv("PATH", path);
    EXPECT_EQ(server_.requestCount(), 0u);
    // The private copy is not created either: the system program is used from where it is.
    EXPECT_FALSE(QFile::exists(ffmpegFile()));
}

TEST_F(DownloadsTest, DownloadsSendNoCredentialsOfTheApi)
{
    // The API, on the same host, hands out a session cookie; the stored user has a token.
    settings_->setBaseUrl(server_.baseUrl());
    server_.reply("GET", "/api/v1/get-user",
                  Reply::json({{"code", 0}, {"data", nullptr}, {"msg", ""}}).withHeader("Set-Cookie", "session=s1; Path=/"));
    server_.reply("GET", "/api/v1/ping", Reply::json({{"code", 0}, {"data", nullptr}, {"msg", ""}}));
    const ApiClient client(server_.baseUrl(), QStringLiteral("t-user"), QString());
    // This reply sets the session cookie, and the ping after it proves that the cookie is kept and
    // sent. Without that proof, its absence from the downloads would show nothing.
    runTask(client.get(QStringLiteral("/api/v1/get-user")));
    runTask(client.get(QStringLiteral("/api/v1/ping")));
    ASSERT_EQ(server_.requestsTo("/api/v1/ping").back().header("Cookie"), "session=s1")
        << "the API's own requests keep the cookie";

    const QByteArray body = "\x7f" "ELF pretend executable";
    // Matches the body served below, so the FFmpeg download takes its full successful path.
    downloads_->ffmpegSha256 = sha256Hex(body);
    server_.reply("GET", "/ffmpeg/windows/ffmpeg.exe", Reply::text(body.toStdString(), 200, "application/octet-stream"));
    // One wildcard route answers for both fonts and tries to set a cookie of its own.
    server_.reply("GET", "/fonts/*", Reply::text("font", 200, "font/ttf").withHeader("Set-Cookie", "cdn=c1; Path=/"));
    runTask(prepareFfmpeg());
    runTask(prepareFonts(acceptAnyFont));
    for (const char* path : {"/ffmpeg/windows/ffmpeg.exe", "/fonts/AlibabaPuHuiTi-3-55-Regular.ttf",
                             "/fonts/NotoColorEmoji.ttf"}) {
        SCOPED_TRACE(path);
        const auto requests = server_.requestsTo(path);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_FALSE(requests[0].hasHeader("Cookie"));
        EXPECT_FALSE(requests[0].hasHeader("Authorization"));
    }
    runTask(client.get(QStringLiteral("/api/v1/ping")));
    // An exact match: had the downloads shared the API's cookie store, cdn=c1 would be sent here
    // beside the session cookie.
    EXPECT_EQ(server_.requestsTo("/api/v1/ping").back().header("Cookie"), "session=s1")
        << "a download's reply leaves the API's cookies alone";
}
