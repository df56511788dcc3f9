#include "publishing/services/image_file_part.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QHttpPart>
#include <QNetworkRequest>

#include <stdexcept>

namespace mofan {

namespace {

// The last segment of a path, "/" or "\" as separators.
QString lastPathSegment(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

// A name inside the quotes of the part's header: quotes and line breaks
// escaped as percent codes, so that no name can end the header early.
QByteArray quotedPartHeaderValue(const QString& value)
{
    QByteArray bytes = value.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return bytes;
}

} // namespace

std::unique_ptr<QFile> MultipartFilePart::openContent() const
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the file " + path.toStdString());
    return file;
}

QHttpPart MultipartFilePart::httpPart(QIODevice* content) const
{
    QHttpPart part;
    part.setRawHeader("Content-Disposition", "form-data; name=\"" + quotedPartHeaderValue(field) + "\"; filename=\""
                                                 + quotedPartHeaderValue(fileName) + "\"");
    part.setBodyDevice(content);
    return part;
}

MultipartFilePart imageFilePart(const QString& path)
{
    return MultipartFilePart{QStringLiteral("image"), lastPathSegment(path), QFileInfo(path).size(), path};
}

MultipartFilePart imagePartFromPath(const QString& path)
{
    return imageFilePart(path);
}

} // namespace mofan
