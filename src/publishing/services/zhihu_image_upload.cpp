/*
 * Fails every upload through the returned task: the unreached co_return makes this a coroutine, so
 * awaiting it throws.
 */
#include "publishing/services/zhihu_image_upload.h"

#include <stdexcept>

namespace mofan {

QCoro::Task<HttpReply> uploadZhihuImage(QString address, OutsideHeaders headers)
{
    Q_UNUSED(address);
    Q_UNUSED(headers);
    throw std::runtime_error("Zhihu image upload is not available: the app has no Zhihu upload protocol");
    co_return HttpReply{};
}

} // namespace mofan
