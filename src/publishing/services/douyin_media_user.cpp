#include "publishing/services/douyin_media_user.h"

#include "accounts/browser_identity.h"
#include "accounts/connectors/publishing_platform_fetches.h"
#include "core/sites/outside_request.h"
#include "core/sites/platform_sites.h"
#include "records/json_parse.h"

#include <stdexcept>

namespace mofan {

QCoro::Task<DouyinMediaUserInfo> fetchDouyinMediaUser(QString cookieHeader)
{
    OutsideRequest request;
    request.url = PlatformSites::url(PlatformSite::douyinCreator, QString::fromLatin1(kDouyinUserInfoPath));
    request.headers = OutsideHeaders{
        {"cookie", cookieHeader.toUtf8()},
        {"user-agent", BrowserIdentity::userAgent().toUtf8()},
    };
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    if (reply.status != 200)
        throw std::runtime_error("Failed to load media user info");
    DouyinMediaUserInfo info = DouyinMediaUserInfo::fromJson(parseJsonText(reply.bodyText().toUtf8()));
    co_return info;
}

} // namespace mofan
