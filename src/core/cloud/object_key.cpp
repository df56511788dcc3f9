/*
 * Builds the keys under which uploads are stored and tells file types from names. A key joins the
 * user's uuid, the year and month, a hash of the path followed by random digits, and an extension.
 * objectKeyExtension reduces that extension to a short plain form, and contentTypeForKey works
 * from the extension at the end of a key.
 */
#include "core/cloud/object_key.h"

#include "core/clock/clock.h"
#include "core/user/current_user.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace mofan {

namespace {

// Keeps the low 30 bits, so the hash is at most 1073741823, ten digits.
constexpr quint32 kHashMask = (1u << 30) - 1;
constexpr quint32 kRandomRange = 100000000; // eight digits

// FNV-1a over the UTF-16 units: the same path gives the same number in every
// run, unlike qHash, which is seeded per process.
quint32 pathHash(const QString& path)
{
    quint32 hash = 2166136261u;
    for (const QChar c : path) {
        hash ^= c.unicode();
        // The product wraps modulo 2^32, which is defined for unsigned numbers and part of the
        // hash.
        hash *= 16777619u;
    }
    return hash & kHashMask;
}

const QHash<QString, QString>& mimeTypes()
{
    // The keys are lower case, so a lookup has to lower its extension first.
    static const QHash<QString, QString> types = {
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"png", "image/png"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"bmp", "image/bmp"},
        {"svg", "image/svg+xml"},
        {"ico", "image/vnd.microsoft.icon"},
        {"tif", "image/tiff"},
        {"tiff", "image/tiff"},
        {"avif", "image/avif"},
        {"heic", "image/heic"},
        {"mp4", "video/mp4"},
        {"mov", "video/quicktime"},
        {"webm", "video/webm"},
        {"avi", "video/x-msvideo"},
        {"mkv", "video/x-matroska"},
        {"mp3", "audio/mpeg"},
        {"wav", "audio/wav"},
        {"m4a", "audio/mp4"},
        {"ogg", "audio/ogg"},
        {"pdf", "application/pdf"},
        {"doc", "application/msword"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"xls", "application/vnd.ms-excel"},
        {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"ppt", "application/vnd.ms-powerpoint"},
        {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"csv", "text/csv"},
        {"txt", "text/plain"},
        {"md", "text/markdown"},
        {"html", "text/html"},
        {"htm", "text/html"},
        {"css", "text/css"},
        {"js", "text/javascript"},
        {"json", "application/json"},
        {"xml", "application/xml"},
        {"zip", "application/zip"},
        {"gz", "application/gzip"},
        {"ttf", "font/ttf"},
        {"woff", "font/woff"},
        {"woff2", "font/woff2"},
    };
    return types;
}

} // namespace

QString objectKeyExtension(const QString& path)
{
    static const QRegularExpression allowed(QStringLiteral("^[a-z0-9]{1,10}$"));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    const QString extension = path.mid(dot + 1).toLower();
    // "photo.PNG" gives "png". In "my.folder/readme" the text after the last dot is
    // "folder/readme", which the pattern refuses because of the slash, so the result is "bin".
    // Without a dot the whole name was taken above, hence the test of dot: a file called "readme"
    // must not get the extension "readme".
    return dot >= 0 && allowed.match(extension).hasMatch() ? extension : QStringLiteral("bin");
}

QCoro::Task<QString> buildObjectKey(QString path)
{
    const Ref<UserInfo> user = co_await readCurrentUser();
    // No user means no key; uploadToCloudSpace stops before the PUT when it gets the empty text.
    if (!user)
        co_return QString();
    const QString uuid = user->uuid ? user->uuid.value() : QStringLiteral("null");
    const QDate today = Clock::instance().now().date();
    // bounded() excludes its limit, so the number runs from 0 to 99999999 and fits eight digits.
    // It is what tells two uploads of one path in the same month apart.
    const quint32 random = QRandomGenerator::system()->bounded(kRandomRange);
    // Month 3, hash 987654321 and random number 4217 end a png key in "/03/98765432100004217.png";
    // the padding keeps the random part at exactly the last eight digits.
    co_return uuid + QLatin1Char('/') + QString::number(today.year()) + QLatin1Char('/')
        + QStringLiteral("%1").arg(today.month(), 2, 10, QLatin1Char('0')) + QLatin1Char('/')
        + QString::number(pathHash(path)) + QStringLiteral("%1").arg(random, 8, 10, QLatin1Char('0'))
        + QLatin1Char('.') + objectKeyExtension(path);
}

QString contentTypeForKey(const QString& key)
{
    const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
    // Without a dot, or with one at the very end, the whole key is looked up: "png" alone still
    // gives image/png, while "photo." finds nothing and gets the general binary type.
    const QString extension = (dot < 0 || dot == key.size() - 1 ? key : key.mid(dot + 1)).toLower();
    return mimeTypes().value(extension, QStringLiteral("application/octet-stream"));
}

bool isWebAddress(const QString& address)
{
    return address.startsWith(QLatin1String("http://")) || address.startsWith(QLatin1String("https://"));
}

} // namespace mofan
