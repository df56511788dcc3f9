// The live views typing a streamed answer out on the fake clock: the pace
// of a completion and of a long text, the end of the stream and the flag,
// reasoning that is still open, stream errors, disposal while typing, and
// the turning frame.
#include "instant_creation/output/views/streaming_output_views.h"

#include "ai_editing/assistant/ai_view_parts.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"

#include <gtest/gtest.h>

#include <QApplication>

using namespace mofan;
using namespace mofan::test;

namespace {

// The clock, and the time that advance() moves, come from the base fixture. A view types only
// while the fake clock runs, so each test fixes the exact millisecond of a change.
class StreamingViewsTest : public WithFakeClock {
protected:
    // An empty text is a valid piece here; the pace tests send one to show that it is passed over.
    static MessageEvent answerPiece(const QString& text)
    {
        MessageEvent event;
        event.event = QStringLiteral("message");
        event.answer = text;
        return event;
    }
    static TextChunkEvent chunkPiece(const QString& text)
    {
        TextChunkEvent event;
        event.event = QStringLiteral("text_chunk");
        event.data.text = text;
        return event;
    }

    // Everything the view shows, one entry per change.
    void record(StreamingTextView* view)
    {
        // The view is both sender and context, so the connection ends with it. The lambda writes
        // to the fixture's list, which outlives views made inside a test body.
        QObject::connect(view, &StreamingTextView::shownChanged, view, [this, view] { seen << view->shownText(); });
    }

    // Shared with the view, so it can still be read after the view is deleted, as the disposal
    // test does.
    std::shared_ptr<CompletedFlag> flag = std::make_shared<CompletedFlag>();
    QStringList seen;
};

} // namespace

// Each piece appears whole, with dots behind it, and is then held for 20 ms a character. Here "ab"
// is held for 2 x 20 = 40 ms, then "cd" for another 40, and only then do the dots go for good and
// the flag rise.
TEST_F(StreamingViewsTest, ACompletionTypesEachPieceForTwentyMillisecondsACharacterThenCompletes)
{
    auto stream = std::make_shared<LiveEventStream<MessageEvent>>();
    CompletionStreamView view(stream->source(), flag, clock);
    record(&view);
    stream->add(answerPiece(QStringLiteral("ab")));
    // The empty piece must add neither an entry to the list of changes nor any time between "ab"
    // and "cd".
    stream->add(answerPiece(QString()));
    stream->add(answerPiece(QStringLiteral("cd")));
    stream->close();

    advance(StreamingTextView::kIdleCheckMs); // the idle check finds the pieces
    EXPECT_EQ(view.shownText(), QStringLiteral("ab..."));
    EXPECT_EQ(view.currentChunk(), QStringLiteral("ab"));
    // One millisecond short of the 40 that "ab" takes, so nothing may have changed yet.
    advance(39);
    EXPECT_EQ(view.shownText(), QStringLiteral("ab..."));
    advance(1);
    // The 40th millisecond brings two changes at once: the dots behind "ab" go, and the next piece
    // comes up with dots of its own. Only the recorded list can show the state in between.
    EXPECT_EQ(seen, (QStringList{"ab...", "ab", "abcd..."}));
    // The stream was closed before typing began, yet the flag has to wait until the last piece is
    // typed.
    EXPECT_FALSE(flag->value());
    advance(40);
    EXPECT_EQ(seen, (QStringList{"ab...", "ab", "abcd...", "abcd"}));
    EXPECT_EQ(view.shownAnswer(), QStringLiteral("abcd"));
    EXPECT_TRUE(flag->value());
    EXPECT_EQ(clock->activeTimerCount(), 0u) << "the loop has ended";
}

// Closing does not raise the flag by itself; the loop notices the end at an idle check. The clock
// stands still between the close and the first expectation, and a check has to fall within the 50
// ms after it.
TEST_F(StreamingViewsTest, AStreamThatEndsEmptyCompletesAtTheNextIdleCheck)
{
    auto stream = std::make_shared<LiveEventStream<MessageEvent>>();
    CompletionStreamView view(stream->source(), flag, clock);
    advance(50);
    stream->close();
    EXPECT_FALSE(flag->value());
    advance(50);
    EXPECT_TRUE(flag->value());
    EXPECT_EQ(view.shownText(), QString());
}

// Same loop at a quarter of the pause: four characters take 4 x 5 = 20 ms, and the single full
// stop takes 5 more. The dots follow the whole text so far, not just the newest piece.
TEST_F(StreamingViewsTest, ALongTextTypesFiveMillisecondsACharacter)
{
    auto chunks = std::make_shared<LiveEventStream<TextChunkEvent>>();
    LongTextStreamView view(chunks->source(), flag, clock);
    record(&view);
    EXPECT_EQ(view.pausePerCharacterMs(), 5);
    chunks->add(chunkPiece(QStringLiteral("春天来了")));
    chunks->add(chunkPiece(QString()));
    chunks->add(chunkPiece(QStringLiteral("。")));
    chunks->close();
    advance(StreamingTextView::kIdleCheckMs);
    EXPECT_EQ(view.shownText(), QStringLiteral("春天来了..."));
    advance(19);
    EXPECT_EQ(view.shownText(), QStringLiteral("春天来了..."));
    advance(1);
    EXPECT_EQ(view.shownText(), QStringLiteral("春天来了。..."));
    advance(5);
    EXPECT_EQ(view.shownText(), QStringLiteral("春天来了。"));
    EXPECT_TRUE(flag->value());
}

TEST_F(StreamingViewsTest, AnOpenedReasoningShowsAsThinkingUntilItCloses)
{
    auto stream = std::make_shared<LiveEventStream<MessageEvent>>();
    CompletionStreamView view(stream->source(), flag, clock);
    // The details tag is still open, so the text after the summary counts as reasoning and the
    // answer stays empty. The summary's own words are not part of either.
    stream->add(answerPiece(QStringLiteral("<details><summary>Thinking...</summary>x")));
    advance(StreamingTextView::kIdleCheckMs);
    EXPECT_EQ(view.shownThinking(), QStringLiteral("x"));
    EXPECT_EQ(view.shownAnswer(), QString());
    // The view is never put on screen, so isVisible() would be false for its children;
    // isVisibleTo() asks whether the part would show if the view did.
    EXPECT_TRUE(view.findChild<QWidget*>(QStringLiteral("liveThinking"))->isVisibleTo(&view));

    stream->add(answerPiece(QStringLiteral("y</details>答案")));
    // With its markup the first piece has 40 characters, at most 800 ms at 20 ms each, so 1000 ms
    // is enough for the second piece to come up. The closing tag then splits it: "y" joins the
    // reasoning and the rest is the answer.
    advance(1000);
    EXPECT_EQ(view.shownThinking(), QStringLiteral("xy"));
    EXPECT_EQ(view.shownAnswer(), QStringLiteral("答案"));
}

TEST_F(StreamingViewsTest, AStreamErrorIsLoggedAndWhatArrivedStillCompletes)
{
    // Has to exist before the stream fails, or the logged line could be missed.
    ConsoleCapture console;
    auto stream = std::make_shared<LiveEventStream<MessageEvent>>();
    CompletionStreamView view(stream->source(), flag, clock);
    stream->add(answerPiece(QStringLiteral("ab")));
    stream->fail(QStringLiteral("连接断开"));
    // The idle check that finds the piece, plus 2 x 20 ms to type it. The stream is never closed,
    // so only the error can have ended the wait.
    advance(StreamingTextView::kIdleCheckMs + 40);
    EXPECT_EQ(view.shownText(), QStringLiteral("ab"));
    EXPECT_TRUE(flag->value()) << "an error ends the wait without an end of stream";
    bool logged = false;
    for (const ConsoleCapture::Line& line : console.lines())
        logged = logged || (line.type == QtCriticalMsg && line.text.contains(QStringLiteral("Error in completion stream: 连接断开")));
    EXPECT_TRUE(logged) << console.texts().join('|').toStdString();
}

// Unlike the completion view, an error does not count as the end here: the flag stays down through
// a full second and rises only after the close, at the next idle check.
TEST_F(StreamingViewsTest, ALongTextIgnoresErrorsAndWaitsForItsEnd)
{
    auto stream = std::make_shared<LiveEventStream<TextChunkEvent>>();
    LongTextStreamView view(stream->source(), flag, clock);
    stream->fail(QStringLiteral("坏了"));
    advance(1000);
    EXPECT_FALSE(flag->value());
    stream->close();
    advance(StreamingTextView::kIdleCheckMs);
    EXPECT_TRUE(flag->value());
}

TEST_F(StreamingViewsTest, DisposalWhileTypingStopsTheLoopAndLeavesTheFlag)
{
    auto stream = std::make_shared<LiveEventStream<MessageEvent>>();
    // Made on the heap so that the test can delete it in the middle of a piece.
    auto* view = new CompletionStreamView(stream->source(), flag, clock);
    stream->add(answerPiece(QStringLiteral("一段很长的回答")));
    stream->close();
    advance(StreamingTextView::kIdleCheckMs + 20);
    // Makes sure that a piece is being typed: its seven characters need 140 ms and only 20 have
    // passed. Without this the deletion would not hit a running pause.
    ASSERT_FALSE(view->currentChunk().isEmpty());
    delete view;
    EXPECT_EQ(clock->activeTimerCount(), 0u);
    // The stream outlives the view, so this piece must not reach the deleted listener.
    stream->add(answerPiece(QStringLiteral("后来的")));
    advance(1000);
    // The stream had already closed, yet an answer cut off by disposal must not count as
    // completed.
    EXPECT_FALSE(flag->value());
}

// The end is known as soon as the view is built, before any time passes, but the flag still waits
// for the first idle check.
TEST_F(StreamingViewsTest, AListenerThatComesAfterTheEndIsToldAtOnce)
{
    auto stream = std::make_shared<LiveEventStream<MessageEvent>>();
    stream->close();
    CompletionStreamView view(stream->source(), flag, clock);
    EXPECT_TRUE(view.isStreamDone());
    advance(StreamingTextView::kIdleCheckMs);
    EXPECT_TRUE(flag->value());
}

TEST_F(StreamingViewsTest, TheFrameTurnsItsBorderOnceEveryThreeSeconds)
{
    auto stream = std::make_shared<LiveEventStream<MessageEvent>>();
    StreamingOutputFrame frame(new CompletionStreamView(stream->source(), flag, clock), false);
    frame.resize(400, 200);
    EXPECT_EQ(frame.layout()->contentsMargins(), QMargins(16, 16, 16, 16));
    advance(StreamingOutputFrame::kTurnMs / 4);
    EXPECT_NEAR(frame.progress(), 0.25, 0.01);
    advance(StreamingOutputFrame::kTurnMs / 2);
    EXPECT_NEAR(frame.progress(), 0.75, 0.01);
    advance(StreamingOutputFrame::kTurnMs / 2);
    EXPECT_NEAR(frame.progress(), 0.25, 0.01) << "it starts over";
}
