/*
 * Compares version texts as signed 64-bit decimal numbers and counts them up. Comparing is lenient
 * and reads missing or unreadable text as 0, while counting up throws on unreadable text.
 */
#include "core/database/document_versions.h"

#include <limits>
#include <stdexcept>

namespace mofan {

namespace {

std::optional<qint64> readVersion(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

qint64 versionOrZero(const std::optional<QString>& text)
{
    return text ? readVersion(*text).value_or(0) : 0;
}

} // namespace

// By number, not by letters: "10" is above "9", and "abc", "0" and no text compare equal.
int compareVersions(const std::optional<QString>& a, const std::optional<QString>& b)
{
    const qint64 x = versionOrZero(a);
    const qint64 y = versionOrZero(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

QString nextVersionText(const QString& version)
{
    const auto value = readVersion(version);
    if (!value)
        throw std::invalid_argument("Invalid version number: " + version.toStdString());
    // Refused before the addition, as max + 1 would overflow a signed integer.
    if (*value == std::numeric_limits<qint64>::max())
        throw std::invalid_argument("Version number too large: " + version.toStdString());
    return QString::number(*value + 1);
}

} // namespace mofan
