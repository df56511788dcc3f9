#pragma once
// The pieces of a card's conversation on its run page: the grey chip with a
// record's time (or a label such as "当前会话"), the user's request as a
// bubble on the right, what stands in for the answer while the card
// generates, and the card's introduction with the way into its history.
#include "agents_market/models/ai_card.h"
#include "instant_creation/output/views/streaming_output_views.h"

#include "core/api/stream/workflow_event.h"
#include "records/maybe.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace mofan {

class Clock;
class CompletedFlag;
class GeneralButton;
class GeneralText;
class StreamingOutputFrame;
class StreamingTextView;

inline const QString kCurrentConversationLabel = QStringLiteral("当前会话");
inline const QString kResumeTitle = QStringLiteral("恢复上次的生成内容...");
inline const QString kResumeNote = QStringLiteral("正在查询上次的生成结果，稍等片刻");
inline const QString kProcessingHint = QStringLiteral("处理中...");
inline const QString kShowHistoryText = QStringLiteral("查看历史对话");
inline const QString kContinueHistoryText = QStringLiteral("继续对话历史");
inline const QString kLoadMoreHistoryText = QStringLiteral("加载更多历史");
inline const QString kNoMoreHistoryText = QStringLiteral("没有更多历史记录");

class ConversationDateChip : public QWidget {
    Q_OBJECT
public:
    // The label when one is given, else the date text as lists show times.
    ConversationDateChip(const Nullable<QString>& label, const QString& dateText, QWidget* parent = nullptr);
    QString text() const;

private:
    GeneralText* text_ = nullptr;
};

class UserPromptBubble : public QWidget {
    Q_OBJECT
public:
    explicit UserPromptBubble(const QString& text, QWidget* parent = nullptr);
    QString text() const { return text_; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int bubbleWidth(int width) const;

    QString text_;
    QWidget* bubble_ = nullptr;
    QLabel* label_ = nullptr;
    int textWidth_ = 0;
};

class GeneratingView : public QWidget {
    Q_OBJECT
public:
    enum class Face { resume, liveLongText, liveCompletion, hint };

    struct Params {
        Face face = Face::hint;
        // The card's processing hint; "处理中..." when empty.
        QString hintText {};
        LiveStream<TextChunkEvent> chunks {};
        LiveStream<MessageEvent> messages {};
        // Paces the live typing; empty: the app's clock.
        std::shared_ptr<Clock> clock {};
    };

    // A card whose generation is polled in the background shows the resume
    // placeholder; otherwise the card's render mode decides.
    static Face faceFor(bool pendingTask, const Nullable<QString>& renderMode);

    explicit GeneratingView(Params params, QWidget* parent = nullptr);
    ~GeneratingView() override;

    Face face() const { return face_; }
    // The live view while it shows (it goes once everything is typed out).
    StreamingTextView* liveView() const;
    bool showsLiveView() const;
    const std::shared_ptr<CompletedFlag>& completedFlag() const { return completed_; }
    // The texts of the resume and hint bubbles.
    QStringList bubbleTexts() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* progressBubble(const QString& title, const QString& note);

    Face face_;
    std::shared_ptr<CompletedFlag> completed_;
    StreamingOutputFrame* frame_ = nullptr;
    StreamingTextView* live_ = nullptr;
    Subscription completedSubscription_;
    QStringList bubbleTexts_;
};

// The head of a listed history: "加载更多历史" while an older page may
// exist, else the grey "没有更多历史记录".
class HistoryPagingRow : public QWidget {
    Q_OBJECT
public:
    HistoryPagingRow(bool hasMore, std::function<void()> onLoadMore, QWidget* parent = nullptr);

    // Null at the end of the history.
    GeneralButton* loadMoreButton() const { return button_; }
    QString text() const;

private:
    GeneralButton* button_ = nullptr;
    GeneralText* end_ = nullptr;
};

class AgentIntroPanel : public QWidget {
    Q_OBJECT
public:
    struct Params {
        AICard card {};
        int historyCount = 0;
        // The card page remembers the history as opened for this card.
        bool historyOpened = false;
        std::function<void()> onShowHistory {};
    };

    explicit AgentIntroPanel(Params params, QWidget* parent = nullptr);

    // Null without a history.
    GeneralButton* historyButton() const { return historyButton_; }
    GeneralText* countText() const { return count_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GeneralButton* historyButton_ = nullptr;
    GeneralText* count_ = nullptr;
};

} // namespace mofan
