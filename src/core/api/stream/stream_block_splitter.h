#pragma once
// Cuts a streamed reply into blocks. The reply is UTF-8 text whose events are
// separated by a blank line ("\n\n"). Bytes are fed as they arrive; a multi-byte
// character or a blank line may be split across two feeds. Every piece before
// a "\n\n" is a block, empty pieces included; text after the last "\n\n" waits
// for more input and is dropped if the reply ends there.
//
// Work per feed is proportional to the new bytes plus the pending tail of the
// buffer, so a long reply costs linear time.
#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <stdexcept>

namespace mofan {

// Raised when the reply holds bytes that are not UTF-8.
class MalformedUtf8Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class StreamBlockSplitter {
public:
    StreamBlockSplitter();

    // Decodes the bytes and appends the blocks completed by them to `out`.
    // Throws MalformedUtf8Error when the bytes are not UTF-8; nothing of the
    // failing feed is handed out then.
    void feed(QByteArrayView bytes, QStringList& out);
    QStringList feed(QByteArrayView bytes);

    // Same, for text that is already decoded.
    void feedText(QStringView text, QStringList& out);

    // Text received after the last blank line.
    QStringView pending() const { return QStringView(buffer_).mid(start_); }

private:
    void split(QStringList& out);

    QStringDecoder decoder_;
    QString buffer_;
    qsizetype start_ = 0; // where the current block begins in buffer_
    qsizetype scan_ = 0;  // where the search for the next "\n\n" resumes
};

} // namespace mofan
