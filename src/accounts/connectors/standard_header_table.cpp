#include "accounts/connectors/standard_header_table.h"

#include "accounts/browser_identity.h"
#include "core/sites/platform_sites.h"

#include <QHash>

#include <stdexcept>

namespace mofan {

namespace {

struct PlatformReferrerOrigin {
    QByteArray referrerName;
    QString referrer;
    QByteArray originName;
    QString origin;
};

PlatformReferrerOrigin referrerAndOriginOf(const QString& key)
{
    using S = PlatformSite;
    if (key == u"baijiahao")
        return {"referer", PlatformSites::rootAddress(S::baijiahao), "host", PlatformSites::hostName(S::baijiahao)};
    if (key == u"douyin")
        return {"Referer", PlatformSites::origin(S::douyinCreator), "Origin", PlatformSites::origin(S::douyinCreator)};
    if (key == u"kuaishou")
        return {"Referer", PlatformSites::rootAddress(S::kuaishouMain), "Origin", PlatformSites::origin(S::kuaishouMain)};
    if (key == u"shipinhao")
        return {"Referer", PlatformSites::rootAddress(S::shipinhaoAssistant), "Origin",
                PlatformSites::origin(S::shipinhaoAssistant)};
    if (key == u"toutiao")
        return {"Referer", PlatformSites::origin(S::toutiaoMediaPlatform), "Origin",
                PlatformSites::origin(S::toutiaoMediaPlatform)};
    if (key == u"xiaohongshu")
        return {"Referer", PlatformSites::origin(S::xiaohongshuCreator) + QStringLiteral("/publish/publish"), "Origin",
                PlatformSites::origin(S::xiaohongshuCreator)};
    if (key == u"zhihu")
        return {"Referer", PlatformSites::rootAddress(S::zhihuMain), "Origin", PlatformSites::origin(S::zhihuMain)};
    throw std::invalid_argument("no standard header table for platform " + key.toStdString());
}

// Per platform, the User-Agent of its table's first use.
QHash<QString, QByteArray>& standardTableUserAgents()
{
    static QHash<QString, QByteArray> userAgents;
    return userAgents;
}

} // namespace

OutsideHeaders standardHeaderTable(const QString& platformKey)
{
    const PlatformReferrerOrigin entries = referrerAndOriginOf(platformKey);
    auto& userAgents = standardTableUserAgents();
    auto ua = userAgents.constFind(platformKey);
    if (ua == userAgents.constEnd())
        ua = userAgents.insert(platformKey, BrowserIdentity::userAgent().toUtf8());

    OutsideHeaders table;
    table.append(std::pair<QByteArray, QByteArray>("Accept", "application/json, text/plain, */*"));
    if (platformKey != u"zhihu")
        table.append(std::pair<QByteArray, QByteArray>("Accept-Encoding", "gzip"));
    table.append(std::pair<QByteArray, QByteArray>("Accept-Language", "zh-CN,zh;q=0.9"));
    table.append(std::pair<QByteArray, QByteArray>(entries.referrerName, entries.referrer.toUtf8()));
    table.append(std::pair<QByteArray, QByteArray>(entries.originName, entries.origin.toUtf8()));
    table.append(std::pair<QByteArray, QByteArray>("User-Agent", *ua));
    return table;
}

} // namespace mofan
