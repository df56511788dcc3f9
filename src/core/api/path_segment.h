#pragma once
// An id from the server or a route put into a request path as exactly one
// segment, so that "/", "?", "#" or ".." inside it cannot reach another
// endpoint.
#include <QString>

namespace mofan {

// The id percent-encoded as one path segment. An empty id, "." and ".."
// address another path (URLs resolve dot segments even when encoded): they
// throw ServiceError "无效的路径参数: " and the id, before anything is sent.
QString encodePathSegment(const QString& id);

} // namespace mofan
