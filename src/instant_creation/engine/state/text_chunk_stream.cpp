/*
 * Hands a run's article pieces to listeners over one broadcast and its end over another, with one
 * Subscription that cancels both.
 */
#include "instant_creation/engine/state/text_chunk_stream.h"

#include <memory>

namespace mofan {

Subscription TextChunkStream::listen(std::function<void(const TextChunkEvent&)> onChunk,
                                     std::function<void()> onDone)
{
    if (closed_) {
        if (onDone)
            onDone();
        return {};
    }
    auto chunks = std::make_shared<Subscription>(chunks_.listen(std::move(onChunk)));
    auto done = std::make_shared<Subscription>();
    if (onDone)
        *done = done_.listen([onDone = std::move(onDone)](const std::monostate&) { onDone(); });
    return Subscription([chunks, done] {
        chunks->cancel();
        done->cancel();
    });
}

void TextChunkStream::add(const TextChunkEvent& chunk)
{
    if (!closed_)
        chunks_.emit(chunk);
}

void TextChunkStream::close()
{
    if (closed_)
        return;
    // Set before the end is told, so a listener that calls back into the stream from onDone finds
    // it ended.
    closed_ = true;
    done_.emit(std::monostate{});
}

} // namespace mofan
