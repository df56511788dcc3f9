// Renders the history panel (day groups, the Pro badges, the edited dot and
// the open creation), the new-creation button at rest and under the pointer,
// the action cards, and the detector's page with a score, to PNG files in
// light and dark mode for a person to look at (MOFAN_SCREENSHOT_DIR, default
// "screenshots" under the working folder).
#include "instant_creation/result/views/ai_detector_page.h"
#include "instant_creation/result/views/cost_action_card.h"
#include "instant_creation/result/views/creation_history_list.h"
#include "instant_creation/result/views/creation_title_line.h"
#include "instant_creation/result/views/new_creation_button.h"

#include "ai_detector_env.h"
#include "history_views_env.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "core/state/run_detached.h"
#include "records/one_shot.h"

#include <QDir>
#include <QVBoxLayout>

namespace mofan {
namespace {

// Draws the result views into PNG files, once for each brightness. The first test fills the
// history panel from the loopback server and sets cards beside it, one of them held busy by
// waitForShot, which stays suspended until its OneShot completes. The second loads a detector
// fixture into a web view, opens the detector page on it and hands it a score, and is skipped
// where no web engine can be made. Both bring their views to the wanted state first and then call
// save(), which grabs the window as it stands.
QCoro::Task<> waitForShot(OneShot<> shot)
{
    co_await shot;
}

class ResultViewsScreenshots : public test::HistoryViewsEnv, public testing::WithParamInterface<Brightness> {
protected:
    // The base constructor has already set the light theme; the parameter's theme replaces it
    // before any view is made.
    ResultViewsScreenshots() { window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam())); }

    // Pending events run first so that late layout and state changes reach the picture. The mode
    // becomes part of the file name, as in "creation-history-dark.png", so the two runs don't
    // overwrite each other.
    void save(QWidget* widget, const QString& name)
    {
        test::processPendingEvents();
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        EXPECT_TRUE(widget->grab().save(QDir(test::screenshotDir()).filePath(name + "-" + mode + ".png")));
    }
};

TEST_P(ResultViewsScreenshots, HistoryPanelButtonAndCards)
{
    // The clock stands at 08:00 on 1 January in UTC+8, so 5 hours ago is still today, 30 hours ago
    // is 02:00 on 31 December and 45 days ago is 17 November. Creation 15, 3 hours old, comes
    // after older ones on purpose of the order served, and 16 has no theme.
    serve({{"20", 0.5, "pro", true},
           {"19", 2, "pro", false},
           {"18", 5, "normal", true},
           {"17", 30, "normal", false},
           {"16", 31, "pro", false, false},
           {"15", 3, "normal", false},
           {"14", 24 * 6, "normal", false},
           {"13", 24 * 45, "pro", true}},
          true);
    auto* panel = new CreationHistoryList(agentBloc_);
    panel->setFixedHeight(700);
    auto* side = new QWidget;
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto* hovered = new NewCreationButton(agentBloc_);
    // The panel's width less its padding on both sides, so this button is as wide as the panel's
    // content.
    hovered->setFixedWidth(CreationHistoryList::kWidth - 2 * CreationHistoryList::kPadding);
    column->addWidget(hovered);
    column->addWidget(new CreationTitleLine(QStringLiteral("新能源汽车的下一个十年"), [] {}));
    column->addWidget(new CostActionCard({.title = QStringLiteral("AI 文章评分"), .showCost = true}));
    column->addWidget(new CostActionCard({.tag = QStringLiteral("Pro"),
                                          .title = QStringLiteral("GPTZero 检测"),
                                          .icon = materialIcon(material::kAutoFixHigh, 20)}));
    OneShot<> release;
    auto* busy = new CostActionCard({.title = QStringLiteral("AI 图表"), .onTap = [release] { return waitForShot(release); }});
    column->addWidget(busy);
    column->addStretch();
    window_.resize(640, 700);
    row_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row_->addWidget(panel, 0, Qt::AlignTop);
    row_->addWidget(side, 0, Qt::AlignTop);
    test::showActive(&window_);
    // Runs detached because the tap can't finish before release completes; waiting for it here
    // would never end.
    runDetached(CostActionCard::runTap(QPointer<CostActionCard>(busy)));
    waitForState([](const AIAgentState& s) { return s.ragCreations.size() == 8; });
    server_.replyJson("POST", kDetailPath, ok(creationJson({"18", 5, "normal", true})));
    agentBloc_->add(AIAgentEventOpenRagCreation{"18"});
    waitForState([](const AIAgentState& s) { return s.openRagCreation.hasValue(); });
    // Only this button is hovered, so the panel's own button shows the resting look in the same
    // picture.
    test::pointerEnters(hovered);
    save(&window_, "creation-history");
    // Lets the suspended tap end while its card still exists.
    release.complete();
    test::processPendingEvents();
}

TEST_P(ResultViewsScreenshots, DetectorPageWithAScore)
{
    std::shared_ptr<WebView> controller;
    try {
        // The first call yields the factory and the second makes the view, which throws where
        // there is no engine.
        controller = defaultWebViewFactory()();
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no web engine in this build: " << e.what();
    }
    server_.reply("GET", "/detector", test::Reply::text(test::detectorFixture("57"), 200, "text/html; charset=utf-8"));
    server_.replyJson("POST", kCreateAiScorePath.toStdString(), ok(nullptr));
    int loads = 0;
    // The subscription is held in a variable so that it lasts for the test.
    const Subscription loading = controller->listenLoadingState([&loads](WebViewLoadingState state) {
        if (state == WebViewLoadingState::navigationCompleted)
            ++loads;
    });
    ASSERT_TRUE(test::runTask(initAiDetectorWebView(controller, server_.url(QStringLiteral("/detector"))),
                              test::kDetectorEngineLimitMs));
    // The first load has to be over before the page is built, or the wait for a second request
    // below could not tell the two loads apart.
    ASSERT_TRUE(test::pumpUntil([&] { return loads == 1; }, test::kDetectorEngineLimitMs));
    window_.resize(1000, 640);
    test::showActive(&window_);
    TDWIMAiRagCreation creation;
    creation.id = QStringLiteral("42");
    TextChunkEvent chunk;
    chunk.data.text = QStringLiteral("春天来了，城市里的咖啡馆纷纷把座位搬到街边。\n\n记者走访了十几家门店，发现客流明显增加。");
    QPointer<AiDetectorPage> page =
        buildAiDetectorScript(&window_, Nullable<TDWIMAiRagCreation>(creation), {chunk}, controller, {});
    ASSERT_TRUE(page);
    ASSERT_TRUE(server_.waitForRequestsTo("/detector", 2, test::kDetectorEngineLimitMs));
    // The article in the editor, then the score as the script would leave it.
    test::pumpUntil([] { return false; }, 2500);
    // The score is given directly to the session, so the picture doesn't depend on what the
    // fixture's script reports; 57 must read as 57%.
    test::runTask(page->session()->applyAiDetectorResult(QStringLiteral(R"({"success":true,"score":57})")));
    ASSERT_EQ(page->scoreText(), QStringLiteral("AI 生成概率: 57%"));
    save(&window_, "ai-detector-page");
    // The page uses the controller, so it is left before the controller is disposed of.
    page->goBack();
    test::processPendingEvents();
    test::runTask(disposeWebViewController(controller));
    test::processPendingEvents();
}

// Two brightness values make each test above run twice.
INSTANTIATE_TEST_SUITE_P(Modes, ResultViewsScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
