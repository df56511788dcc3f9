#include "core/api/token_api_client.h"

#include "core/api/stream/streamed_post.h"
#include "records/json_read.h"

namespace mofan {

QCoro::AsyncGenerator<QString> TokenApiClient::postStream(const QString& path, const Json& body) const
{
    // The request is made now, so the generator does not depend on this client.
    return streamedPost(request(path), jsonToUtf8(body));
}

QCoro::AsyncGenerator<QString> TokenApiClient::postStream(const QString& path, const Json& body,
                                                          StreamedPostOptions options) const
{
    return streamedPost(request(path), jsonToUtf8(body), std::move(options));
}

} // namespace mofan
