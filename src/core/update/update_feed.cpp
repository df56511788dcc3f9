/*
 * Turns the bytes of an appcast into the newest release for Windows and supplies the version
 * comparison used to pick it. The reader walks the XML once, collects an item's version and first
 * suitable enclosure, and judges the item when its end tag arrives. Items may therefore stand in
 * any order, and one without a version or an address is skipped. XML errors are checked after the
 * loop, so a break late in the document discards a release already found.
 */
#include "core/update/update_feed.h"

#include <QStringView>
#include <QXmlStreamReader>

#include <algorithm>

namespace mofan {

namespace {

const QString kSparkleNamespace = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

// The leading digits of a version component without leading zeros: compared
// by length, then digit by digit, so no component is too long to compare.
QStringView versionComponentDigits(QStringView component)
{
    qsizetype end = 0;
    // isDigit alone also accepts the digits of other scripts; the bound of 128 keeps to ASCII 0 to
    // 9.
    while (end < component.size() && component[end].isDigit() && component[end].unicode() < 128)
        ++end;
    qsizetype start = 0;
    // A component of zeros only ends up empty, just like a missing one or one without leading
    // digits, which is how 0, 00 and absent come out equal.
    while (start < end && component[start] == u'0')
        ++start;
    return component.sliced(start, end - start);
}

int compareVersionComponents(QStringView a, QStringView b)
{
    const QStringView x = versionComponentDigits(a);
    const QStringView y = versionComponentDigits(b);
    // With leading zeros gone, the longer run of digits is the larger number: 10 beats 9 by
    // length, while 12 against 15 is settled by the text comparison.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    const int order = x.compare(y);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

struct FeedItemReading {
    QString itemVersion;      // <sparkle:version> of the item
    QString enclosureVersion; // sparkle:version of the enclosure taken
    QString url;
};

} // namespace

int compareVersions(const QString& a, const QString& b)
{
    const auto left = QStringView(a).trimmed().split(u'.');
    const auto right = QStringView(b).trimmed().split(u'.');
    // The shorter version is filled up with empty components: 2.0 against 2.0.1 ties twice, then
    // compares empty with 1 and comes out older.
    const qsizetype count = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < count; ++i) {
        const QStringView x = i < left.size() ? left[i] : QStringView();
        const QStringView y = i < right.size() ? right[i] : QStringView();
        if (const int order = compareVersionComponents(x, y); order != 0)
            return order;
    }
    return 0;
}

Option<FeedRelease> newestFeedRelease(const QByteArray& feed)
{
    QXmlStreamReader xml(feed);
    bool isAppcast = false;
    bool inItem = false;
    FeedItemReading item;
    Option<FeedRelease> newest;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const bool plain = xml.namespaceUri().isEmpty();
            // The first element decides: unless it is an rss element outside any namespace,
            // reading stops and the check after the loop throws.
            if (!isAppcast) {
                if (!plain || xml.name() != u"rss")
                    break;
                isAppcast = true;
            } else if (plain && xml.name() == u"item") {
                inItem = true;
                item = {};
            } else if (inItem && plain && xml.name() == u"enclosure" && item.url.isEmpty()) {
                // Reached only while no address has been taken, so the first suitable enclosure
                // wins; one with a blank url leaves the field empty and lets a later one in.
                const auto attributes = xml.attributes();
                const auto os = attributes.value(kSparkleNamespace, QStringLiteral("os"));
                if (os.isEmpty() || os == u"windows") {
                    item.url = attributes.value(QStringLiteral("url")).trimmed().toString();
                    item.enclosureVersion =
                        attributes.value(kSparkleNamespace, QStringLiteral("version")).trimmed().toString();
                }
            } else if (inItem && xml.namespaceUri() == kSparkleNamespace && xml.name() == u"version") {
                item.itemVersion = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            }
        } else if (token == QXmlStreamReader::EndElement && inItem && xml.namespaceUri().isEmpty()
                   && xml.name() == u"item") {
            inItem = false;
            const QString version = item.itemVersion.isEmpty() ? item.enclosureVersion : item.itemVersion;
            if (version.isEmpty() || item.url.isEmpty())
                continue;
            // Strictly greater, so of two items with equal versions the earlier one in the feed
            // stays.
            if (!newest || compareVersions(version, newest->version) > 0)
                newest = FeedRelease{version, item.url};
        }
    }
    if (xml.hasError())
        throw UpdateFeedError("The update feed is no readable XML: " + xml.errorString().toStdString());
    if (!isAppcast)
        throw UpdateFeedError("The update feed is no appcast (no rss element)");
    return newest;
}

} // namespace mofan
