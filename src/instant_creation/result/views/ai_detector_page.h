#pragma once
// The page of the outside AI-text detector over the instant-creation page:
// a header with the way back, the title "GPTZero 检测" and "访问官网" (the
// detector's site in the browser), and the detector's page in the
// instant-creation page's web view, with a spinner over it while it detects
// and, once a score is known, a card 32 from the top and the right with
// "AI 生成概率: " and the score. What it does is AiDetectorSession's; the
// page makes one when it opens and closes it when it goes.
#include "instant_creation/result/state/ai_detector_session.h"

#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "core/api/stream/workflow_event.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"
#include "records/maybe.h"

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace mofan {

class Clock;
class GeneralButton;
class LoadingSpinner;
class TapArea;
class WebView;

struct AiDetectorPageParams {
    QString script;
    std::shared_ptr<WebView> controller;
    QString creationId;
    std::function<void(int score)> onScore;
    // "访问官网"; the detector's address when empty.
    QUrl website;
    // The waits between reads of the outcome; the app clock when null.
    std::shared_ptr<Clock> clock;
};

class AiDetectorPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 56;
    static constexpr int kHeaderPadding = spaceStep::kLg;
    static constexpr int kTitleSize = typeStep::kTitle;
    static constexpr int kTitleGap = spaceStep::kMd;
    static constexpr int kBackIconSize = 20;
    static constexpr int kSpinnerSize = 36;
    static constexpr int kScoreInset = spaceStep::k3xl;
    static constexpr int kScoreTextSize = typeStep::kSubtitle;
    static constexpr QMargins kScorePadding = QMargins(spaceStep::kLg, spaceStep::kMd, spaceStep::kLg, spaceStep::kMd);
    static inline const QString kTitle = QStringLiteral("GPTZero 检测");
    static inline const QString kWebsiteText = QStringLiteral("访问官网");
    static inline const QString kScorePrefix = QStringLiteral("AI 生成概率: ");

    explicit AiDetectorPage(AiDetectorPageParams params, QWidget* parent = nullptr);
    ~AiDetectorPage() override;

    const std::shared_ptr<AiDetectorSession>& session() const { return session_; }
    bool isDetecting() const;
    // The spinner over the detector's page, shown while detecting.
    LoadingSpinner* spinner() const { return spinner_; }
    // "AI 生成概率: N%" once a score is known, else "".
    QString scoreText() const;
    QWidget* scoreCard() const { return scoreCard_; }
    // The web view's widget; nullptr when the view is not initialised.
    QWidget* webWidget() const { return web_; }
    TapArea* backButton() const { return back_; }
    GeneralButton* websiteButton() const { return website_; }
    // What the back button does: closes the page.
    void goBack();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void render(const AiDetectorState& state);
    void placeBody();
    void openWebsite();

    AiDetectorPageParams params_;
    std::shared_ptr<AiDetectorSession> session_;
    Subscription subscription_;
    QWidget* body_ = nullptr;
    QPointer<QWidget> web_;
    LoadingSpinner* spinner_ = nullptr;
    QWidget* scoreCard_ = nullptr;
    QLabel* score_ = nullptr;
    TapArea* back_ = nullptr;
    GeneralButton* website_ = nullptr;
};

// The result page's "GPTZero 检测": the open creation's streamed text into
// the automation script, then the page over the whole of `context`'s window
// (in its overlay layer; Escape goes back too), reusing the instant-creation page's detector view. Without
// an open creation it shows the error toast "没有指定数据" and opens
// nothing. The page is returned (nullptr when none opened); it closes by
// itself.
AiDetectorPage* buildAiDetectorScript(QWidget* context, const Nullable<TDWIMAiRagCreation>& openCreation,
                                      const QList<TextChunkEvent>& chunks, std::shared_ptr<WebView> controller,
                                      std::function<void(int score)> onScore, std::shared_ptr<Clock> clock = {});

} // namespace mofan
