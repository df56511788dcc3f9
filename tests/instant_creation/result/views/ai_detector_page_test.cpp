// The detector's page with the real engine on fixture pages of the loopback
// server: readying the page's view, an outcome found at the fourth attempt,
// the text arriving as plain characters with a score of 0, and "访问官网".
#include "ai_detector_env.h"

#include "kit/buttons/general_button.h"

#include <QDesktopServices>
#include <QTest>

namespace mofan {

// Stands in for the browser.
class AiDetectorBrowser : public QObject {
    Q_OBJECT
public:
    // The handler is found by the slot's name, so "open" has to stay a slot with this signature
    // and the class needs its Q_OBJECT. While it is registered, http addresses reach this object
    // and no real browser starts.
    AiDetectorBrowser() { QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open"); }
    // The registration holds for the whole process, so it must end with this object and not reach
    // into later tests.
    ~AiDetectorBrowser() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

    QStringList opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened << url.toString(); }
};

namespace {

class AiDetectorPageTest : public test::AiDetectorEnv {};

TEST_F(AiDetectorPageTest, ThePagesViewIsInitialisedAndLoadedOnceItsAddressIsSet)
{
    // The fixture sets no address before readyDetector(), so this call must fail, say why on the
    // console and leave the view uninitialised. The same controller can still be readied
    // afterwards.
    EXPECT_FALSE(test::runTask(initAiDetectorWebView(controller_)));
    EXPECT_TRUE(console_.texts().contains(
        QStringLiteral("Error initializing Windows WebView: no AI detector address is set (AI_DETECTOR_URL)")))
        << console_.texts().join('\n').toStdString();
    EXPECT_FALSE(controller_->isInitialized());

    readyDetector(QStringLiteral("/detector"));
    EXPECT_TRUE(controller_->isInitialized());
    EXPECT_EQ(server_.requestCount("/detector"), 1u);
    // Initialised already: only loaded again.
    EXPECT_TRUE(test::runTask(initAiDetectorWebView(controller_, server_.url(QStringLiteral("/detector-zero")))));
    EXPECT_TRUE(server_.waitForRequestsTo("/detector-zero", 1, test::kDetectorEngineLimitMs));
}

TEST_F(AiDetectorPageTest, AnOutcomeAtTheFourthAttemptIsShownSavedAndHandedOnOnce)
{
    readyDetector(QStringLiteral("/detector"));
    // Four line breaks in a row separate the two paragraphs; the scan further down must show
    // "<p>a</p><p>b</p>" with no empty paragraph between them.
    AiDetectorPage* page = open(QStringLiteral("a\n\n\n\nb"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->size(), window_.size());
    EXPECT_TRUE(page->isDetecting());
    EXPECT_TRUE(page->spinner()->isVisible());
    ASSERT_TRUE(page->webWidget());
    EXPECT_TRUE(page->webWidget()->isVisible());
    EXPECT_EQ(page->scoreText(), QString());

    // Opening reloads the page; its completed load runs the script.
    ASSERT_TRUE(server_.waitForRequestsTo("/detector", 2, test::kDetectorEngineLimitMs));
    // The script needs some seconds of real time, while the reads follow the poll clock. Stepping
    // that clock three times in quick succession puts three reads ahead of the outcome, and each
    // wait also checks that no extra read slipped in.
    waitForAttempts(1);
    nextAttempt();
    waitForAttempts(2);
    nextAttempt();
    waitForAttempts(3);
    // Real time passes here but the poll clock stands still, so the outcome lies in the page
    // unread until nextAttempt().
    waitForOutcomeInPage();
    test::processPendingEvents();
    EXPECT_EQ(attemptLines().size(), 3) << "no attempt before its second";
    EXPECT_TRUE(scores_.isEmpty());

    nextAttempt();
    ASSERT_TRUE(test::pumpUntil([&] { return !scores_.isEmpty(); }, test::kDetectorEngineLimitMs));
    test::processPendingEvents();
    QStringList expected;
    for (int n = 1; n <= 4; ++n)
        expected << QStringLiteral("第 %1 次尝试获取结果").arg(n);
    // Collects the numbers in the order the console shows them, so a missing, repeated or
    // misplaced attempt makes the lists differ.
    QStringList seen;
    for (const QString& line : attemptLines())
        for (const QString& want : expected)
            if (line.contains(want))
                seen << want;
    EXPECT_EQ(seen, expected);
    ASSERT_EQ(outcomeLines().size(), 1);
    EXPECT_TRUE(outcomeLines().front().contains(QStringLiteral("获取到结果: {\"success\":true,\"score\":57}")))
        << outcomeLines().front().toStdString();
    EXPECT_EQ(page->scoreText(), QStringLiteral("AI 生成概率: 57%"));
    EXPECT_FALSE(page->isDetecting());
    EXPECT_FALSE(page->spinner()->isVisible());
    const QRect card = page->scoreCard()->geometry();
    EXPECT_EQ(card.top(), AiDetectorPage::kScoreInset);
    // QRect::right() is the last column inside the rectangle, hence the extra 1. A card at x 880
    // and 100 wide has right() 979, and in a parent 1000 wide the gap is 1000 - 979 - 1 = 20.
    EXPECT_EQ(page->scoreCard()->parentWidget()->width() - card.right() - 1, AiDetectorPage::kScoreInset);
    // The score can be handed on before the server has seen the request that saves it, so that
    // request is waited for separately.
    ASSERT_TRUE(server_.waitForRequestsTo(kScorePath, 1));
    // The score is saved as the string "57", while the callback below receives the number 57.
    EXPECT_EQ(savedScores(), (std::vector<Json>{Json{{"id", "42"}, {"score", "57"}}}));
    EXPECT_EQ(server_.requestsTo(kScorePath).front().header("Authorization"), "tok-1");
    EXPECT_EQ(scores_, QList<int>{57});
    ASSERT_EQ(scans().size(), 1u);
    EXPECT_EQ(scans().front().value("html", ""), "<p>a</p><p>b</p>");

    // A later load of the same opening runs nothing again.
    const int completions = completions_;
    controller_->reload();
    ASSERT_TRUE(test::pumpUntil([&] { return completions_ > completions; }, test::kDetectorEngineLimitMs));
    advancePolls(10000);
    EXPECT_EQ(attemptLines().size(), 4);
    EXPECT_EQ(scans().size(), 1u);
    EXPECT_EQ(scores_, QList<int>{57});
}

TEST_F(AiDetectorPageTest, TheTextArrivesAsPlainCharactersAndAScoreOfZeroIsShownAndSaved)
{
    readyDetector(QStringLiteral("/detector-zero"));
    // Holds characters with a meaning in a script or in HTML: backticks and ${...} of a template
    // literal, a tag, an ampersand, quotes, and a backslash followed by the letter n, which is two
    // characters here and no line break.
    const QString first = QStringLiteral("`code` ${window.x=1} <b>bold</b> & \"q\" \\n 墨帆");
    AiDetectorPage* page = open(first + QStringLiteral("\n\n第二段"));
    ASSERT_TRUE(page);
    waitForAttempts(1);
    waitForOutcomeInPage();
    nextAttempt();
    ASSERT_TRUE(test::pumpUntil([&] { return !scores_.isEmpty(); }, test::kDetectorEngineLimitMs));
    // Zero is a valid score and must not be taken for a missing one on its way to the callback,
    // the label or the server.
    EXPECT_EQ(scores_, QList<int>{0});
    EXPECT_EQ(page->scoreText(), QStringLiteral("AI 生成概率: 0%"));
    ASSERT_TRUE(server_.waitForRequestsTo(kScorePath, 1));
    EXPECT_EQ(savedScores(), (std::vector<Json>{Json{{"id", "42"}, {"score", "0"}}}));

    ASSERT_EQ(scans().size(), 1u);
    const Json scan = scans().front();
    // textContent joins paragraphs without a separator, so the blank line between them is gone and
    // the second follows the first directly.
    EXPECT_EQ(QString::fromStdString(scan.value("text", "")), first + QStringLiteral("第二段"));
    const QString html = QString::fromStdString(scan.value("html", ""));
    EXPECT_EQ(html.count(QStringLiteral("<p>")), 2) << html.toStdString();
    // innerHTML writes a literal "<" in text as "&lt;", so "<b>" could only appear if the text had
    // been parsed into an element.
    EXPECT_FALSE(html.contains(QStringLiteral("<b>"))) << "no element made of the text";
    // Had ${window.x=1} been evaluated as part of a template literal, window.x would now be 1.
    EXPECT_TRUE(test::runTask(controller_->executeScript(QStringLiteral("window.x === undefined"))).get<bool>())
        << "nothing of the text ran";
}

TEST_F(AiDetectorPageTest, TheWebsiteButtonOpensTheDetectorsAddressInTheBrowser)
{
    readyDetector(QStringLiteral("/detector"));
    // Has to exist before the click, as the address goes to whichever handler is registered at
    // that moment.
    AiDetectorBrowser browser;
    AiDetectorPage* page = open(QStringLiteral("正文"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->websiteButton()->params().text, QStringLiteral("访问官网"));
    QTest::mouseClick(page->websiteButton(), Qt::LeftButton);
    test::processPendingEvents();
    EXPECT_EQ(browser.opened, QStringList{server_.url(QStringLiteral("/detector")).toString()});

    // Closes the page while its detection may still be going on, and waits until it is deleted
    // before the test ends.
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return page_.isNull(); }));
}

} // namespace
} // namespace mofan

#include "ai_detector_page_test.moc"
