#pragma once
// A stream of events for any number of listeners that ends once. Events and
// errors pushed after the end, and a second end, do nothing; a listener that
// comes after the end is told of the end at once and hears nothing else.
// Errors do not end it.
//
//   auto pieces = std::make_shared<LiveEventStream<TextChunkEvent>>();
//   Subscription s = pieces->listen({.onEvent = show, .onError = {}, .onDone = finish});
//   pieces->add(piece);
//   pieces->close();
#include "records/broadcast.h"

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <utility>

namespace mofan {

// What a listener hears of a stream: its events, its errors and its end; any
// of them may be left empty.
template <typename T>
struct LiveStreamListeners {
    std::function<void(const T&)> onEvent;
    std::function<void(const QString&)> onError;
    std::function<void()> onDone;
};

// A stream as a view listens to it: listening gives the subscription that
// ends it.
template <typename T>
using LiveStream = std::function<Subscription(LiveStreamListeners<T>)>;

template <typename T>
class LiveEventStream : public std::enable_shared_from_this<LiveEventStream<T>> {
public:
    void add(const T& event)
    {
        if (!closed_)
            events_.emit(event);
    }
    void fail(const QString& error)
    {
        if (!closed_)
            errors_.emit(error);
    }
    void close()
    {
        if (closed_)
            return;
        closed_ = true;
        done_.emit(true);
    }
    bool isClosed() const { return closed_; }

    [[nodiscard]] Subscription listen(LiveStreamListeners<T> listeners)
    {
        if (closed_) {
            if (listeners.onDone)
                listeners.onDone();
            return {};
        }
        auto events = std::make_shared<Subscription>(
            events_.listen([fn = std::move(listeners.onEvent)](const T& event) { if (fn) fn(event); }));
        auto errors = std::make_shared<Subscription>(
            errors_.listen([fn = std::move(listeners.onError)](const QString& error) { if (fn) fn(error); }));
        auto done = std::make_shared<Subscription>(
            done_.listen([fn = std::move(listeners.onDone)](bool) { if (fn) fn(); }));
        return Subscription([events, errors, done] {
            events->cancel();
            errors->cancel();
            done->cancel();
        });
    }

    // This stream as a view takes it; it holds the stream (owned by a shared_ptr).
    LiveStream<T> source()
    {
        return [self = this->shared_from_this()](LiveStreamListeners<T> listeners) {
            return self->listen(std::move(listeners));
        };
    }

private:
    Broadcast<T> events_;
    Broadcast<QString> errors_;
    Broadcast<bool> done_;
    bool closed_ = false;
};

} // namespace mofan
