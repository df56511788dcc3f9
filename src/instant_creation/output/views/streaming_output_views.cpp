/*
 * Types a live answer piece by piece and draws the card and the turning border around it. The
 * stream views subscribe in their constructors and their callbacks only fill a queue or mark the
 * stream as ended. A timer loop in StreamingTextView takes one piece at a time, shows it with a
 * typing mark, waits in proportion to its length, removes the mark and goes on. When the queue is
 * empty and the stream has ended, the loop stops and sets the completed flag. Subscribing comes
 * before startTyping, and both painters fill only the exposed rows.
 */
#include "instant_creation/output/views/streaming_output_views.h"

#include "ai_editing/assistant/ai_view_parts.h"
#include "core/clock/clock.h"
#include "core/logging/log.h"
#include "kit/animation/clock_animation.h"
#include "kit/icons/material_icon.h"
#include "kit/painters/rotating_gradient_border_painter.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {

const QString kTypingMark = QStringLiteral("...");
constexpr int kLiveCardPadding = spaceStep::kLg;
constexpr double kLiveCardRadius = 12;
constexpr int kLiveTextSize = typeStep::kBody;
constexpr int kLiveThinkingIcon = 16;
constexpr int kLiveThinkingInset = spaceStep::kMd;
constexpr int kLiveThinkingLine = 2;
constexpr int kFrameSpace = spaceStep::kLg;
constexpr double kFrameRadius = 16;
// The border's outline lies this far outside the card on each side, within the margin of
// kFrameSpace around the child.
constexpr double kFrameBorderGrowth = 1.5;

} // namespace

StreamingTextView::StreamingTextView(qint64 pauseMs, std::shared_ptr<CompletedFlag> completed,
                                     std::shared_ptr<Clock> clock, QWidget* parent)
    : QFrame(parent), pauseMs_(pauseMs), completed_(std::move(completed)),
      clock_(clock ? std::move(clock) : Clock::sharedInstance()), feed_(std::make_unique<AiAnswerFeed>())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kLiveCardPadding, kLiveCardPadding, kLiveCardPadding, kLiveCardPadding);
    column->setSpacing(spaceStep::kSm);

    thinkingBlock_ = new QWidget;
    thinkingBlock_->setObjectName(QStringLiteral("liveThinking"));
    auto* thinking = new QVBoxLayout(thinkingBlock_);
    thinking->setContentsMargins(kLiveThinkingInset, 0, 0, 0);
    thinking->setSpacing(spaceStep::kXs);
    auto* header = new QHBoxLayout;
    header->setSpacing(spaceStep::kXs);
    const QColor amber = themeOf(this).fixedColors.reasoningAccent;
    header->addWidget(materialIcon(material::kLightbulbOutline, kLiveThinkingIcon, amber));
    header->addWidget(new GeneralText({.text = QStringLiteral("推理思考:"), .fontSize = kLiveTextSize, .color = amber}));
    header->addStretch(1);
    thinking->addLayout(header);
    thinkingText_ = new QLabel;
    thinkingText_->setWordWrap(true);
    thinkingText_->setTextFormat(Qt::PlainText);
    thinking->addWidget(thinkingText_);
    // Stays hidden until the first reasoning arrives, so an answer without any shows neither the
    // header nor the line drawn beside it.
    thinkingBlock_->hide();
    column->addWidget(thinkingBlock_);

    answer_ = new AiStreamedText;
    answer_->setObjectName(QStringLiteral("liveAnswer"));
    QFont font = answer_->font();
    font.setPixelSize(kLiveTextSize);
    answer_->setFont(font);
    column->addWidget(answer_);
    // Comes last because it needs both the answer and the reasoning label.
    applyTheme();
}

StreamingTextView::~StreamingTextView()
{
    // Disposal ends the loop (the timer) and the listening.
    timer_ = TimerHandle();
    // The callbacks of the timer and of the subscription capture this, so neither may fire once
    // the view is gone.
    subscription_.cancel();
}

// Includes the typing mark while a piece is held: with "abc" typed this gives "abc..." and
// shownAnswer gives "abc".
QString StreamingTextView::shownText() const
{
    return answer_->text();
}

QString StreamingTextView::shownAnswer() const
{
    return answer_->text().left(answerLength_);
}

void StreamingTextView::enqueue(const QString& piece)
{
    queue_.push_back(piece);
}

// Only leaves a note for the loop. Pieces still queued are typed first, and the completed flag
// follows after them.
void StreamingTextView::endStream()
{
    streamDone_ = true;
}

void StreamingTextView::startTyping()
{
    step();
}

// One turn of the loop. It looks at the queue before streamDone_, so an ended stream still has its
// remaining pieces shown.
void StreamingTextView::step()
{
    if (!queue_.empty()) {
        currentChunk_ = std::move(queue_.front());
        queue_.pop_front();
        showAccumulated();
        // The length counts UTF-16 units: 5 of them at 20 ms each hold the piece for 100 ms.
        // currentChunk_ must therefore stay filled until here.
        const qint64 pause = currentChunk_.size() * pauseMs_;
        timer_ = clock_->singleShot(pause, [this] { endPause(); });
        return;
    }
    if (!streamDone_) {
        // Nothing to type yet, so the queue is looked at again after kIdleCheckMs; enqueue itself
        // does not wake the loop.
        timer_ = clock_->singleShot(kIdleCheckMs, [this] { step(); });
        return;
    }
    // No timer is set after this, so a piece queued later would not be shown.
    timer_ = TimerHandle();
    markCompleted();
}

void StreamingTextView::endPause()
{
    currentChunk_.clear();
    // Cuts the mark off before the next piece is appended; otherwise the dots would stay in the
    // middle of the answer. "Hello..." is cut back to its 5 characters.
    answer_->truncate(answerLength_);
    Q_EMIT shownChanged();
    step();
}

void StreamingTextView::showAccumulated()
{
    feed_->append(currentChunk_, *answer_);
    // Measured between the piece and the mark, so that endPause and shownAnswer know where the
    // real text ends.
    answerLength_ = answer_->length();
    answer_->append(kTypingMark);

    const QString thinking = feed_->thinking().valueOr(QString());
    // The label gets the whole reasoning each time, so it is left alone when a piece added none.
    // Null counts as empty.
    if (thinking != shownThinking_) {
        shownThinking_ = thinking;
        thinkingText_->setText(thinking);
        thinkingBlock_->setVisible(!thinking.isEmpty());
    }
    // Sent after the answer and the reasoning are both up to date, so a listener reads a
    // consistent state.
    Q_EMIT shownChanged();
}

void StreamingTextView::markCompleted()
{
    try {
        if (completed_)
            completed_->set(true);
    } catch (const std::exception& error) {
        // The flag's exception is logged and goes no further, because this runs from a timer
        // callback or a constructor.
        logError(kCompletedFlagErrorPrefix + QString::fromUtf8(error.what()));
    }
}

void StreamingTextView::applyTheme()
{
    const AppTheme& theme = themeOf(this);
    answer_->setTextColor(theme.colors.text);
    QPalette palette = thinkingText_->palette();
    palette.setColor(QPalette::WindowText, theme.colors.hint);
    thinkingText_->setPalette(palette);
    QFont font = thinkingText_->font();
    font.setPixelSize(kLiveTextSize);
    thinkingText_->setFont(font);
}

void StreamingTextView::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTheme();
}

void StreamingTextView::paintEvent(QPaintEvent* event)
{
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the exposed rows of a card that may be far taller than the view.
    const QRect exposed = event->rect();
    QPainterPath card;
    // bottom() of a QRect is its last row, hence the 1: rows 100 to 149 give a band from 100 to
    // 150.
    card.addRoundedRect(roundedRectInBand(QRectF(rect()), kLiveCardRadius, exposed.top(), exposed.bottom() + 1),
                        kLiveCardRadius, kLiveCardRadius);
    p.setClipRect(exposed);
    p.fillPath(card, theme.colorScheme().surface);
    if (thinkingBlock_->isVisible()) {
        // The block is a direct child, so its geometry is already in this widget's coordinates.
        // The line falls in the left inset that the block's layout leaves free.
        const QRect block = thinkingBlock_->geometry();
        p.fillRect(QRect(block.left(), block.top(), kLiveThinkingLine, block.height()),
                   withOpacity(theme.fixedColors.reasoningAccent, 0.5));
    }
}

CompletionStreamView::CompletionStreamView(LiveStream<MessageEvent> stream,
                                           std::shared_ptr<CompletedFlag> isCompletedNotifier,
                                           std::shared_ptr<Clock> clock, QWidget* parent)
    : StreamingTextView(kPauseMs, std::move(isCompletedNotifier), std::move(clock), parent)
{
    setObjectName(QStringLiteral("completionStreamView"));
    try {
        subscription_ = stream({.onEvent =
                                    [this](const MessageEvent& event) {
                                        // An empty piece would only flash the typing mark for a
                                        // pause of zero.
                                        if (!event.answer.isEmpty())
                                            enqueue(event.answer);
                                    },
                                .onError =
                                    [this](const QString& error) {
                                        logError(kCompletionStreamErrorPrefix + error);
                                        // An error ends the stream like a normal finish: what
                                        // arrived is still typed out, then the flag is set.
                                        endStream();
                                    },
                                .onDone = [this] { endStream(); }});
    } catch (const std::exception& error) {
        logError(kCompletionSetupErrorPrefix + QString::fromUtf8(error.what()));
        // Without a subscription no loop is started that could set the flag, so it is set here to
        // keep the owner from waiting.
        markCompleted();
        return;
    }
    startTyping();
}

LongTextStreamView::LongTextStreamView(LiveStream<TextChunkEvent> stream,
                                       std::shared_ptr<CompletedFlag> isCompletedNotifier,
                                       std::shared_ptr<Clock> clock, QWidget* parent)
    : StreamingTextView(kPauseMs, std::move(isCompletedNotifier), std::move(clock), parent)
{
    setObjectName(QStringLiteral("longTextStreamView"));
    try {
        subscription_ = stream({.onEvent =
                                    [this](const TextChunkEvent& event) {
                                        if (!event.data.text.isEmpty())
                                            enqueue(event.data.text);
                                    },
                                .onError = {},
                                .onDone = [this] { endStream(); }});
        // Inside the try, so typing starts only once the subscription stands. The first step runs
        // at once and shows a piece that arrived while subscribing.
        startTyping();
    } catch (const std::exception& error) {
        logError(kChunkProcessingErrorPrefix + QString::fromUtf8(error.what()));
    }
}

StreamingOutputFrame::StreamingOutputFrame(QWidget* child, bool dark, QWidget* parent)
    : QWidget(parent), child_(child), dark_(dark), turn_(std::make_unique<ClockAnimation>(kTurnMs))
{
    setObjectName(QStringLiteral("streamingOutputFrame"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(kFrameSpace, kFrameSpace, kFrameSpace, kFrameSpace);
    box->addWidget(child_);
    turn_->setOnTick([this] { update(); });
    // Repeats for the frame's whole life; each tick asks for a repaint with the new turn_ value.
    turn_->repeat();
}

// Defined here, where ClockAnimation is a complete type, as the unique_ptr needs for deleting it.
StreamingOutputFrame::~StreamingOutputFrame() = default;

// Changes the border only. The card's fill is read from the theme at each paint, so the owner has
// to call this when the theme's brightness changes.
void StreamingOutputFrame::setDark(bool dark)
{
    dark_ = dark;
    update();
}

double StreamingOutputFrame::progress() const
{
    return turn_->value();
}

void StreamingOutputFrame::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A long answer makes a card far taller than the view: only the exposed
    // rows are filled and outlined, so a frame costs the same at any length.
    const QRect exposed = event->rect();
    const QRectF box = QRectF(rect()).adjusted(kFrameSpace, kFrameSpace, -kFrameSpace, -kFrameSpace);
    QPainterPath card;
    card.addRoundedRect(roundedRectInBand(box, kFrameRadius, exposed.top(), exposed.bottom() + 1), kFrameRadius,
                        kFrameRadius);
    p.setClipRect(exposed);
    p.fillPath(card, themeOf(this).colorScheme().surface);
    const QRectF border = box.adjusted(-kFrameBorderGrowth, -kFrameBorderGrowth, kFrameBorderGrowth, kFrameBorderGrowth);
    // The painter now has its origin at the border's corner, so the band is given relative to it:
    // with the border's top at 10, exposed rows 110 to 159 become 100 to 150. The clip was set
    // before the shift and stays on the exposed rows.
    p.translate(border.topLeft());
    RotatingGradientBorderPainter(turn_->value(), dark_)
        .paintBand(p, border.size(), exposed.top() - border.top(), exposed.bottom() + 1 - border.top());
}

} // namespace mofan
