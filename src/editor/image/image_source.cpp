/*
 * Decides by text alone whether a string can be a web address, and beyond that whether it names an
 * existing file or has the form of base64. isImageUrl cuts the text from the outside in: protocol,
 * then path, query and fragment, then user information, then port; what is left goes to
 * isImageUrlHost. Nothing is fetched, so a true result does not mean that a picture is there.
 */
#include "editor/image/image_source.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>

namespace mofan {

namespace {

constexpr qsizetype kImageUrlMaxLength = 2083;

bool imageUrlHasWhiteSpace(QStringView text)
{
    return std::ranges::any_of(text, [](QChar c) { return c.isSpace(); });
}

// The limit of 63 characters per label is that of DNS. Letters and digits of other scripts pass as
// well.
bool isImageUrlLabel(QStringView label)
{
    if (label.isEmpty() || label.size() > 63 || label.front() == u'-' || label.back() == u'-')
        return false;
    return std::ranges::all_of(label, [](QChar c) { return c.isLetterOrNumber() || c == u'-'; });
}

// An "xn--" label carries an encoded name with digits and hyphens, so it gets the label test in
// place of the letters-only one: "com" and "xn--p1ai" pass, "c" and "c0m" do not.
bool isImageUrlTopLevelDomain(QStringView label)
{
    if (label.startsWith(u"xn--", Qt::CaseInsensitive))
        return label.size() > 4 && isImageUrlLabel(label);
    return label.size() >= 2 && std::ranges::all_of(label, [](QChar c) { return c.isLetter(); });
}

bool isImageUrlHost(const QString& host)
{
    if (host.isEmpty() || imageUrlHasWhiteSpace(host) || host.contains(u'_'))
        return false;
    if (host.compare(u"localhost", Qt::CaseInsensitive) == 0)
        return true;
    if (host.startsWith(u'[') && host.endsWith(u']'))
        return QHostAddress(host.mid(1, host.size() - 2)).protocol() == QAbstractSocket::IPv6Protocol;
    static const QRegularExpression ipv4(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
    if (ipv4.match(host).hasMatch())
        return QHostAddress(host).protocol() == QAbstractSocket::IPv4Protocol;
    const QStringList labels = host.split(u'.');
    if (labels.size() < 2)
        return false;
    for (const QString& label : labels) {
        if (!isImageUrlLabel(label))
            return false;
    }
    return isImageUrlTopLevelDomain(labels.back());
}

bool isImageUrlPort(QStringView port)
{
    // At most five digits keep the number far inside the range of int.
    if (port.isEmpty() || port.size() > 5 || !std::ranges::all_of(port, [](QChar c) { return c.isDigit(); }))
        return false;
    const int value = port.toInt();
    return value >= 1 && value <= 65535;
}

} // namespace

bool isImageUrl(const QString& text)
{
    if (text.isEmpty() || text.size() > kImageUrlMaxLength || text.startsWith(u"mailto:", Qt::CaseInsensitive))
        return false;
    QStringView rest(text);
    const qsizetype scheme = rest.indexOf(u"://");
    if (scheme >= 0) {
        const QStringView protocol = rest.first(scheme);
        if (protocol.compare(u"http", Qt::CaseInsensitive) != 0 && protocol.compare(u"https", Qt::CaseInsensitive) != 0
            && protocol.compare(u"ftp", Qt::CaseInsensitive) != 0)
            return false;
        rest = rest.sliced(scheme + 3);
    } else if (rest.startsWith(u"//")) {
        rest = rest.sliced(2);
    }
    // The host part ends at the first of the three signs. In "example.com:8080/a.png?x=1" that is
    // the slash at 16, which leaves "example.com:8080".
    qsizetype authorityEnd = rest.size();
    for (const QChar stop : {u'/', u'?', u'#'}) {
        const qsizetype at = rest.indexOf(stop);
        if (at >= 0)
            authorityEnd = std::min(authorityEnd, at);
    }
    QStringView authority = rest.first(authorityEnd);
    if (imageUrlHasWhiteSpace(rest.sliced(authorityEnd)))
        return false;
    // User information goes before the host.
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0)
        authority = authority.sliced(at + 1);
    QStringView host = authority;
    const qsizetype bracketEnd = authority.lastIndexOf(u']');
    const qsizetype colon = authority.lastIndexOf(u':');
    // The colons inside an IPv6 address are no port separator: in "[::1]" the last colon stands
    // before the bracket, in "[::1]:8080" after it.
    if (colon >= 0 && colon > bracketEnd) {
        if (!isImageUrlPort(authority.sliced(colon + 1)))
            return false;
        host = authority.first(colon);
    }
    return isImageUrlHost(host.toString());
}

bool isDisplayableImageSource(const QString& url)
{
    if (url.isEmpty())
        return false;
    return isImageUrl(url) || QFileInfo(url).isFile();
}

bool isBase64ImageData(const QString& text)
{
    // The last group of four is required and the only one that may hold padding, so the length is
    // a multiple of 4: "TWFu" and "TQ==" match, "TQ=" does not.
    static const QRegularExpression base64(QStringLiteral(
        "^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=|[A-Za-z0-9+/]{4})$"));
    return !text.isEmpty() && base64.match(text).hasMatch();
}

} // namespace mofan
