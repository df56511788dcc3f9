#pragma once
// What the data runners share around their requests: a GET to one of the
// platforms' hosts, the text a runner logs for an error, and the outcome of a
// request that raised.
#include "analytics/models/content_report.h"
#include "core/sites/outside_request.h"

#include <QString>

#include <exception>

namespace mofan {

enum class PlatformSite;

// A GET of the path and query on the site's host with exactly these headers.
QCoro::Task<HttpReply> platformGet(PlatformSite site, const QString& pathAndQuery, OutsideHeaders headers);

QString runnerErrorText(const std::exception& error);

// A login check that raised: -1 with the error's text and no data.
void failOutcome(UserInfoResult& outcome, const std::exception& error);

// The failure code with the error's text, and neither data nor answer.
template <class Data, class Raw>
void failOutcome(PlatformResult<Data, Raw>& outcome, const std::exception& error, std::int64_t code = -1)
{
    outcome.code = code;
    outcome.msg = runnerErrorText(error);
    outcome.data.reset();
    outcome.raw.reset();
}

} // namespace mofan
