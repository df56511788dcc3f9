// Renders the publish history with three jobs and the detail panel open, and
// the date range dialog, in light and dark, to PNG files for a person to look
// at (MOFAN_SCREENSHOT_DIR).
#include "core/cloud/image_cache_service.h"
#include "core/config/asset_path.h"
#include "kit/hover/tap_area.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "publishing/views/history/date_range_field.h"
#include "publishing/views/history/publish_history_cover.h"
#include "publishing/views/history/publish_history_page.h"
#include "records/json_read.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/screenshots.h"
#include "support/signed_in_storage.h"
#include "support/test_server.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

namespace mofan {
namespace {

// Draws the publish history page in a themed frame, once for each brightness, and saves a picture
// of the list, of the open detail panel and of the date range dialog. One helper paints the cover
// and the other builds the job list; the test server hands out both. Jobs and cover arrive through
// the event loop, so the test waits for each before it grabs the frame. It checks that they arrive
// and that the files are saved, not how the pictures look.
class PublishHistoryScreenshots : public testing::TestWithParam<Brightness> {
protected:
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }

    test::TestServer server;
    test::SignedInStorage storage{server};
    QTemporaryDir dir;
};

std::string historyScreenshotCover()
{
    // A new QImage starts with undefined pixels; the opaque gradient fills the whole rectangle, so
    // none of them reach the file.
    QImage image(240, 120, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient gradient(0, 0, 240, 120);
    gradient.setColorAt(0, QColor(0xFF29B6F6));
    gradient.setColorAt(1, QColor(0xFF7E57C2));
    p.fillRect(image.rect(), gradient);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Only the first job has a cover and results per account, one for each of the statuses success,
// failed and pending. The second has an empty title but a named workspace view, and the third has
// the view id of a single platform.
Json historyScreenshotJobs()
{
    // The results travel as JSON text inside the job's JSON, so they are turned into a string here
    // rather than nested as an object.
    const std::string data = jsonToUtf8(Json{
        {"a1", {{"platform", "zhihu"}, {"platform_username", "知乎·每日观察"}, {"status", "success"}, {"response", ""}}},
        {"a2", {{"platform", "xhs"}, {"platform_username", "小红书的生活笔记"}, {"status", "failed"},
                {"response", "登录已失效，请重新登录"}}},
        {"a3", {{"platform", "bjh"}, {"platform_username", "百家号作者"}, {"status", "pending"}, {"response", "超时"}}},
    }).toStdString();
    return Json::array({
        Json{{"title", "春日出行指南：十个适合周末的短途目的地"},
             {"cover", "https://cdn.example.com/u1/cover.png"},
             {"view_id", "v1"},
             {"completed_at", "2024-05-12 18:20:00"},
             {"zhihu_view_id", "z1"},
             {"xhs_view_id", "x1"},
             {"bjh_view_id", "b1"},
             {"toutiao_view_id", "0"},
             {"publish_data", data},
             {"workspace_view", {{"name", "春日出行"}, {"view_type", "article"}}}},
        Json{{"title", ""},
             {"cover", ""},
             {"view_id", "v2"},
             {"completed_at", "2024-05-10 09:05:00"},
             {"douyin_view_id", "d1"},
             {"kuaishou_view_id", "k1"},
             {"shipinhao_view_id", "s1"},
             {"workspace_view", {{"name", "一分钟学会做咖啡"}, {"view_type", "video"}}}},
        Json{{"title", "周报"},
             {"cover", ""},
             {"view_id", "v3"},
             {"completed_at", "2024-05-01 08:00:00"},
             {"toutiao_view_id", "t1"},
             {"workspace_view", {{"name", "周报"}, {"view_type", "article"}}}},
    });
}

TEST_P(PublishHistoryScreenshots, ThreeJobsWithTheDetailPanelOpen)
{
    Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
    Localization::instance().setLocale(AppLocale::zhCN());
    // A set time, the day after the newest job was completed, keeps whatever reads this clock the
    // same from run to run.
    storage.clock->setNow(QDateTime(QDate(2024, 5, 13), QTime(10, 0)));
    server.reply("GET", "/u1/cover.png", test::Reply{200, historyScreenshotCover(), "image/png", {}});
    const Json items = historyScreenshotJobs();
    // With 23 jobs at 10 a page the reply speaks of 3 pages, though it carries only the three
    // items above.
    server.replyJson("GET", "/api/v1/get-publish-jobs",
                     Json{{"code", 0},
                          {"data",
                           {{"items", items},
                            {"total", 23},
                            {"page", 0},
                            {"size", 10},
                            {"total_pages", 3},
                            {"max_page", 3},
                            {"last", false},
                            {"first", true},
                            {"visible", 3}}},
                          {"msg", ""}});

    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    frame.resize(1280, 720);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    PublishHistoryServices services;
    // The cache starts in an empty temporary directory, so the cover has to come from the server
    // in each run.
    services.images = std::make_shared<ImageCacheService>(dir.filePath("cache"));
    auto* page = new PublishHistoryPage(std::move(services));
    layout->addWidget(page);
    test::showActive(&frame);
    ASSERT_TRUE(test::pumpUntil([&] { return page->lines().size() == 3; }));
    // The lines exist before their pictures do; without this wait the first cover could still be
    // drawn in its loading phase.
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto* cover = qobject_cast<PublishHistoryCover*>(page->lines().first()->cover());
        return cover && cover->phase() == PublishHistoryCover::Phase::loaded;
    }));
    EXPECT_TRUE(frame.grab().toImage().save(QDir(test::screenshotDir()).filePath("publish-history-" + mode() + ".png")));

    page->openDetail(page->entries().first());
    // The panel has a cover of its own, which goes through its own phases and is waited for
    // separately.
    ASSERT_TRUE(test::pumpUntil([&] {
        auto* panel = page->detailPanel();
        return panel && panel->findChild<PublishHistoryCover*>()->phase() == PublishHistoryCover::Phase::loaded;
    }));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(
        frame.grab().toImage().save(QDir(test::screenshotDir()).filePath("publish-history-panel-" + mode() + ".png")));
    page->closeDetail();

    QTest::mouseClick(page->dateRangeField()->box(), Qt::LeftButton, {}, QPoint(10, 10));
    DateRangeDialog* dialog = nullptr;
    ASSERT_TRUE(test::pumpUntil([&] { return (dialog = frame.findChild<DateRangeDialog*>()) != nullptr; }));
    dialog->calendar()->setCurrentPage(2024, 5);
    dialog->calendar()->pick(QDate(2024, 5, 2));
    dialog->calendar()->pick(QDate(2024, 5, 9));
    // Moves the test clock on by 500 without a real wait, and delivers the events this may have
    // queued before the picture is taken.
    storage.clock->advance(500);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(frame.grab().toImage().save(
        QDir(test::screenshotDir()).filePath("publish-history-range-dialog-" + mode() + ".png")));
}

// The last argument names the two runs, so their test names end in light and dark instead of 0 and
// 1.
INSTANTIATE_TEST_SUITE_P(Modes, PublishHistoryScreenshots, testing::Values(Brightness::light, Brightness::dark),
                         [](const auto& info) { return info.param == Brightness::dark ? "dark" : "light"; });

} // namespace
} // namespace mofan
