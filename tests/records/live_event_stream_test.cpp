/*
 * Runs small scripts of steps against a stream of texts and compares what its listeners heard with
 * what each row expects, then checks what keeps a stream alive. Handlers of all the listeners in a
 * row write into one list, so the order between listeners is tested along with the content. After
 * the last step the row also checks whether the stream is closed and whether the newest
 * subscription is active.
 */
#include "records/live_event_stream.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace mofan {
namespace live_event_stream_test {

// One step of a script run against a fresh stream: "listen" (a new listener,
// numbered from 1), "listen-empty" (one with no handlers), "listen-source"
// (through source()), "cancel" (the last listener's subscription), "add:x",
// "fail:x" or "close".
struct Case {
    const char* name;
    QStringList steps;
    // What the listeners heard, as "<listener>:<event>", "<listener>:error <text>"
    // and "<listener>:done".
    QStringList heard;
    bool closed;
    // Whether the last listener's subscription is still active at the end.
    bool lastActive;
};

TEST(LiveEventStream, EndsOnce)
{
    // In the row about a listener after the end, listener 1 hears "a" and the end, listener 2 is
    // told of the end while it subscribes, and "add:b" reaches neither, which leaves 1:a, 1:done,
    // 2:done.
    const std::vector<Case> cases = {
        {"events and errors in order, then the end",
         {"listen", "add:a", "fail:x", "add:b", "close"},
         {"1:a", "1:error x", "1:b", "1:done"},
         true,
         true},
        {"an error does not end it", {"listen", "fail:x", "add:a"}, {"1:error x", "1:a"}, false, true},
        {"a second end does nothing", {"listen", "close", "close"}, {"1:done"}, true, true},
        {"pushes after the end do nothing", {"listen", "close", "add:a", "fail:x"}, {"1:done"}, true, true},
        {"a listener after the end is told at once and holds nothing",
         {"listen", "add:a", "close", "listen", "add:b"},
         {"1:a", "1:done", "2:done"},
         true,
         false},
        {"a listener hears only what comes after it", {"add:a", "listen", "add:b"}, {"1:b"}, false, true},
        {"a cancelled listener hears nothing more, its end neither",
         {"listen", "add:a", "cancel", "add:b", "fail:x", "close"},
         {"1:a"},
         true,
         false},
        {"every listener hears everything, in the order they came",
         {"listen", "listen", "add:a", "close"},
         {"1:a", "2:a", "1:done", "2:done"},
         true,
         true},
        {"listeners without handlers are passed over",
         {"listen-empty", "listen", "add:a", "fail:x", "close"},
         {"2:a", "2:error x", "2:done"},
         true,
         true},
        {"listening through the source is listening", {"listen-source", "add:a", "close"}, {"1:a", "1:done"}, true,
         true},
        {"a listener through the source after the end is told at once", {"close", "listen-source"}, {"1:done"}, true,
         false},
    };
    for (const Case& c : cases) {
        // All rows share one test, so the row's name has to be added to any failure message.
        SCOPED_TRACE(c.name);
        auto stream = std::make_shared<LiveEventStream<QString>>();
        QStringList heard;
        std::vector<Subscription> listening;
        for (const QString& step : c.steps) {
            // Takes everything after the first colon, so "add:a" gives "a"; a step without a colon
            // gives an empty text that its branch does not use.
            const QString value = step.section(':', 1);
            // This is the number a listener gets if this step adds one. Listeners without handlers
            // count too, so after one "listen-empty" the next is 2.
            const QString number = QString::number(listening.size() + 1);
            // The handlers outlive this step, so they copy the number, which is local to it, and
            // refer to the list, which lasts for the whole row.
            const LiveStreamListeners<QString> listeners{
                .onEvent = [&heard, number](const QString& event) { heard << number + ':' + event; },
                .onError = [&heard, number](const QString& error) { heard << number + ":error " + error; },
                .onDone = [&heard, number] { heard << number + ":done"; }};
            // "cancel" acts on the newest subscription, so a script must listen before it cancels.
            // An unknown step ends the whole test, as FAIL returns from the function.
            if (step == "listen")
                listening.push_back(stream->listen(listeners));
            else if (step == "listen-empty")
                listening.push_back(stream->listen({}));
            else if (step == "listen-source")
                listening.push_back(stream->source()(listeners));
            else if (step == "cancel")
                listening.back().cancel();
            else if (step.startsWith("add:"))
                stream->add(value);
            else if (step.startsWith("fail:"))
                stream->fail(value);
            else if (step == "close")
                stream->close();
            else
                FAIL() << "unknown step " << step.toStdString();
        }
        EXPECT_EQ(heard.join(", ").toStdString(), c.heard.join(", ").toStdString());
        EXPECT_EQ(stream->isClosed(), c.closed);
        // The next check calls back(), which needs a non-empty list, so every script has to listen
        // at least once.
        ASSERT_FALSE(listening.empty());
        // The end alone does not make a subscription inactive: a listener present at the close is
        // expected to stay active, while one cancelled or added after the close is not.
        EXPECT_EQ(listening.back().active(), c.lastActive);
    }
}

TEST(LiveEventStream, ItsSourceKeepsItAlive)
{
    auto stream = std::make_shared<LiveEventStream<int>>();
    // A weak pointer watches the stream without counting as an owner.
    const std::weak_ptr<LiveEventStream<int>> weak = stream;
    LiveStream<int> source = stream->source();
    // From here only the source can still hold the stream.
    stream.reset();
    EXPECT_FALSE(weak.expired());
    // Emptying the source gives up the last hold, and the stream goes with it.
    source = {};
    EXPECT_TRUE(weak.expired());
}

} // namespace live_event_stream_test
} // namespace mofan
