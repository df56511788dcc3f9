// The detail panel of one published job and its result tiles, and the cover
// box they share with the job lines.
#include "core/cloud/image_cache_service.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "publishing/views/history/publish_account_result_tile.h"
#include "publishing/views/history/publish_history_cover.h"
#include "publishing/views/history/publish_job_detail_panel.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Builds the panel, its result tiles and the cover box as live widgets and reads their texts,
// sizes and places back. Entries and rows are made in code; only covers go further, through an
// image cache in a temporary directory to the test server, whose replies decide the phase a cover
// ends in. A cover that has an address starts out loading, so the test has to run the event loop
// before it looks at the result. The PNG made here is the one readable picture the server sends.
std::string detailPanelPng()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The title is long enough to be cut after two lines, which the head's test relies on. A cover
// left out stays empty, so the panel has no picture to ask the server for.
PublishHistoryEntry detailPanelEntry(QList<PublishHistoryRow> rows, QString cover = {})
{
    PublishHistoryEntry entry;
    entry.serial = QStringLiteral("1");
    entry.cover = std::move(cover);
    entry.title = QStringLiteral("一篇标题很长很长的文章，长到两行也放不下，所以要在第二行的末尾用省略号结束，"
                                 "完整的标题在提示里");
    entry.typeLabel = QStringLiteral("图文");
    entry.accountRows = std::move(rows);
    entry.viewId = QStringLiteral("v1");
    return entry;
}

// Members are set up from top to bottom: the storage needs the server, and the cache needs the
// directory. Each test gets its own set, so request counts start at zero and no picture is left
// from another test.
class PublishJobDetailPanelTest : public ::testing::Test {
protected:
    test::TestServer server;
    test::SignedInStorage storage{server};
    QTemporaryDir dir;
    std::shared_ptr<ImageCacheService> images = std::make_shared<ImageCacheService>(dir.filePath("cache"));
};

} // namespace

TEST_F(PublishJobDetailPanelTest, WithoutAJobThePanelIsAnEmptyBox)
{
    // Both limits at zero keep a layout from giving the box any room.
    PublishJobDetailPanel panel(std::nullopt, {}, images);
    EXPECT_EQ(panel.maximumSize(), QSize(0, 0));
    EXPECT_EQ(panel.minimumSize(), QSize(0, 0));
    EXPECT_FALSE(panel.head());
    EXPECT_TRUE(panel.tiles().isEmpty());
}

TEST_F(PublishJobDetailPanelTest, TheHeadShowsCoverTitleAndCloseAndTheListOneTilePerAccount)
{
    int closes = 0;
    const QList<PublishHistoryRow> rows = {{"assets/images/platform_logos/zhihu.png", "", "知乎号", "success", ""},
                                           {"", "", "无名", "pending", "还在等"}};
    PublishJobDetailPanel panel(detailPanelEntry(rows), [&closes] { ++closes; }, images);
    panel.resize(PublishJobDetailPanel::kWidth, 600);
    test::showActive(&panel);
    EXPECT_EQ(panel.width(), 350);
    ASSERT_TRUE(panel.head());
    EXPECT_EQ(panel.head()->height(), 120);
    ASSERT_TRUE(panel.cover());
    EXPECT_EQ(panel.cover()->size(), QSize(120, 60));
    EXPECT_EQ(PublishHistoryCover::kRadius, 5);
    // The cover's lower edge lies at 100 of the head's 120, so with its height of 60 it starts at
    // 40.
    EXPECT_EQ(panel.cover()->mapTo(&panel, QPoint(0, panel.cover()->height())).y(), 120 - 20)
        << "the row sits 20 above the head's lower edge";

    EXPECT_EQ(panel.titleText()->textFont().pixelSize(), 16);
    EXPECT_EQ(panel.titleText()->params().maxLines, 2);
    // Lines are broken at the width the text really has, so an ellipsis on the second one proves
    // that the title was cut; the tooltip still holds all of it.
    const QStringList shownLines = panel.titleText()->visibleLines(panel.titleText()->width());
    ASSERT_EQ(shownLines.size(), 2);
    EXPECT_TRUE(shownLines.last().endsWith(QStringLiteral("…")));
    EXPECT_EQ(panel.titleTooltip()->message(), detailPanelEntry({}).title);

    ASSERT_TRUE(panel.closeButton());
    auto* closeIcon = panel.closeButton()->findChild<SvgIcon*>();
    ASSERT_TRUE(closeIcon);
    EXPECT_EQ(closeIcon->property("materialCodePoint").toInt(), 0xE16A);
    EXPECT_LT(panel.closeButton()->mapTo(&panel, QPoint(0, panel.closeButton()->height())).y(), 120 - 20)
        << "the close button is lifted above the row";
    QTest::mouseClick(panel.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);

    const QList<PublishAccountResultTile*> tiles = panel.tiles();
    ASSERT_EQ(tiles.size(), 2);
    EXPECT_EQ(tiles[0]->row(), rows[0]);
    EXPECT_EQ(tiles[1]->row(), rows[1]);
}

TEST_F(PublishJobDetailPanelTest, AJobWithoutRowsShowsTheHeadAndAnEmptyList)
{
    // An entry without rows is not the same as no entry: the head and the list are built, and only
    // the tiles are missing.
    PublishJobDetailPanel panel(detailPanelEntry({}), {}, images);
    EXPECT_TRUE(panel.head());
    ASSERT_TRUE(panel.resultList());
    EXPECT_TRUE(panel.tiles().isEmpty());
}

TEST_F(PublishJobDetailPanelTest, ResultTilesReadSuccessOnlyForExactlySuccess)
{
    struct Case {
        const char* status;
        bool success;
    };
    // The comparison is exact and minds the case: "Success" and "succeeded" count as failures, and
    // so do "pending" and an empty status.
    const Case cases[] = {{"success", true}, {"Success", false}, {"succeeded", false}, {"pending", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        PublishAccountResultTile tile({"", "", "账号", QString::fromUtf8(c.status), "平台说：失败了"});
        EXPECT_EQ(tile.nameText()->text(), "账号");
        EXPECT_EQ(tile.nameText()->textFont().pixelSize(), 14);
        EXPECT_EQ(tile.nameText()->params().maxLines, 1);
        // Every tile gets the same message, so a successful one without a tooltip shows that the
        // status decides and not the text.
        if (c.success) {
            EXPECT_EQ(tile.statusText()->text(), "发布成功");
            EXPECT_EQ(tile.statusText()->textColor(), QColor(0x4C, 0xAF, 0x50));
            EXPECT_FALSE(tile.errorIcon());
            EXPECT_FALSE(tile.failureTooltip());
        } else {
            EXPECT_EQ(tile.statusText()->text(), "发布失败");
            EXPECT_EQ(tile.statusText()->textColor(), QColor(0xF4, 0x43, 0x36));
            ASSERT_TRUE(tile.errorIcon());
            EXPECT_EQ(tile.errorIcon()->property("materialCodePoint").toInt(), 0xE237);
            EXPECT_EQ(tile.errorIcon()->tint(), QColor(0xF4, 0x43, 0x36));
            EXPECT_EQ(tile.errorIcon()->sizeHint(), QSize(14, 14));
            ASSERT_TRUE(tile.failureTooltip());
            EXPECT_EQ(tile.failureTooltip()->message(), "平台说：失败了");
            EXPECT_TRUE(tile.failureTooltip()->isAncestorOf(tile.statusText()));
        }
    }
}

TEST_F(PublishJobDetailPanelTest, TheAvatarCarriesThePlatformLogoAtItsCornerWhenThereIsOne)
{
    PublishAccountResultTile withLogo({"assets/images/platform_logos/douyin.png", "", "抖音号", "success", ""});
    ASSERT_TRUE(withLogo.logo());
    EXPECT_EQ(withLogo.logo()->size(), QSize(16, 16));
    EXPECT_EQ(PublishAccountResultTile::kLogoRadius, 4);
    EXPECT_EQ(withLogo.logo()->parentWidget(), withLogo.avatar());
    // Both rectangles are in the avatar's coordinates because the logo is its child. bottomRight
    // is the last pixel inside, so in an avatar 40 wide a logo of 16 would run from 24 to 39.
    EXPECT_EQ(withLogo.logo()->geometry().bottomRight(), withLogo.avatar()->rect().bottomRight());

    PublishAccountResultTile without({"", "", "微博号", "success", ""});
    EXPECT_FALSE(without.logo());
}

TEST_F(PublishJobDetailPanelTest, AnEmptyCoverShowsThePlaceholderWithoutAnyDownload)
{
    PublishHistoryCover cover(QString(), images);
    EXPECT_EQ(cover.phase(), PublishHistoryCover::Phase::placeholder);
    EXPECT_EQ(cover.size(), QSize(120, 60));
    // Gives a queued download the chance to start; a count of zero read straight away would prove
    // little.
    test::processPendingEvents();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(QString::fromLatin1(PublishHistoryCover::kPlaceholder), "assets/images/empty_states/empty-img.png");
}

TEST_F(PublishJobDetailPanelTest, ACoverIsDownloadedOnceAndAFailedOneShowsThePlaceholder)
{
    server.reply("GET", "/u1/cover.png", test::Reply{200, detailPanelPng(), "image/png", {}});
    // Status and type promise a picture but the bytes are none, so this one fails at decoding and
    // not at the download.
    server.reply("GET", "/u1/broken.png", test::Reply::text("no picture", 200, "image/png"));
    server.reply("GET", "/u1/busy.png", test::Reply::text("busy", 503));
    struct Case {
        const char* name;
        QString cover;
        PublishHistoryCover::Phase phase;
    };
    const Case cases[] = {
        {"a picture", "https://cdn.example.com/u1/cover.png", PublishHistoryCover::Phase::loaded},
        {"no picture in the file", "https://cdn.example.com/u1/broken.png", PublishHistoryCover::Phase::placeholder},
        {"a failed status", "https://cdn.example.com/u1/busy.png", PublishHistoryCover::Phase::placeholder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublishHistoryCover cover(c.cover, images);
        // No reply can be handled before the event loop runs, so a new cover is still loading
        // here.
        EXPECT_EQ(cover.phase(), PublishHistoryCover::Phase::loading);
        ASSERT_TRUE(test::pumpUntil([&] { return cover.phase() != PublishHistoryCover::Phase::loading; }));
        EXPECT_EQ(cover.phase(), c.phase);
    }
    EXPECT_EQ(server.requestCount("/u1/cover.png"), 1u);

    // A download that cannot even start (nobody signed in to sign it).
    storage.storeUser("");
    // This path was not used before, so no cached picture can stand in for the download that
    // cannot be signed.
    PublishHistoryCover unsigned_(QStringLiteral("https://cdn.example.com/u1/other.png"), images);
    ASSERT_TRUE(test::pumpUntil([&] { return unsigned_.phase() != PublishHistoryCover::Phase::loading; }));
    EXPECT_EQ(unsigned_.phase(), PublishHistoryCover::Phase::placeholder);
}
