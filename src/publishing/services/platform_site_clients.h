#pragma once
// The clients of the Xiaohongshu creator interface and of the WeChat Channels
// assistant, each made for one document and one of its pending-publish
// records: the publish forms' searches and the publishers use them.
#include "publishing/models/view_shipinhao_entity.h"
#include "publishing/models/view_xhs_entity.h"
#include "publishing/services/platform_api_client.h"
#include "workspace/models/view_entity.h"

namespace mofan {

// The word in brackets that opens the WeChat Channels lines of the log.
inline constexpr const char* kChannelsLogTag = "视频号";

class XhsApiClient : public PlatformApiClient {
public:
    XhsApiClient(QString baseAddress, ViewEntity document, ViewXhsEntity record);

    const ViewEntity& document() const { return document_; }
    const ViewXhsEntity& record() const { return record_; }

    // "Accept", "Accept-Encoding" gzip, "Accept-Language", "Content-Type"
    // JSON in UTF-8, "Pragma", "Referer" and "Origin" the creator site,
    // "sec-ch-ua-mobile", "Sec-Fetch-Site", "Sec-Fetch-Mode",
    // "Sec-Fetch-Dest" and "User-Agent" the browser identity's, in this order.
    OutsideHeaders defaultHeaders() const;

private:
    ViewEntity document_;
    ViewXhsEntity record_;
};

class ChannelsApiClient : public PlatformApiClient {
public:
    ChannelsApiClient(QString baseAddress, ViewEntity document, ViewShipinhaoEntity record);

    const ViewEntity& document() const { return document_; }
    const ViewShipinhaoEntity& record() const { return record_; }

private:
    ViewEntity document_;
    ViewShipinhaoEntity record_;
};

// On the Xiaohongshu creator interface's address.
XhsApiClient createXhsClient(ViewEntity document, ViewXhsEntity record);
// On the WeChat Channels assistant's address.
ChannelsApiClient createChannelsClient(ViewEntity document, ViewShipinhaoEntity record);

} // namespace mofan
