/*
 * Reads version texts as signed 64-bit decimals. Comparing is lenient and takes an unreadable text
 * as 0, while stepping to the next version throws for it.
 */
#include "workspace/models/document_versions.h"

#include <limits>
#include <stdexcept>

namespace mofan {

namespace {

std::optional<qint64> readDocumentVersion(const QString& text)
{
    bool ok = false;
    // Blanks around the number are ignored; a number outside the range of qint64 fails like any
    // other unreadable text.
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

qint64 documentVersionOrZero(const std::optional<QString>& text)
{
    return text ? readDocumentVersion(*text).value_or(0) : 0;
}

} // namespace

int compareVersions(const std::optional<QString>& a, const std::optional<QString>& b)
{
    // Compared as numbers, "10" ranks above "9", which a text comparison would reverse.
    const qint64 x = documentVersionOrZero(a);
    const qint64 y = documentVersionOrZero(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

QString nextVersionText(const QString& version)
{
    const auto value = readDocumentVersion(version);
    if (!value)
        throw std::invalid_argument("Invalid version number: " + version.toStdString());
    // Adding 1 to the largest value would overflow.
    if (*value == std::numeric_limits<qint64>::max())
        throw std::invalid_argument("Version number too large: " + version.toStdString());
    return QString::number(*value + 1);
}

} // namespace mofan
