/*
 * Turns the first completed navigation into at most one score. start() subscribes to the view,
 * whose event starts pollAiDetectorResult; that hands the outcome text to applyAiDetectorResult,
 * which emits the score and then goes on to saveAiScore. The coroutines keep the session alive
 * through keepAlive(), and polling checks isClosed() again after its waits, since the page can
 * close the session during them.
 */
#include "instant_creation/result/state/ai_detector_session.h"

#include "instant_creation/result/services/ai_detector_script.h"
#include "instant_creation/result/services/ai_score_api.h"

#include "core/clock/clock.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "platform/webview/web_view.h"
#include "records/json_parse.h"

#include <exception>
#include <optional>

namespace mofan {

AiDetectorSession::AiDetectorSession(AiDetectorParams params)
    : Cubit(AiDetectorState{}), params_(std::move(params))
{
    if (!params_.clock)
        params_.clock = Clock::sharedInstance();
}

void AiDetectorSession::start()
{
    loadingSubscription_.cancel();
    const std::shared_ptr<WebView>& controller = params_.controller;
    if (!controller || isClosed())
        return;
    // Held weakly, so following the view's events does not by itself keep the session alive.
    const std::weak_ptr<AiDetectorSession> weak =
        std::static_pointer_cast<AiDetectorSession>(keepAlive());
    // Subscribed before the reload below, so its completed navigation cannot be missed.
    loadingSubscription_ = controller->listenLoadingState([this, weak](WebViewLoadingState loading) {
        const std::shared_ptr<AiDetectorSession> self = weak.lock();
        if (!self || loading != WebViewLoadingState::navigationCompleted || isClosed() || state().hasRun)
            return;
        runDetached(pollAiDetectorResult());
    });
    if (controller->isInitialized() && !controller->isDisposed())
        controller->reload();
}

void AiDetectorSession::onClosed()
{
    loadingSubscription_.cancel();
    Cubit::onClosed();
}

void AiDetectorSession::stopDetecting()
{
    AiDetectorState next = state();
    next.detecting = false;
    emit(std::move(next));
}

QCoro::Task<> AiDetectorSession::pollAiDetectorResult()
{
    auto self = keepAlive();
    if (isClosed() || state().hasRun)
        co_return;
    // Set before the first co_await: another completed navigation during the script's start finds
    // hasRun true and is ignored.
    AiDetectorState running = state();
    running.hasRun = true;
    emit(std::move(running));
    const std::shared_ptr<WebView> controller = params_.controller;
    const std::shared_ptr<Clock> clock = params_.clock;
    try {
        // Returns at once: the script goes on in the page by itself.
        const QString script = params_.script;
        co_await controller->executeScript(script);
        for (int attempt = 1; attempt <= kMaxAttempts && !isClosed(); ++attempt) {
            logInfo(QStringLiteral("第 ") + QString::number(attempt) + QStringLiteral(" 次尝试获取结果"));
            const QString read = kAiDetectorOutcomeScript;
            const Json outcome = co_await controller->executeScript(read);
            // JSON null or the text "null" means not ready yet; other text, even empty, ends the
            // polling.
            if (outcome.is_string() && outcome.get<std::string>() != "null") {
                const QString text = QString::fromStdString(outcome.get<std::string>());
                logInfo(QStringLiteral("获取到结果: ") + text);
                if (!isClosed())
                    co_await applyAiDetectorResult(text);
                // Skips the stopDetecting() below, since applyAiDetectorResult ends detecting
                // itself.
                co_return;
            }
            // The wait also follows the tenth read, so without an outcome detecting ends after
            // about 10 x 1000 ms plus the reads.
            if (!isClosed())
                co_await clock->delay(kAttemptGapMs);
        }
    } catch (const std::exception& e) {
        logError(QStringLiteral("AI 检测结果读取失败: ") + QString::fromUtf8(e.what()));
    }
    if (!isClosed())
        stopDetecting();
}

QCoro::Task<> AiDetectorSession::applyAiDetectorResult(QString outcome)
{
    auto self = keepAlive();
    std::optional<qint64> score;
    const std::optional<Json> decoded = parseJson(outcome.toUtf8());
    if (decoded && decoded->is_object()) {
        const auto success = decoded->find("success");
        const auto value = decoded->find("score");
        // {"success": true, "score": 87} gives 87; a score of 87.5 or "87" is no JSON integer and
        // leaves the optional empty.
        if (success != decoded->end() && success->is_boolean() && success->get<bool>() && value != decoded->end()
            && value->is_number_integer())
            score = value->get<qint64>();
    }
    if (isClosed())
        co_return;
    if (!score) {
        stopDetecting();
        co_return;
    }
    // One emit carries both changes, and it comes before the save, so a slow or failed save does
    // not hold back the shown score.
    AiDetectorState shown = state();
    shown.score = Option<qint64>::some(*score);
    shown.detecting = false;
    emit(std::move(shown));
    co_await saveAiScore(*score);
    // Reached after a failed save too, because saveAiScore catches and logs the exception.
    if (const auto onScore = params_.onScore)
        onScore(int(*score));
}

QCoro::Task<> AiDetectorSession::saveAiScore(qint64 score)
{
    auto self = keepAlive();
    try {
        co_await postAiScore(params_.creationId, score);
    } catch (const std::exception& e) {
        logError(QStringLiteral("更新 AI 评分失败: ") + QString::fromUtf8(e.what()));
    }
}

} // namespace mofan
