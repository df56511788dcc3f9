/*
 * Turns KEY=VALUE text into a hash and answers lookups from it. Loading checks and parses the file
 * before it swaps the map in, and the swap clears two cached addresses, which are filled again
 * when next asked for. Nothing here locks, so loading must not overlap with reads on other
 * threads.
 */
#include "core/config/environment_file.h"

#include <QFile>

namespace mofan {

EnvironmentFile& EnvironmentFile::instance()
{
    static EnvironmentFile file;
    return file;
}

void EnvironmentFile::load(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        throw EnvironmentFileError(("The environment file " + path + " does not exist").toStdString());
    if (!file.open(QIODevice::ReadOnly))
        throw EnvironmentFileError(("The environment file " + path + " cannot be read: " + file.errorString())
                                       .toStdString());
    const QString text = QString::fromUtf8(file.readAll());
    // Whitespace alone counts as empty, but a file of nothing but comments passes and gives an
    // empty map.
    if (text.trimmed().isEmpty())
        throw EnvironmentFileError(("The environment file " + path + " is empty").toStdString());
    setValues(parse(text));
}

QHash<QString, QString> EnvironmentFile::parse(const QString& text)
{
    QHash<QString, QString> values;
    const auto lines = text.split(u'\n');
    for (const QString& raw : lines) {
        // Trimming also removes the '\r' that Windows line endings leave after the split.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // Drops lines with no '=' and lines with no key, such as "=x". The first '=' divides, so
        // "URL=a?b=c" keeps the value "a?b=c".
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        // The length test leaves a lone quote as it is, since its front and back are the same
        // character.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        // A repeated key keeps its last value.
        values.insert(key, value);
    }
    return values;
}

void EnvironmentFile::setValues(QHash<QString, QString> values)
{
    values_ = std::move(values);
    loaded_ = true;
    // Without these resets the getters would go on giving addresses from the previous map.
    baseUrl_.reset();
    websiteUrl_.reset();
}

QString EnvironmentFile::value(const QString& key) const
{
    auto it = values_.constFind(key);
    if (it == values_.constEnd())
        throw EnvironmentFileError(("The environment file has no " + key).toStdString());
    return *it;
}

std::optional<QString> EnvironmentFile::find(const QString& key) const
{
    auto it = values_.constFind(key);
    if (it == values_.constEnd())
        return std::nullopt;
    return *it;
}

QString EnvironmentFile::baseUrl()
{
    // When value() throws, the cache stays empty and the next call looks again.
    if (!baseUrl_)
        baseUrl_ = value(QStringLiteral("BASE_URL"));
    return *baseUrl_;
}

QString EnvironmentFile::websiteUrl()
{
    if (!websiteUrl_)
        websiteUrl_ = value(QStringLiteral("WEBSITE_URL"));
    return *websiteUrl_;
}

std::optional<QString> EnvironmentFile::helpUrl() const
{
    return find(QStringLiteral("HELP_URL"));
}

std::optional<QString> EnvironmentFile::pageReaderBaseUrl() const
{
    return find(QStringLiteral("PAGE_READER_BASE_URL"));
}

std::optional<QString> EnvironmentFile::aiDetectorUrl() const
{
    return find(QStringLiteral("AI_DETECTOR_URL"));
}

} // namespace mofan
