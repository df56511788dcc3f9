#pragma once
// The image part of a multipart upload to a platform: field "image", the
// file's name and length, the content streamed from the file as the request
// is sent, and no content type of its own.
#include "records/record.h"

#include <QString>

#include <memory>

class QFile;
class QHttpPart;
class QIODevice;

namespace mofan {

struct MultipartFilePart {
    QString field;
    // The last segment of the path; "" when the path ends in a separator.
    QString fileName;
    // The file's size in bytes when the part was made.
    qint64 length = 0;
    QString path;

    // The file opened for reading; throws std::runtime_error naming the path
    // when it cannot be opened.
    std::unique_ptr<QFile> openContent() const;
    // The part for a QHttpMultiPart, reading its body from `content` (which
    // must live until the request has been sent).
    QHttpPart httpPart(QIODevice* content) const;
};
MOFAN_RECORD(MultipartFilePart, field, fileName, length, path)

// The part for the local file at `path`.
MultipartFilePart imageFilePart(const QString& path);
// The same part: what the engines call with a bare path.
MultipartFilePart imagePartFromPath(const QString& path);

} // namespace mofan
