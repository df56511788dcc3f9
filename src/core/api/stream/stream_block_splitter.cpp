#include "core/api/stream/stream_block_splitter.h"

#include <algorithm>

namespace mofan {

StreamBlockSplitter::StreamBlockSplitter()
    // Keep a leading byte-order mark as text: the reply is decoded as it is.
    : decoder_(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)
{
}

void StreamBlockSplitter::feed(QByteArrayView bytes, QStringList& out)
{
    const QString text = decoder_.decode(bytes);
    if (decoder_.hasError())
        throw MalformedUtf8Error("Malformed UTF-8 in the streamed reply");
    feedText(text, out);
}

QStringList StreamBlockSplitter::feed(QByteArrayView bytes)
{
    QStringList out;
    feed(bytes, out);
    return out;
}

void StreamBlockSplitter::feedText(QStringView text, QStringList& out)
{
    if (text.isEmpty())
        return;
    buffer_.append(text);
    split(out);
}

void StreamBlockSplitter::split(QStringList& out)
{
    // Looking for one character is much faster than for two: find each "\n"
    // and look at the next one.
    for (qsizetype from = scan_;;) {
        const qsizetype at = buffer_.indexOf(QLatin1Char('\n'), from);
        if (at < 0 || at + 1 >= buffer_.size())
            break;
        if (buffer_.at(at + 1) != QLatin1Char('\n')) {
            from = at + 1;
            continue;
        }
        out.append(buffer_.mid(start_, at - start_));
        start_ = from = at + 2;
    }
    // A "\n" at the very end may pair with one at the start of the next feed;
    // everything before it has been searched already.
    scan_ = std::max(start_, buffer_.size() - 1);
    if (start_ > 0) {
        // Only the unfinished tail moves, which came with the latest feed.
        buffer_.remove(0, start_);
        scan_ -= start_;
        start_ = 0;
    }
}

} // namespace mofan
