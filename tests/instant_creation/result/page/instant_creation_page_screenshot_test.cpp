// Renders the instant-creation page, light and dark, to PNG files for a
// person to look at (MOFAN_SCREENSHOT_DIR, default "screenshots"): a pro run
// streaming, a finished pro creation with its charts, score and quoted
// images, and the error view.
#include "instant_creation_page_env.h"

#include "instant_creation/charts/views/chart_views_test_env.h"
#include "support/images.h"
#include "support/screenshots.h"

#include <QDir>
#include <QScrollBar>

namespace mofan {
namespace {

class InstantCreationPageScreenshots : public test::InstantCreationPageEnv,
                                       public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        test::InstantCreationPageEnv::SetUp();
        for (int i = 0; i < 6; ++i) {
            const QColor colour = QColor::fromHsv((i * 57) % 360, 140, 220);
            server_.reply("GET", "/pic/" + std::to_string(i) + ".png",
                          test::Reply::text(test::pngOf(colour, QSize(320, 200)).toStdString(), 200, "image/png"));
        }
    }

    QString mode() const { return GetParam() == Brightness::dark ? QStringLiteral("dark") : QStringLiteral("light"); }
    std::string picture(int i) const { return server_.baseUrl().toStdString() + "/pic/" + std::to_string(i) + ".png"; }

    Json pictureSources() const
    {
        return Json::array({test::pageSource(1, "https://news.example.com/a/1", {picture(0), picture(1)}),
                            test::pageSource(2, "https://tech.example.org/story", {picture(2)}),
                            test::pageSource(3, "https://blog.example.net/post/3", {picture(3)}),
                            test::pageSource(4, "https://data.example.com/report")});
    }

    void waitAndCapture(const QString& name)
    {
        for (int i = 0; i < 10; ++i) {
            settlePage();
            test::pumpUntil([] { return false; }, 30);
            clock_->advance(100);
        }
        settlePage();
        EXPECT_TRUE(frame_->grab().toImage().save(QDir(test::screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
};

TEST_P(InstantCreationPageScreenshots, AProRunStreaming)
{
    openCreationPage({}, QSize(1440, 900), GetParam());
    std::vector<std::string> blocks{test::pageContextsBlock(pictureSources())};
    for (const char* piece : {"## 新能源汽车的下一站\n\n", "过去五年，", "电池成本下降了近一半，", "充电网络从一线城市",
                              "铺向县城。\n\n", "这意味着"})
        blocks.push_back(test::pageTextBlock(piece));
    // Slow enough that the run still streams when the picture is taken.
    streamRun(blocks, std::chrono::milliseconds(700));
    auto run = pageState().startCreation(runRequest(QStringLiteral("新能源汽车的下一站在哪里"), QStringLiteral("pro")));
    ASSERT_TRUE(test::pumpUntil([&] {
        settlePage();
        return pageState().textChunks().size() >= 3;
    }));
    waitAndCapture(QStringLiteral("instant-creation-streaming"));
    test::runTask(std::move(run));
}

TEST_P(InstantCreationPageScreenshots, AFinishedProCreationWithChartsScoreAndQuotedImages)
{
    openCreationPage({}, QSize(1440, 1100), GetParam());
    const Json images = Json::array({Json{{"largeImageURL", picture(4)}, {"pageURL", "https://pixabay.example/p4"}},
                                     Json{{"largeImageURL", picture(5)}, {"pageURL", "https://pixabay.example/p5"}}});
    test::StoredCreation made{.id = "701",
                              .mode = "pro",
                              .theme = "新能源汽车的下一站在哪里",
                              .counts = Json{{"pixabay_search_count", 1}, {"ai_score", 72}},
                              .attachments = Json::array({test::attachmentJson("a1", picture(1)),
                                                          test::attachmentJson("a2", picture(4))}),
                              .extra = Json{{"optimize_contexts", pictureSources().dump()},
                                            {"pixabay_images", images.dump()},
                                            {"charts", "[" + std::string(test::kSalesBarChart) + "]"},
                                            {"score_charts", "[" + std::string(test::kScoreRadarChart) + "]"}}};
    openStored(made);
    waitAndCapture(QStringLiteral("instant-creation-finished"));
    // The score and the AI probability at the side panel's end.
    ASSERT_NE(creationPage_->sidePanel(), nullptr);
    QScrollBar* bar = creationPage_->sidePanel()->verticalScrollBar();
    bar->setValue(bar->maximum());
    waitAndCapture(QStringLiteral("instant-creation-finished-end"));
}

TEST_P(InstantCreationPageScreenshots, TheErrorView)
{
    openCreationPage({}, QSize(1440, 700), GetParam());
    streamRun({"Err:当前创作人数过多，请稍后再试"});
    test::runTask(pageState().startCreation(runRequest(QStringLiteral("题目"))));
    waitAndCapture(QStringLiteral("instant-creation-error"));
}

INSTANTIATE_TEST_SUITE_P(Modes, InstantCreationPageScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
