#pragma once
// What the detector's tests share: the real web engine in the page's
// detector view, fixture pages of the loopback server standing in for the
// outside detector (its editor ".ql-editor", scan button ".mt-1" and a
// result ".mr-1" that shows "…%" a moment after the scan starts, the editor's
// content posted to "/scanned" at the scan), AI_DETECTOR_URL pointing at one
// of them, the server as the API with a signed-in user, the app clock a
// FakeClock, the reads of the outcome on a FakeClock of their own, and the
// console lines.
#include "instant_creation/result/services/ai_detector_script.h"
#include "instant_creation/result/services/ai_detector_web_view.h"
#include "instant_creation/result/services/ai_score_api.h"
#include "instant_creation/result/views/ai_detector_page.h"

#include "core/config/environment_file.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/hover/tap_area.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "platform/webview/web_view.h"
#include "records/json_parse.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"

#include <QElapsedTimer>
#include <QPointer>

#include <gtest/gtest.h>

#include <string>

namespace mofan::test {

inline constexpr int kDetectorEngineLimitMs = 60000;
// The script's own waits before a score can show: about five seconds.
inline constexpr int kDetectorScriptLimitMs = 40000;

inline std::string detectorFixture(const std::string& score, bool withEditor = true)
{
    const std::string editor = withEditor ? R"(<div class="ql-editor" contenteditable="true"><p><br></p></div>)" : "";
    return R"(<!doctype html><html><head><meta charset="utf-8"><title>detector</title></head><body>)" + editor
        + R"(<button class="mt-1">Scan</button>
<script>
document.querySelector('.mt-1').addEventListener('click', function () {
  var editor = document.querySelector('.ql-editor');
  fetch('/scanned', {method: 'POST', body: JSON.stringify({html: editor.innerHTML, text: editor.textContent})});
  var result = document.createElement('span');
  result.className = 'mr-1';
  result.textContent = '分析中';
  document.body.appendChild(result);
  setTimeout(function () { result.textContent = ')"
        + score + R"(%'; }, 600);
});
</script></body></html>)";
}

class AiDetectorEnv : public WithFakeClock, protected ApiEnv {
protected:
    static inline const std::string kScorePath = kCreateAiScorePath.toStdString();

    void SetUp() override
    {
        try {
            controller_ = defaultWebViewFactory()();
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no web engine in this build: " << e.what();
        }
        const auto page = [](const std::string& body) { return Reply::text(body, 200, "text/html; charset=utf-8"); };
        server_.reply("GET", "/detector", page(detectorFixture("57")));
        server_.reply("GET", "/detector-zero", page(detectorFixture("0")));
        server_.reply("GET", "/detector-bare", page(detectorFixture("57", false)));
        server_.reply("POST", "/scanned", Reply::text("ok"));
        server_.replyJson("POST", kScorePath, ok(nullptr));
        signIn(Json{{"uuid", "u1"}, {"token", "tok-1"}});
        loading_ = controller_->listenLoadingState([this](WebViewLoadingState state) {
            if (state == WebViewLoadingState::navigationCompleted)
                ++completions_;
        });
        window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light));
        window_.resize(1000, 700);
        showActive(&window_);
    }
    void TearDown() override
    {
        if (page_)
            page_->goBack();
        processPendingEvents();
        loading_.cancel();
        if (controller_)
            runTask(disposeWebViewController(controller_));
        EnvironmentFile::instance().setValues({});
        processPendingEvents(); // the page goes before the engine shuts down
    }

    // The page's detector view readied on a fixture, as the instant-creation
    // page does when it starts.
    void readyDetector(const QString& path)
    {
        EnvironmentFile::instance().setValues({{QStringLiteral("AI_DETECTOR_URL"), server_.url(path).toString()}});
        ASSERT_TRUE(runTask(initAiDetectorWebView(controller_), kDetectorEngineLimitMs));
        ASSERT_TRUE(pumpUntil([&] { return completions_ >= 1; }, kDetectorEngineLimitMs));
    }

    // "GPTZero 检测" with creation "42" open and its text streamed in one piece.
    AiDetectorPage* open(const QString& text)
    {
        TDWIMAiRagCreation creation;
        creation.id = QStringLiteral("42");
        TextChunkEvent chunk;
        chunk.data.text = text;
        page_ = buildAiDetectorScript(&window_, Nullable<TDWIMAiRagCreation>(creation), {chunk}, controller_,
                                      [this](int score) { scores_ << score; }, pollClock_);
        processPendingEvents();
        return page_;
    }

    QStringList attemptLines() const
    {
        QStringList lines;
        for (const QString& text : console_.texts())
            if (text.contains(QStringLiteral("次尝试获取结果")))
                lines << text;
        return lines;
    }
    QStringList outcomeLines() const
    {
        QStringList lines;
        for (const QString& text : console_.texts())
            if (text.contains(QStringLiteral("获取到结果: ")))
                lines << text;
        return lines;
    }
    void waitForAttempts(qsizetype count)
    {
        ASSERT_TRUE(pumpUntil([&] { return attemptLines().size() >= count; }, kDetectorEngineLimitMs))
            << attemptLines().join('\n').toStdString();
        processPendingEvents();
        ASSERT_EQ(attemptLines().size(), count);
    }
    // Once the page waits between two reads, the next read.
    void nextAttempt()
    {
        ASSERT_TRUE(pumpUntil([&] { return pollClock_->activeTimerCount() == 1; }, kDetectorEngineLimitMs));
        pollClock_->advance(AiDetectorSession::kAttemptGapMs);
    }
    // Moves the reads' clock on by `ms`, whatever waits on it.
    void advancePolls(qint64 ms)
    {
        processPendingEvents();
        pollClock_->advance(ms);
        processPendingEvents();
    }
    // Waits in real time until the script has left its outcome in the page.
    void waitForOutcomeInPage()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kDetectorScriptLimitMs) {
            const Json outcome = runTask(controller_->executeScript(kAiDetectorOutcomeScript));
            if (outcome.is_string() && outcome.get<std::string>() != "null")
                return;
            pumpUntil([] { return false; }, 200);
        }
        FAIL() << "the script left no outcome";
    }
    // The editor's content when the fixture's scan started: {"html", "text"}.
    std::vector<Json> scans() const
    {
        std::vector<Json> out;
        for (const auto& request : server_.requestsTo("/scanned"))
            out.push_back(parseJsonText(request.body));
        return out;
    }
    std::vector<Json> savedScores() const
    {
        std::vector<Json> out;
        for (const auto& request : server_.requestsTo(kScorePath))
            out.push_back(request.json());
        return out;
    }

    ConsoleCapture console_;
    // The page's waits between reads of the outcome, apart from the app clock
    // that runs the spinner.
    std::shared_ptr<FakeClock> pollClock_ = std::make_shared<FakeClock>();
    std::shared_ptr<WebView> controller_;
    Subscription loading_;
    int completions_ = 0;
    ThemedFrame window_;
    QPointer<AiDetectorPage> page_;
    QList<int> scores_;
};

} // namespace mofan::test
