/*
 * Builds the clients for the Xiaohongshu creator interface and the WeChat Channels assistant, each
 * keeping its own document and pending record. The two create functions take the address from
 * PlatformSites and move their arguments on, so a caller that still needs its document or record
 * passes a copy. Of the two, only the Xiaohongshu client adds default headers here.
 */
#include "publishing/services/platform_site_clients.h"

#include "accounts/browser_identity.h"
#include "core/sites/platform_sites.h"

#include <utility>

namespace mofan {

XhsApiClient::XhsApiClient(QString baseAddress, ViewEntity document, ViewXhsEntity record)
    : PlatformApiClient(std::move(baseAddress)), document_(std::move(document)), record_(std::move(record))
{
}

OutsideHeaders XhsApiClient::defaultHeaders() const
{
    // The bare origin serves as Origin and, with a slash appended, as Referer, so the two headers
    // cannot name different sites.
    const QByteArray creator = PlatformSites::origin(PlatformSite::xiaohongshuCreator).toUtf8();
    return {
        {"Accept", "application/json, text/plain, */*"},
        {"Accept-Encoding", "gzip"},
        {"Accept-Language", "zh-CN,zh;q=0.9"},
        {"Content-Type", "application/json;charset=UTF-8"},
        {"Pragma", "no-cache"},
        {"Referer", creator + '/'},
        {"Origin", creator},
        {"sec-ch-ua-mobile", "?0"},
        {"Sec-Fetch-Site", "same-site"},
        {"Sec-Fetch-Mode", "cors"},
        {"Sec-Fetch-Dest", "empty"},
        {"User-Agent", BrowserIdentity::userAgent().toUtf8()},
    };
}

ChannelsApiClient::ChannelsApiClient(QString baseAddress, ViewEntity document, ViewShipinhaoEntity record)
    : PlatformApiClient(std::move(baseAddress)), document_(std::move(document)), record_(std::move(record))
{
}

XhsApiClient createXhsClient(ViewEntity document, ViewXhsEntity record)
{
    return XhsApiClient(PlatformSites::origin(PlatformSite::xiaohongshuCreatorApi), std::move(document),
                        std::move(record));
}

ChannelsApiClient createChannelsClient(ViewEntity document, ViewShipinhaoEntity record)
{
    return ChannelsApiClient(PlatformSites::origin(PlatformSite::shipinhaoAssistant), std::move(document),
                             std::move(record));
}

} // namespace mofan
