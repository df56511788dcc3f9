#pragma once
// What an AI assistant block shows while its run is under way: the answer as
// it streams in with the reasoning apart, a stop button (and Escape), and,
// for a block that was left processing, the poll of its task on the server.
#include "ai_editing/shared/thinking_text.h"
#include "core/clock/timer_handle.h"
#include "records/broadcast.h"

#include "records/json_fwd.h"

#include <QFrame>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QScrollArea;

namespace mofan {

class AiAnswerFeed;
class AiNodeService;
class AiOperationBadge;
class AiReasoningSection;
class AiStreamedText;
class AiTaskPoller;
class ClockAnimation;
class EditorState;
class GeneralText;
class Node;
class TooltipIconButton;

class AiProcessingView : public QFrame {
    Q_OBJECT
public:
    static constexpr int kMinHeight = 60;
    static constexpr int kMaxHeight = 600;
    static constexpr qint64 kScrollMs = 200;
    static inline const QString kWritingText = QStringLiteral("AI正在写作...");
    static inline const QString kStopTooltip = QStringLiteral("停止生成 (ESC)");
    static inline const QString kThinkingLabel = QStringLiteral("思考:");

    struct Params {
        std::shared_ptr<EditorState> editor;
        std::shared_ptr<AiNodeService> service;
        // The stop: the block view asks its service to stop the task.
        std::function<void()> onCancel;
    };

    AiProcessingView(const Node& node, Params params, QWidget* parent = nullptr);
    ~AiProcessingView() override;

    QString title() const;
    // The reasoning and the answer as shown.
    QString reasoningText() const;
    QString answerText() const;
    bool isReasoningShown() const;
    bool isFooterShown() const;
    TooltipIconButton* stopButton() const { return stopButton_; }
    QScrollArea* scrollArea() const { return scroll_; }
    const std::shared_ptr<AiTaskPoller>& poller() const { return poller_; }

    // Stops the run when the block has a task id (the button and Escape).
    void stop();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build(const Node& node);
    void refresh(const Node& node);
    // The block read again from the editor (after a write of the poll).
    void refreshFromEditor();
    void showAnswerOf(const Json& attributes);
    void scrollToEndLater();
    void applyTheme();

    QString nodeId_;
    Params params_;
    std::weak_ptr<EditorState> editor_;
    bool processing_ = false;
    QString taskId_;
    bool hasTaskId_ = false;

    AiOperationBadge* badge_ = nullptr;
    GeneralText* title_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    AiReasoningSection* reasoning_ = nullptr;
    AiStreamedText* answer_ = nullptr;
    QWidget* footer_ = nullptr;
    TooltipIconButton* stopButton_ = nullptr;

    // What of the block's answer has been taken in: its UTF-8 text, split as
    // it came, and how much of the answer is shown for good.
    std::string consumed_;
    std::unique_ptr<AiAnswerFeed> feed_;

    std::shared_ptr<AiTaskPoller> poller_;
    Subscription changes_;
    std::unique_ptr<ClockAnimation> scrollAnimation_;
    int scrollFrom_ = 0;
    TimerHandle scrollLater_;
    TimerHandle focusLater_;
};

} // namespace mofan
