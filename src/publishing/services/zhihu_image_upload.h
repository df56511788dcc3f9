#pragma once
// A body image handed to Zhihu for an article: the reply describes the stored
// image ("original_src", "original_hash", "watermark_src", "watermark_hash",
// "watermark").
#include "core/api/http_reply.h"
#include "core/sites/outside_request.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace mofan {

// (image address, the publishing account's request headers)
using ZhihuImageUpload = std::function<QCoro::Task<HttpReply>(QString, OutsideHeaders)>;

// Uploads the image at the address to Zhihu. Zhihu's upload requests are not
// known to the app yet, so this always throws std::runtime_error saying so;
// the conversion then leaves the image out.
QCoro::Task<HttpReply> uploadZhihuImage(QString address, OutsideHeaders headers);

} // namespace mofan
