// The detector's page when it cannot score: a page without the editor, the
// page closed while it reads the outcome (and opened again), no open
// creation, and a view that was never initialised.
#include "ai_detector_env.h"

#include <QTest>

namespace mofan {
namespace {

// Runs the detector's page into the cases where no score comes out, and checks that nothing is
// then shown, saved or handed on. Each test opens the page through the shared environment and
// counts the reads of the outcome by their console lines. The reads wait on a clock that the test
// moves by hand while the page's script runs in real time, so a test first waits for the script
// and then allows the next read.
class AiDetectorFailuresTest : public test::AiDetectorEnv {};

TEST_F(AiDetectorFailuresTest, APageWithoutTheEditorEndsDetectingWithNothingShownOrSaved)
{
    readyDetector(QStringLiteral("/detector-bare"));
    AiDetectorPage* page = open(QStringLiteral("正文"));
    ASSERT_TRUE(page);
    waitForAttempts(1);
    // The first read came before the script had finished, so the outcome must be in the page
    // before the clock moves. Otherwise the second read could find nothing either, and the count
    // of 2 below would not hold.
    waitForOutcomeInPage();
    nextAttempt();
    ASSERT_TRUE(test::pumpUntil([&] { return !page->isDetecting(); }, test::kDetectorEngineLimitMs));
    ASSERT_EQ(outcomeLines().size(), 1);
    EXPECT_TRUE(outcomeLines().front().contains(QStringLiteral("{\"success\":false,\"error\":\"Editor not found\"}")))
        << outcomeLines().front().toStdString();
    EXPECT_FALSE(page->spinner()->isVisible());
    EXPECT_EQ(page->scoreText(), QString());
    // Enough time for further reads if the page were still waiting for one; the count stays at the
    // two already made.
    advancePolls(20000);
    EXPECT_EQ(attemptLines().size(), 2) << "detecting ends once";
    EXPECT_EQ(server_.requestCount(kScorePath), 0u);
    EXPECT_TRUE(scores_.isEmpty());
}

TEST_F(AiDetectorFailuresTest, ClosingThePageStopsTheAttemptsAndTheNextOpeningRunsOnAFreshPage)
{
    readyDetector(QStringLiteral("/detector"));
    AiDetectorPage* page = open(QStringLiteral("第一次"));
    ASSERT_TRUE(page);
    waitForAttempts(1);
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return page_.isNull(); }));
    advancePolls(3000);
    // The script goes on in the page; nothing reads its outcome any more.
    waitForOutcomeInPage();
    advancePolls(10000);
    EXPECT_EQ(attemptLines().size(), 1);
    EXPECT_TRUE(outcomeLines().isEmpty());
    EXPECT_EQ(server_.requestCount(kScorePath), 0u);
    EXPECT_TRUE(scores_.isEmpty());
    EXPECT_TRUE(controller_->isInitialized() && !controller_->isDisposed()) << "the view stays the page's";

    AiDetectorPage* again = open(QStringLiteral("第二次"));
    ASSERT_TRUE(again);
    // One load for readying the view and one for each of the two openings make three.
    ASSERT_TRUE(server_.waitForRequestsTo("/detector", 3, test::kDetectorEngineLimitMs));
    // The console lines add up over both openings: one read from the closed page, one from this
    // one.
    waitForAttempts(2);
    waitForOutcomeInPage();
    nextAttempt();
    ASSERT_TRUE(test::pumpUntil([&] { return !scores_.isEmpty(); }, test::kDetectorEngineLimitMs));
    EXPECT_EQ(scores_, QList<int>{57});
    EXPECT_EQ(savedScores(), (std::vector<Json>{Json{{"id", "42"}, {"score", "57"}}}));
    std::vector<std::string> texts;
    for (const Json& scan : scans())
        texts.push_back(scan.value("text", ""));
    // Each opening scanned its own text alone, so nothing of the first was left in the editor for
    // the second.
    EXPECT_EQ(texts, (std::vector<std::string>{"第一次", "第二次"}));
}

TEST_F(AiDetectorFailuresTest, WithoutAnOpenCreationOnlyTheToastShows)
{
    EXPECT_EQ(buildAiDetectorScript(&window_, {}, {}, controller_, [this](int s) { scores_ << s; }), nullptr);
    test::processPendingEvents();
    EXPECT_EQ(test::visibleToasts(&window_), QStringList{"没有指定数据"});
    EXPECT_TRUE(window_.findChildren<AiDetectorPage*>().isEmpty());
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(AiDetectorFailuresTest, AViewNeverInitialisedKeepsTheSpinnerUntilThePageCloses)
{
    AiDetectorPage* page = open(QStringLiteral("正文"));
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->webWidget());
    // No load ever completes in this view, so the script is not run and no read is started,
    // however far the clock moves.
    advancePolls(20000);
    EXPECT_TRUE(page->isDetecting());
    EXPECT_TRUE(page->spinner()->isVisible());
    EXPECT_TRUE(attemptLines().isEmpty());
    page->goBack();
    ASSERT_TRUE(test::pumpUntil([&] { return page_.isNull(); }));
}

} // namespace
} // namespace mofan
