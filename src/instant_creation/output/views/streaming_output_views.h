#pragma once
// The live views of a generation that is still arriving: they listen to the
// run's events, keep what arrived in a queue and type it out piece by piece
// (a piece is shown whole, then "..." stays behind it for the piece's
// length times the pace: 20 ms a character for a completion, 5 ms for a long
// text), and raise their completed flag once the stream has ended and
// everything is shown. The reasoning inside the text shows apart while it
// streams. StreamingOutputFrame puts a live view in a card with a turning
// multicoloured border.
#include "core/api/stream/workflow_event.h"
#include "core/clock/timer_handle.h"
#include "records/broadcast.h"
#include "records/live_event_stream.h"

#include <QFrame>
#include <QString>

#include <deque>
#include <functional>
#include <memory>

class QLabel;

namespace mofan {

class AiAnswerFeed;
class AiStreamedText;
class ClockAnimation;
class Clock;

// The flag a live view raises once everything is shown.
class CompletedFlag {
public:
    bool value() const { return value_; }
    void set(bool value)
    {
        if (value == value_)
            return;
        value_ = value;
        changes_.emit(value);
    }
    [[nodiscard]] Subscription listen(std::function<void(bool)> fn) { return changes_.listen(std::move(fn)); }

private:
    bool value_ = false;
    Broadcast<bool> changes_;
};

inline const QString kCompletionStreamErrorPrefix = QStringLiteral("Error in completion stream: ");
inline const QString kCompletionSetupErrorPrefix = QStringLiteral("Error setting up completion stream: ");
inline const QString kChunkProcessingErrorPrefix = QStringLiteral("Error processing chunks: ");
inline const QString kCompletedFlagErrorPrefix = QStringLiteral("Error updating isCompletedNotifier: ");

// The state and look both live views share: a card with the reasoning
// block (shown while there is reasoning; it cannot fold) and the answer.
class StreamingTextView : public QFrame {
    Q_OBJECT
public:
    static constexpr qint64 kIdleCheckMs = 100;

    ~StreamingTextView() override;

    // The answer as shown, "..." included while a piece's pause runs.
    QString shownText() const;
    QString shownAnswer() const;
    QString shownThinking() const { return shownThinking_; }
    const QString& currentChunk() const { return currentChunk_; }
    bool isStreamDone() const { return streamDone_; }
    std::size_t queuedPieces() const { return queue_.size(); }
    qint64 pausePerCharacterMs() const { return pauseMs_; }
    AiStreamedText* answerView() const { return answer_; }

Q_SIGNALS:
    // After every change of what is shown.
    void shownChanged();

protected:
    StreamingTextView(qint64 pauseMs, std::shared_ptr<CompletedFlag> completed, std::shared_ptr<Clock> clock,
                      QWidget* parent);

    void enqueue(const QString& piece);
    void endStream();
    void startTyping();
    void markCompleted();

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

    Subscription subscription_;

private:
    void step();
    void endPause();
    void showAccumulated();
    void applyTheme();

    qint64 pauseMs_;
    std::shared_ptr<CompletedFlag> completed_;
    std::shared_ptr<Clock> clock_;
    std::deque<QString> queue_;
    QString currentChunk_;
    QString shownThinking_;
    bool streamDone_ = false;
    std::unique_ptr<AiAnswerFeed> feed_;
    qsizetype answerLength_ = 0;
    TimerHandle timer_;
    QWidget* thinkingBlock_ = nullptr;
    QLabel* thinkingText_ = nullptr;
    AiStreamedText* answer_ = nullptr;
};

// A "completion" run as it streams: the answers of its message events.
class CompletionStreamView : public StreamingTextView {
    Q_OBJECT
public:
    static constexpr qint64 kPauseMs = 20;
    CompletionStreamView(LiveStream<MessageEvent> stream, std::shared_ptr<CompletedFlag> isCompletedNotifier,
                         std::shared_ptr<Clock> clock = {}, QWidget* parent = nullptr);
};

// A "longtext" run as it streams: the texts of its text_chunk events.
class LongTextStreamView : public StreamingTextView {
    Q_OBJECT
public:
    static constexpr qint64 kPauseMs = 5;
    LongTextStreamView(LiveStream<TextChunkEvent> stream, std::shared_ptr<CompletedFlag> isCompletedNotifier,
                       std::shared_ptr<Clock> clock = {}, QWidget* parent = nullptr);
};

// A rounded card (radius 16) with 16 around it whose border turns once
// every 3 seconds in eight colours (a set for light and one for dark).
class StreamingOutputFrame : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kTurnMs = 3000;

    StreamingOutputFrame(QWidget* child, bool dark, QWidget* parent = nullptr);
    ~StreamingOutputFrame() override;

    QWidget* child() const { return child_; }
    bool isDark() const { return dark_; }
    void setDark(bool dark);
    // Where the border has turned to (0 to 1).
    double progress() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* child_;
    bool dark_;
    std::unique_ptr<ClockAnimation> turn_;
};

} // namespace mofan
