#pragma once
// The article pieces of one creation run as they arrive, for any number of
// listeners. It ends once: at the run's "workflow_finished" event or when the
// next run starts; a listener that comes after the end is told at once.
#include "core/api/stream/workflow_event.h"
#include "records/broadcast.h"

#include <functional>
#include <variant>

namespace mofan {

class TextChunkStream {
public:
    TextChunkStream() = default;
    TextChunkStream(const TextChunkStream&) = delete;
    TextChunkStream& operator=(const TextChunkStream&) = delete;

    // onChunk for every piece added from now on; onDone once, at the end.
    [[nodiscard]] Subscription listen(std::function<void(const TextChunkEvent&)> onChunk,
                                      std::function<void()> onDone = {});

    // Ignored once the stream has ended.
    void add(const TextChunkEvent& chunk);
    // Ends the stream; later calls do nothing.
    void close();
    bool isClosed() const { return closed_; }

private:
    Broadcast<TextChunkEvent> chunks_;
    Broadcast<std::monostate> done_;
    bool closed_ = false;
};

} // namespace mofan
