/*
 * Marks topics in a text by turning each "#name" into "#name[话题]#". The topics are handled one by
 * one, longest name first, each working on the text the previous one left. Random markers surround
 * the inserted tags during this work and are removed at the end.
 */
#include "publishing/services/xhs_topics.h"

#include "records/json_read.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>

namespace mofan {

namespace {

// Gives -1 when there is no text name, which sorts such topics last and lets the loop skip them.
qsizetype xhsTopicNameLength(const Json& topic)
{
    const Json* name = findMember(topic, "name");
    return name && name->is_string() ? readText(topic, "name").size() : -1;
}

// 16 random bytes in URL-safe base64 with padding: it brackets each tag while
// the other topics are searched, so that no tag is found again inside
// another.
QString xhsTopicMarker()
{
    QByteArray bytes(16, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(QRandomGenerator::global()->bounded(256));
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding));
}

} // namespace

QString tagXhsTopics(const QString& text, QList<Json>& topics)
{
    if (topics.isEmpty())
        return text;
    // Reorders the caller's own list; topics with names of equal length keep their order.
    std::stable_sort(topics.begin(), topics.end(), [](const Json& a, const Json& b) {
        return xhsTopicNameLength(a) > xhsTopicNameLength(b);
    });
    const QString marker = xhsTopicMarker();
    QString tagged = text;
    for (const Json& topic : topics) {
        if (xhsTopicNameLength(topic) < 0)
            continue;
        const QString name = readText(topic, "name");
        // The name is escaped, so "C++" is matched literally. The lookahead keeps "#cat" from
        // matching inside "#cats".
        const QRegularExpression pattern(QStringLiteral("#") + QRegularExpression::escape(name)
                                             + QStringLiteral("(?![\\p{L}\\p{N}])"),
                                         QRegularExpression::UseUnicodePropertiesOption);
        const QString replacement = marker + QLatin1Char('#') + name + QStringLiteral("[话题]#") + marker;
        QString next;
        // End of the part of `tagged` already copied; the text between matches is carried over
        // unchanged.
        qsizetype copied = 0;
        QRegularExpressionMatchIterator matches = pattern.globalMatch(tagged);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            next += QStringView(tagged).mid(copied, match.capturedStart() - copied);
            next += replacement;
            copied = match.capturedEnd();
        }
        next += QStringView(tagged).mid(copied);
        tagged = std::move(next);
    }
    return tagged.remove(marker);
}

} // namespace mofan
