#pragma once
// The request that starts one instant creation, and the two paths of its
// exchange with the server: the streamed creation itself and the texts of
// the pages the server asked the client to read.
#include "core/api/stream/streamed_post.h"
#include "records/json.h"
#include "records/maybe.h"

#include <QString>

#include <qcoro/qcoroasyncgenerator.h>

namespace mofan {

class TokenApiClient;

inline const QString kCreationRequestPath = QStringLiteral("/api/v1/rag/creation-with-virtual-human-v202");
inline const QString kCrawlResultsPath = QStringLiteral("/api/v1/rag/receive-crawling-results");

struct CreationRequest {
    QString topic;
    QString creationMode = QStringLiteral("normal"); // "normal" or "pro"
    bool enableImageGeneration = false;
    Nullable<QString> roleId;
    Nullable<QString> memories; // the chosen memory passages joined with "\n"
    Nullable<QString> domainAndSubDomainAndTrack; // "<domain>-<sub-domain>-<track>"
    Nullable<QString> templateId;
    Nullable<QString> domainId;
    Nullable<QString> subDomainId;
    Nullable<QString> trackId;
    // The creation options with the image settings merged in, in their order;
    // null or an object.
    Json options;
};

// "q" (the topic trimmed) to "track_id" in that order, absent values as
// null, then each option in its order; an option named like one of the ten
// keys replaces that value in its place.
Json creationRequestBody(const CreationRequest& request);

// Opens the streamed POST of the body through the client: the reply's blocks
// as they arrive (core/api/stream/streamed_post.h).
QCoro::AsyncGenerator<QString> postCreationRequest(const TokenApiClient& client, const CreationRequest& request,
                                                   StreamedPostOptions options = {});

// {"request_id": requestId, "data": texts}, texts mapping each read source's
// index, as decimal text, to its page's text.
Json crawlResultsBody(const QString& requestId, const Json& texts);

} // namespace mofan
