// The start-up fonts with the real font database: only files it can load are
// kept, and "初始化成功" is logged only when both fonts load.
#include "core/launch/font_setup.h"
#include "core/logging/log.h"
#include "kit/text/application_font.h"
#include "support/async.h"
#include "support/scoped_download_settings.h"
#include "support/scoped_settings.h"
#include "support/strip_ansi.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::Reply;
using test::runTask;
using test::stripAnsi;

// A font file every test machine has (fonts-noto-cjk, scripts/packages.txt).
const QString kSystemFont = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
const QString kDone = QStringLiteral("【应用初始化 fonts 初始化成功】");
const std::string kRegularPath = "/fonts/AlibabaPuHuiTi-3-55-Regular.ttf";
const std::string kEmojiPath = "/fonts/NotoColorEmoji.ttf";

class ApplicationFontTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(kSystemFont));
        settings_->setSupportFolder(dir_.path());
        *downloads_ = DownloadSettings{};
        downloads_->storageBaseUrl = server_.baseUrl();
        ASSERT_TRUE(logs_.bound());
        QDir().mkpath(dir_.filePath(QStringLiteral("fonts")));
    }

    QString fontFile(const char* name) const { return dir_.filePath(QStringLiteral("fonts/") + name); }

    // Runs prepareFonts; the text of the error it raised, "" when none.
    QString prepare()
    {
        try {
            runTask(prepareFonts(&loadApplicationFont));
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    // Every line logged so far; the marker line proves nothing earlier is still on its way.
    QStringList loggedLines()
    {
        const QString marker = QStringLiteral("marker %1").arg(++markers_);
        logDebug(marker);
        QStringList lines;
        (void)test::pumpUntil([&] {
            lines = stripAnsi(logs_.lines());
            return lines.contains(marker);
        });
        lines.removeAll(marker);
        return lines;
    }

    test::ScopedSettings settings_;
    test::ScopedDownloadSettings downloads_;
    QTemporaryDir dir_;
    test::TestServer server_;
    test::UdpLogListener logs_;
    int markers_ = 0;
};

TEST_F(ApplicationFontTest, ADownloadTheFontDatabaseCannotLoadIsDeletedAndFetchedAgainLater)
{
    server_.reply("GET", kRegularPath, Reply::text("<html><body>服务维护中</body></html>", 200, "text/html"));
    EXPECT_EQ(prepare(), QStringLiteral("【字体加载失败】") + fontFile(kRegularFontFile));
    EXPECT_FALSE(QFile::exists(fontFile(kRegularFontFile)));
    EXPECT_EQ(server_.requestCount(kEmojiPath), 0u) << "the second font waits for the first";
    EXPECT_FALSE(loggedLines().contains(kDone));

    // A later start fetches it again.
    EXPECT_FALSE(prepare().isEmpty());
    EXPECT_EQ(server_.requestCount(kRegularPath), 2u);
}

TEST_F(ApplicationFontTest, PresentFontsAreLoadedWithoutAFetchAndAPresentNonFontIsDeleted)
{
    ASSERT_TRUE(QFile::link(kSystemFont, fontFile(kRegularFontFile)));
    ASSERT_TRUE(QFile::link(kSystemFont, fontFile(kEmojiFontFile)));
    EXPECT_EQ(prepare(), QString());
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_TRUE(loggedLines().contains(kDone));

    // A file kept from an earlier start that is no font (written before files were checked).
    QFile::remove(fontFile(kEmojiFontFile));
    QFile bad(fontFile(kEmojiFontFile));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("<html>not found</html>");
    bad.close();
    logs_.clear();
    EXPECT_EQ(prepare(), QStringLiteral("【字体加载失败】") + fontFile(kEmojiFontFile));
    EXPECT_FALSE(QFile::exists(fontFile(kEmojiFontFile)));
    EXPECT_TRUE(QFile::exists(fontFile(kRegularFontFile)));
    EXPECT_FALSE(loggedLines().contains(kDone));
}

} // namespace
} // namespace mofan
