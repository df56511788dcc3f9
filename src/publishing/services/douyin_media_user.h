#pragma once
// The Douyin creator site's information on the logged-in media user, as the
// statistics read it.
#include "publishing/models/platform_search_records.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

// GET of the media user information with the Cookie header and the browser
// identity's user agent. Throws std::runtime_error "Failed to load media user
// info" for a status other than 200, and the JSON errors when the answer does
// not read as DouyinMediaUserInfo.
QCoro::Task<DouyinMediaUserInfo> fetchDouyinMediaUser(QString cookieHeader);

} // namespace mofan
