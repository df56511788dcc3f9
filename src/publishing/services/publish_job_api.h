#pragma once
// Creating the server's job for one publish run of a document.
#include "core/result/result.h"
#include "publishing/models/publish_job.h"
#include "records/json_fwd.h"

#include <qcoro/qcorotask.h>

namespace mofan {

class TokenApiClient;
struct ViewEntity;

class PublishJobApi {
public:
    static constexpr const char* kCreatePath = "/api/v1/create-publish-job";

    // {"view_id", "title", "cover"}: the cover is the address of the
    // document's first image media item, "" when it has none.
    static Json createJobBody(const ViewEntity& view);

    // Posts the body for the signed-in user. A refusal gives the server's
    // failure, data that is no job a failure of kind Internal; no signed-in
    // user throws ServiceError and a transport error throws TransportError.
    QCoro::Task<Result<PublishJob>> createJob(ViewEntity view) const;
    // The same through `client` (a run's, from clientOfRun).
    QCoro::Task<Result<PublishJob>> createJob(ViewEntity view, TokenApiClient client) const;
};

} // namespace mofan
