/*
 * Creates the server's job for a publish run: builds the body from the document, posts it and
 * reads the job out of the reply. The overload without a client obtains a signed-in one and passes
 * it to the other, so both send the same request. Unreadable job data comes back as a failure
 * value, while sign-in and transport errors are thrown to the caller.
 */
#include "publishing/services/publish_job_api.h"

#include "core/api/token_api_client.h"
#include "records/json_read.h"
#include "workspace/models/view_entity.h"

namespace mofan {

Json PublishJobApi::createJobBody(const ViewEntity& view)
{
    QString cover;
    if (view.viewMedia) {
        // The first match wins: with a video, image A and image B in the list, the cover is A's
        // address.
        for (const ViewMedia& media : *view.viewMedia) {
            if (media.mediaType == QLatin1String("image")) {
                cover = media.mediaURL;
                break;
            }
        }
    }
    return Json{
        {"view_id", jsonText(view.id)},
        {"title", jsonText(view.name)},
        {"cover", jsonText(cover)},
    };
}

namespace {

// The job in a success reply's data; a failure of kind Internal when the data
// is no job.
Result<PublishJob> publishJobOfReply(const ApiResult& result)
{
    // Stands in for missing data, so that fromJson judges it as JSON null.
    static const Json noData;
    try {
        return PublishJob::fromJson(result.data ? result.data.value() : noData);
    } catch (const JsonReadError& error) {
        return ApiFailure(QString::fromUtf8(error.what()));
    }
}

} // namespace

QCoro::Task<Result<PublishJob>> PublishJobApi::createJob(ViewEntity view) const
{
    TokenApiClient client = co_await createSignedInTokenClient();
    QCoro::Task<Result<PublishJob>> creating = createJob(std::move(view), std::move(client));
    Result<PublishJob> created = co_await std::move(creating);
    co_return created;
}

QCoro::Task<Result<PublishJob>> PublishJobApi::createJob(ViewEntity view, TokenApiClient client) const
{
    const Json body = createJobBody(view);
    const QString path = QString::fromLatin1(kCreatePath);
    const Result<ApiResult> reply = co_await client.postJson(path, body);
    if (reply.isLeft())
        co_return Result<PublishJob>(reply.failure());
    co_return publishJobOfReply(reply.value());
}

} // namespace mofan
