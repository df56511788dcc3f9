#include "publishing/state/document_saver.h"

#include "core/clock/clock.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "records/value.h"
#include "workspace/services/document_service.h"
#include "workspace/state/view_list_bloc.h"

#include <QEventLoopLocker>

#include <algorithm>
#include <exception>
#include <optional>

namespace mofan {

namespace {

// Built outside the coroutine: GCC 12 can lose braced aggregates made in one.
ViewsEvent documentUpdate(const ViewEntity& view, const DocumentEntity& row)
{
    return ViewsEventUpdateView{view, ViewUpdateData{{QStringLiteral("document"), row}}};
}

ViewEntity savedView(const ViewEntity& view, const DocumentEntity& row, const QString& text)
{
    ViewEntity copy = view;
    copy.version = row.version;
    copy.name = row.name;
    copy.content = text;
    return copy;
}

} // namespace

DocumentSaver::DocumentSaver(ViewEntity view, std::shared_ptr<DocumentService> documents,
                             std::shared_ptr<ViewListBloc> viewList, Snapshot snapshot, Clock& clock)
    : view_(std::move(view)), documents_(std::move(documents)), viewList_(std::move(viewList)),
      snapshot_(std::move(snapshot)), clock_(clock)
{
}

void DocumentSaver::changed()
{
    if (removed_)
        return;
    dirty_ = true;
    if (delay_.isActive())
        return;
    std::weak_ptr<DocumentSaver> weak = weak_from_this();
    delay_ = clock_.singleShot(kSaveDelayMs, [weak] {
        if (auto self = weak.lock())
            self->flush();
    });
}

void DocumentSaver::flush()
{
    delay_.cancel();
    if (dirty_ && !saving_)
        runDetached(run(shared_from_this()));
}

void DocumentSaver::release(QString finalText)
{
    released_ = true;
    failureListener_ = nullptr;
    snapshot_ = [finalText] { return finalText; };
    flush();
}

void DocumentSaver::dropped()
{
    removed_ = true;
    dirty_ = false;
    delay_.cancel();
    // Nobody can open the view again to take its kept text back.
    documents_->dropUnsavedText(view_.id);
    keptText_ = false;
    clearFailure();
}

void DocumentSaver::failed(const QString& text, const QString& failure)
{
    // The text is still to be saved; meanwhile it is kept where the next
    // start finds it, so a close or a crash does not lose it.
    dirty_ = true;
    keptText_ = documents_->keepUnsavedText(view_.id, text) || keptText_;
    const bool first = failure_.isEmpty();
    failure_ = failure.isEmpty() ? QStringLiteral("Unknown error") : failure;
    if (first && failureListener_)
        failureListener_(failure_);
    if (released_)
        return;
    std::weak_ptr<DocumentSaver> weak = weak_from_this();
    delay_ = clock_.singleShot(retryMs_, [weak] {
        if (auto self = weak.lock())
            self->flush();
    });
    retryMs_ = std::min(retryMs_ * 2, kLastRetryMs);
}

void DocumentSaver::succeeded()
{
    retryMs_ = kFirstRetryMs;
    if (keptText_) {
        documents_->dropUnsavedText(view_.id);
        keptText_ = false;
    }
    clearFailure();
}

void DocumentSaver::clearFailure()
{
    if (failure_.isEmpty())
        return;
    failure_.clear();
    if (failureListener_)
        failureListener_(failure_);
}

QCoro::Task<> DocumentSaver::run(std::shared_ptr<DocumentSaver> self)
{
    // The application does not end while the text is being written, also
    // when its window closed right after the last key.
    const QEventLoopLocker keepRunning;
    self->saving_ = true;
    while (self->dirty_) {
        self->dirty_ = false;
        const QString text = self->snapshot_();
        const ViewEntity view = self->view_;
        std::optional<QString> failure;
        try {
            // One step on the database's thread: the row's version and name
            // are read and the text written after them.
            const Result<std::optional<DocumentEntity>> listed =
                co_await self->documents_->saveEditedText(text, view);
            if (listed.isLeft()) {
                failure = listed.failure().msg;
            } else if (!listed.value()) {
                self->dropped();
            } else if (self->viewList_ && !self->viewList_->isClosed()) {
                const DocumentEntity& row = *listed.value();
                self->viewList_->add(documentUpdate(savedView(view, row, text), row));
            }
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
            logError(QStringLiteral("Saving the document failed: ") + *failure);
        } catch (...) {
            failure = QStringLiteral("Unknown error");
        }
        // The view went while this save ran: whatever came of it, nothing
        // more is kept or tried.
        if (self->removed_)
            break;
        if (failure) {
            // Later changes wait for the retry rather than failing at every key.
            self->failed(text, *failure);
            break;
        }
        self->succeeded();
    }
    self->saving_ = false;
}

} // namespace mofan
