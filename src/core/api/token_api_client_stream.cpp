#include "core/api/stream/streamed_post.h"
#include "core/api/token_api_client.h"
#include "records/json_read.h"

namespace mofan {

QCoro::AsyncGenerator<QString> TokenApiClient::postStream(const QString& path, const Json& body) const
{
    // The request is made now, so the generator does not depend on this client.
    return streamedPost(request(path), jsonToUtf8(body));
}

} // namespace mofan
