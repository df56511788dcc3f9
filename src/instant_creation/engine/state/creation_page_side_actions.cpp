// The result side's actions of CreationPageState: the Pixabay searches, the
// quoted images and the detector's score.
#include "instant_creation/engine/state/ai_agent_bloc.h"
#include "instant_creation/engine/state/creation_page_requests.h"
#include "instant_creation/engine/state/creation_page_state.h"

#include "core/api/token_api_client.h"
#include "core/feedback/toast_presenter.h"
#include "core/logging/log.h"
#include "records/json_parse.h"
#include "records/json_read.h"
#include "records/value.h"

#include <exception>

namespace mofan {

namespace {

QString sideActionErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

QCoro::Task<> CreationPageState::fetchPixabayImages()
{
    return requestPixabay(false);
}

QCoro::Task<> CreationPageState::fetchPixabayVideos()
{
    return requestPixabay(true);
}

// Posts the open creation's id and reads the hits from the reply, whose data is itself a JSON
// text. A refusal gives a toast, unreadable data a log line; either way the hits shown before
// stay.
QCoro::Task<> CreationPageState::requestPixabay(bool videos)
{
    auto self = keepAlive();
    const Nullable<TDWIMAiRagCreation> open =
        services_.agentBloc ? services_.agentBloc->state().openRagCreation : Nullable<TDWIMAiRagCreation>();
    // Each kind has its own order, so an image search and a video search can wait side by side
    // without outdating each other.
    RequestOrder& order = videos ? pixabayVideosOrder_ : pixabayImagesOrder_;
    const RequestOrder::Ticket ticket = order.take();
    // Named before the await: GCC 12 frees a temporary of an awaited call early.
    const QString path = videos ? kPixabayVideosPath : kPixabayImagesPath;
    const std::optional<Result<ApiResult>> reply =
        co_await postForOpenCreation(open, path, QStringLiteral("[CreationPageState] Pixabay 请求失败: "));
    // An answer about a creation no longer shown, or older than a search of
    // its kind asked since.
    if (!reply || !order.isLatest(ticket))
        co_return;
    const Nullable<Json> data = reply->isRight() ? reply->value().data : Nullable<Json>();
    const bool emptyText = data && data->is_string() && data->get_ref<const std::string&>().empty();
    // An empty text counts as a refusal and leaves the search count alone. Missing data, or data
    // that is no text, passes here and ends as a reading error below, where the count still rises.
    if (!reply->isRight() || !reply->value().success || emptyText) {
        presentErrorToast(kPixabayRefusedText);
        co_return;
    }

    // Without a value the hits could not be read; an empty list means none were found and does
    // replace the ones shown.
    std::optional<QList<ImageReference>> images;
    std::optional<QList<PixabayVideo>> clips;
    try {
        if (!data || !data->is_string())
            throw std::runtime_error("the Pixabay data is no text");
        const Json hits = parseJsonText(data->get_ref<const std::string&>());
        if (videos)
            clips = pixabayVideosFromJson(hits);
        else
            images = imageReferencesFromPixabayHits(hits);
    } catch (const std::exception& e) {
        logError(QStringLiteral("[CreationPageState] 解析 Pixabay 数据失败: ") + sideActionErrorText(e));
    }
    // The search was made: it is not offered again, found or not.
    change([&] {
        if (images)
            pixabayImages_ = *images;
        if (clips)
            pixabayVideos_ = *clips;
        if (!record_)
            return;
        // The record is copied, raised and put back whole; a missing count becomes 1, a count of 2
        // becomes 3.
        TDWIMAiRagCreation raised = *record_;
        if (videos)
            raised.pixabaySearchVideoCount = raisedCount(raised.pixabaySearchVideoCount);
        else
            raised.pixabaySearchCount = raisedCount(raised.pixabaySearchCount);
        record_ = raised;
    });
}

// Answers true only when the server accepted the image. A missing creation, a failed request and a
// refusal give false; errors are logged here instead of reaching the caller.
QCoro::Task<bool> CreationPageState::addCreationImageAttachment(ImageReference image)
{
    auto self = keepAlive();
    if (image.url.isEmpty())
        co_return false;
    try {
        if (!record_)
            throw std::runtime_error("no creation is shown");
        // Copied before the awaits: record_ may hold another creation by the time the reply comes,
        // and the reload is meant for this one.
        const QString creationId = record_->id;
        Json body = Json::object();
        body["rag_creation_id"] = jsonText(creationId);
        body["resource_type"] = "image";
        body["resource_url"] = jsonText(image.url);
        const TokenApiClient client = co_await createSignedInTokenClient();
        const Result<ApiResult> reply = co_await client.postJson(kAddAttachmentPath, body);
        if (!reply.isRight() || !reply.value().success) {
            presentErrorToast(kAttachmentRefusedText);
            co_return false;
        }
        presentSuccessToast(kAttachmentAddedText);
        // record_ is not edited here: the refresh brings the server's copy back through the bloc
        // and applyOpenCreation.
        if (services_.agentBloc && !isClosed())
            services_.agentBloc->add(AIAgentEventFetchAndUpdateOpenRagCreation{creationId});
        co_return true;
    } catch (const std::exception& e) {
        logError(QStringLiteral("[CreationPageState] 引用图片失败: ") + sideActionErrorText(e));
    }
    co_return false;
}

// Unlike adding an image, this lets a missing creation or a failed request throw to the caller. A
// refused reply changes nothing and gives no message.
QCoro::Task<> CreationPageState::deleteCreationAttachment(QString attachmentId)
{
    auto self = keepAlive();
    if (!record_)
        throw std::runtime_error("no creation is shown");
    const QString creationId = record_->id;
    Json body = Json::object();
    body["rag_creation_id"] = jsonText(creationId);
    body["id"] = jsonText(attachmentId);
    const TokenApiClient client = co_await createSignedInTokenClient();
    const Result<ApiResult> reply = co_await client.postJson(kDeleteAttachmentPath, body);
    if (reply.isRight() && reply.value().success && services_.agentBloc && !isClosed())
        services_.agentBloc->add(AIAgentEventFetchAndUpdateOpenRagCreation{creationId});
}

// The topic holds until the next beginCreationView clears it.
void CreationPageState::setPrefillTopic(const QString& topic)
{
    change([&] { prefillTopic_ = topic; });
}

// Shows the score at once in a copy of the record, then asks for the server's copy. That copy
// replaces the record only if it differs from the open creation as last followed.
void CreationPageState::recordAiScore(int score)
{
    if (isClosed() || !record_)
        return;
    change([&] {
        TDWIMAiRagCreation scored = *record_;
        scored.aiScore = std::int64_t{score};
        record_ = scored;
    });
    reloadShownCreation();
}

// Checks record_ anew, as listeners told of a change just before may have altered what is shown.
void CreationPageState::reloadShownCreation()
{
    if (record_ && services_.agentBloc && !services_.agentBloc->isClosed())
        services_.agentBloc->add(AIAgentEventFetchAndUpdateOpenRagCreation{record_->id});
}

} // namespace mofan
