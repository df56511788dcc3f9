/*
 * Picks a character set from the Content-Type header and decodes the body with it.
 */
#include "core/api/http_reply.h"

#include <QStringDecoder>

namespace mofan {

QString HttpReply::bodyText() const
{
    QByteArray mimeType;
    QByteArray charset;
    const auto parts = contentType.split(';');
    if (!parts.isEmpty())
        mimeType = parts.front().trimmed().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray part = parts[i].trimmed();
        if (part.toLower().startsWith("charset=")) {
            charset = part.mid(8).trimmed();
            // The size check keeps a lone quote character from being stripped as if it were a
            // pair.
            if (charset.size() >= 2 && charset.startsWith('"') && charset.endsWith('"'))
                charset = charset.mid(1, charset.size() - 2);
        }
    }
    if (charset.isEmpty() && mimeType == "application/json")
        charset = "utf-8";
    if (!charset.isEmpty()) {
        QStringDecoder decoder(charset.constData());
        // A name without a decoder falls through to Latin-1, which maps every byte to a character.
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromLatin1(body);
}

} // namespace mofan
