#pragma once
// What the data runners share around their requests: a GET to one of the
// platforms' hosts, and the text a runner logs for an error.
#include "core/sites/outside_request.h"

#include <QString>

#include <exception>

namespace mofan {

enum class PlatformSite;

// A GET of the path and query on the site's host with exactly these headers.
QCoro::Task<HttpReply> platformGet(PlatformSite site, const QString& pathAndQuery, OutsideHeaders headers);

QString runnerErrorText(const std::exception& error);

} // namespace mofan
