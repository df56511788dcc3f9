#include "feedback/state/feedback_list_cubit.h"

#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "feedback/state/feedback_cubit.h"

#include <exception>

namespace mofan {

namespace {

// Built outside the coroutines: GCC 12 may lose a braced aggregate made
// inside one.
FeedbackTitleChanged titleChanged(const QString& text) { return FeedbackTitleChanged {text}; }
FeedbackContentChanged contentChanged(const QString& text) { return FeedbackContentChanged {text}; }
FeedbackImagesChanged imagesChanged(const QList<UploadedImageInfo>& images) { return FeedbackImagesChanged {images}; }

} // namespace

FeedbackListCubit::FeedbackListCubit(std::shared_ptr<FeedbackCubit> form)
    : Cubit(FeedbackListState {}), form_(std::move(form))
{
}

QCoro::Task<> FeedbackListCubit::load()
{
    auto self = keepAlive();
    const RequestOrder::Ticket ticket = loadOrder_.take();
    const std::optional<PaginatedList> list = co_await fetchFeedbacks();
    if (!list || isClosed() || !loadOrder_.isLatest(ticket))
        co_return;
    FeedbackListState next;
    try {
        next.items = FeedbackItem::listOf(*list);
    } catch (const std::exception& e) {
        // One bad element spoils the list: the entries stay as they were.
        logDebug(QString::fromUtf8(e.what()));
        co_return;
    }
    emit(std::move(next));
}

QCoro::Task<FeedbackSendOutcome> FeedbackListCubit::send(FeedbackFormState input)
{
    auto self = keepAlive();
    const std::shared_ptr<FeedbackCubit> form = form_;
    const FeedbackSendOutcome outcome = co_await createFeedback(input);
    if (outcome != FeedbackSendOutcome::accepted && form && form->state() == FeedbackFormState {}) {
        form->add(titleChanged(input.title));
        form->add(contentChanged(input.content));
        form->add(imagesChanged(input.images));
    }
    // Not awaited: the caller tells of a failure while the list reloads.
    if (outcome != FeedbackSendOutcome::unreachable && !isClosed())
        runDetached(load());
    co_return FeedbackSendOutcome(outcome);
}

QCoro::Task<> FeedbackListCubit::remove(QString id)
{
    auto self = keepAlive();
    co_await deleteFeedback(id);
    if (!isClosed())
        co_await load();
}

} // namespace mofan
