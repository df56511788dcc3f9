/*
 * Runs the feedback list, create and delete calls as coroutines, each with a signed-in client made
 * for that one call. An exception from a request ends here: it is kept in an exception_ptr, logged
 * after the try block, and the caller sees only an empty optional, an outcome or a plain return.
 */
#include "feedback/services/feedback_requests.h"

#include "core/api/token_api_client.h"
#include "core/logging/log.h"
#include "core/logging/log_text.h"
#include "records/json_read.h"
#include "records/value.h"

#include <exception>

namespace mofan {

namespace {
constexpr const char* kListPath = "/api/v1/get-feedbacks";
constexpr const char* kCreatePath = "/api/v1/create-feedback";
constexpr const char* kDeletePath = "/api/v1/delete-feedback";

// The whole list as one page.
PaginatedList singlePage(const Json& array)
{
    PaginatedList list;
    for (const Json& element : array)
        list.items.append(element);
    // Three entries give total 3 and size 3 on page 1 of 1; an empty array gives 0 and 0, still on
    // page 1.
    list.total = list.size = static_cast<std::int64_t>(array.size());
    list.page = list.totalPages = list.maxPage = 1;
    return list;
}
} // namespace

QCoro::Task<std::optional<PaginatedList>> fetchFeedbacks()
{
    std::optional<PaginatedList> list;
    std::exception_ptr error;
    try {
        const TokenApiClient client = co_await createSignedInTokenClient();
        const Result<ApiResult> reply = co_await client.get(QString::fromLatin1(kListPath));
        // A failed reply is thrown, so it reaches the log the same way as an exception from the
        // call.
        if (reply.isLeft())
            throw std::runtime_error(toString(reply).toStdString());
        const Nullable<Json>& data = reply.value().data;
        // An empty array passes this test: the caller then gets a list without entries, not an
        // empty optional.
        if (!data || !data->is_array())
            throw JsonReadError("data", "is not a list");
        list = singlePage(*data);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        logDebug(describeException(error));
    co_return std::optional<PaginatedList>(list);
}

QCoro::Task<FeedbackSendOutcome> createFeedback(FeedbackFormState form)
{
    Json keys = Json::array();
    // Only the keys are sent; the images' addresses stay here.
    for (const UploadedImageInfo& image : form.images)
        keys.push_back(jsonText(image.objectKey));
    Json body = Json::object();
    body["title"] = jsonText(form.title);
    body["content"] = jsonText(form.content);
    body["images"] = keys;
    // Holds until a reply is there, so an exception while signing in or posting leaves it at
    // unreachable.
    FeedbackSendOutcome outcome = FeedbackSendOutcome::unreachable;
    std::exception_ptr error;
    try {
        const TokenApiClient client = co_await createSignedInTokenClient();
        const Result<ApiResult> reply = co_await client.postJson(QString::fromLatin1(kCreatePath), body);
        logDebug(QStringLiteral("新增反馈成功: ") + toString(reply));
        outcome = reply.isRight() ? FeedbackSendOutcome::accepted : FeedbackSendOutcome::refused;
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        logDebug(QStringLiteral("新增反馈失败: ") + describeException(error));
    co_return FeedbackSendOutcome(outcome);
}

QCoro::Task<> deleteFeedback(QString id)
{
    Json body = Json::object();
    body["id"] = jsonText(id);
    std::exception_ptr error;
    try {
        const TokenApiClient client = co_await createSignedInTokenClient();
        co_await client.postJson(QString::fromLatin1(kDeletePath), body);
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        logDebug(QStringLiteral("删除反馈失败: ") + describeException(error));
}

} // namespace mofan
