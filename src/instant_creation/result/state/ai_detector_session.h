#pragma once
// One opening of the detector's page: from its start until the page closes.
// It reloads the detector's page in the instant-creation page's web view;
// the first completed navigation runs the automation script once, then the
// outcome is read back up to 10 times, 1 s apart, until the script has left
// one. A score is shown, saved with the creation and handed to onScore; a
// failed outcome, no outcome within the attempts or a failing web view end
// detecting without a score. Detecting ends exactly once.
//
// Closing the session is the page going: the attempts stop, nothing more is
// shown or saved, the web view's events are no longer followed. The view
// stays the page's, ready for the next opening.
#include "core/state/cubit.h"
#include "records/broadcast.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class Clock;
class WebView;

struct AiDetectorState {
    bool detecting = true;
    // The script has been started for this opening.
    bool hasRun = false;
    Option<qint64> score;
};
MOFAN_RECORD(AiDetectorState, detecting, hasRun, score)

struct AiDetectorParams {
    QString script;
    std::shared_ptr<WebView> controller;
    QString creationId;
    std::function<void(int score)> onScore;
    // The waits between attempts; the app clock when null.
    std::shared_ptr<Clock> clock;
};

class AiDetectorSession : public Cubit<AiDetectorState> {
public:
    static constexpr int kMaxAttempts = 10;
    static constexpr qint64 kAttemptGapMs = 1000;

    explicit AiDetectorSession(AiDetectorParams params);

    // Follows the view's loading states and reloads its page (when the view
    // is initialised; else no navigation completes and detecting goes on
    // until the page closes).
    void start();

    // Runs the script, then reads the outcome: "第 n 次尝试获取结果" per
    // attempt and "获取到结果: " with the outcome, as info lines.
    QCoro::Task<> pollAiDetectorResult();
    // The outcome text: a JSON object with "success" true and an integer
    // "score" shows the score, saves it and calls onScore; anything else
    // ends detecting without a score.
    QCoro::Task<> applyAiDetectorResult(QString outcome);
    // Saves the score with the creation; a failure is logged as
    // "更新 AI 评分失败: " with the error and changes nothing shown.
    QCoro::Task<> saveAiScore(qint64 score);

    const QString& script() const { return params_.script; }

protected:
    void onClosed() override;

private:
    void stopDetecting();

    AiDetectorParams params_;
    Subscription loadingSubscription_;
};

} // namespace mofan
