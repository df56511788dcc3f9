#pragma once
// What an AI image block shows while the server makes its picture: the
// prompt and a progress line. It follows the block's task by polling every
// 3 s from its start (a reopened document's block is followed again) until
// the node leaves generating; a completed picture reloads the points
// balance. A poll that falls due while the previous one still waits is
// skipped, and the poll stops with the view. There is no stop button.
#include "ai_editing/image/ai_image_view_parts.h"
#include "core/clock/timer_handle.h"
#include "records/broadcast.h"

#include <QString>

#include <memory>

namespace mofan {

class AiImageGenerationService;
class EditorState;
class GeneralText;
class LoadingSpinner;
class Node;

class AiImageGeneratingView : public AiImageBlockPart {
    Q_OBJECT
public:
    static constexpr int kMinHeight = 150;
    static constexpr qint64 kPollIntervalMs = 3000;
    static constexpr int kPromptMaxLines = 6;
    static inline const QString kTitle = QStringLiteral("AI生图");
    static inline const QString kPromptLabel = QStringLiteral("提示词：");
    static inline const QString kProgressText = QStringLiteral("AI正在生成图片...");

    AiImageGeneratingView(const Node& node, std::shared_ptr<EditorState> editor,
                          std::shared_ptr<AiImageGenerationService> service, QWidget* parent = nullptr);
    ~AiImageGeneratingView() override;

    // Polls at once and then every 3 s (an earlier timer is cancelled).
    void startImageTaskPolling();
    void stopImageTaskPolling();
    bool isPolling() const { return timer_.isActive(); }
    // A poll waits for the server.
    bool isAsking() const { return asking_; }

    AiImageHeader* header() const { return header_; }
    // The prompt as shown; empty while the block has none.
    QString shownPrompt() const;
    QString progressText() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void startIfGenerating();
    void pollImageTaskOnce();
    void nodeUpdated(const Node& node);
    void showPrompt(const Node& node);
    void refreshPointsAfterImage();
    void applyTheme();

    Subscription updates_;
    TimerHandle startCheck_;
    TimerHandle timer_;
    TimerHandle pollNow_;
    bool asking_ = false;

    AiImageHeader* header_ = nullptr;
    QWidget* promptSection_ = nullptr;
    GeneralText* promptLabel_ = nullptr;
    GeneralText* prompt_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    GeneralText* progress_ = nullptr;
};

} // namespace mofan
