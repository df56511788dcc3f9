/*
 * Creates an article through the view list and waits for it to show up there, since adding an
 * event returns no result. A listener on the list and a timer race to complete one OneShot, and
 * the coroutine resumes with the view or with nothing. The listener must be in place before the
 * create event is added, and the images are attached after the view is known, because they need
 * it.
 */
#include "workspace/state/article_import.h"

#include "core/clock/clock.h"
#include "core/clock/timer_handle.h"
#include "platform/editor/convert/code_block_parser.h"
#include "platform/editor/convert/markdown_document_decoder.h"
#include "records/one_shot.h"
#include "workspace/models/document_text.h"
#include "workspace/services/article_images.h"
#include "workspace/state/view_list_bloc.h"

#include <QSet>

#include <exception>
#include <optional>

namespace mofan {

namespace {

// The view stays unset here; run fills it in once the article has arrived.
ArticleImportResult outcome(bool success, QString message)
{
    ArticleImportResult result;
    result.success = success;
    result.message = std::move(message);
    return result;
}

ViewsEvent createArticle(QString content, QString title)
{
    ViewsEventCreateView event;
    event.viewType = QStringLiteral("article");
    event.content = std::move(content);
    event.title = std::move(title);
    return event;
}

} // namespace

QCoro::Task<ArticleImportResult> ArticleImport::run(std::shared_ptr<ViewListBloc> viewList, QString markdown,
                                                    QString title, QStringList images,
                                                    std::function<void(QString)> progress, Clock& clock)
{
    // Checked before any progress text or request, so empty markdown leaves no trace in the list.
    if (markdown.isEmpty())
        co_return outcome(false, kEmptyContent);
    const ArticleImportResult created = outcome(true, kCreated);
    const ArticleImportResult timedOut = outcome(false, kTimedOut);
    try {
        if (progress)
            progress(kImporting);
        // The images go to the article of the user signed in now, and to nobody else's.
        const RunSignIn signIn = co_await RunSignIn::current();
        const QString content = documentText(decodeMarkdownDocument(markdown, {codeBlockParser()}));

        // Watches from before the request: the first list headed by a view
        // of that name that was not listed before gives the view.
        QSet<QString> listedBefore;
        for (const ViewEntity& listed : viewList->state().views)
            listedBefore.insert(listed.id);
        // The listener and the timer hold copies that share one completion. Whichever comes first
        // settles it, and the other sees isCompleted and does nothing.
        OneShot<std::optional<ViewEntity>> arrived;
        Subscription watch = viewList->listen([arrived, title, listedBefore](const ViewsState& state) mutable {
            if (arrived.isCompleted() || state.views.isEmpty())
                return;
            // Looking at the head is enough because ViewListBloc inserts a new view at index 0.
            // With id 7 listed before, a head with id 7 is passed over even if its name equals the
            // title, while a new id 9 with that name is taken.
            const ViewEntity& head = state.views.first();
            if (head.name == title && !listedBefore.contains(head.id))
                arrived.complete(head);
        });
        // This also ends the wait when the creation fails: the view list emits nothing for a
        // refused create request, so such a failure is reported as a timeout.
        TimerHandle limit = clock.singleShot(kViewWaitMs, [arrived]() mutable {
            if (!arrived.isCompleted())
                arrived.complete(std::nullopt);
        });
        viewList->add(createArticle(content, title));
        const std::optional<ViewEntity> view = co_await arrived;
        // Both are stopped before the images are attached, so neither stays active during that
        // further wait.
        watch.cancel();
        limit.cancel();
        if (!view)
            co_return timedOut;

        // The view is made: trouble with its images no longer fails the step.
        if (!images.isEmpty())
            co_await attachArticleImages(*view, images, signIn);
        ArticleImportResult done = created;
        done.view = *view;
        co_return done;
    } catch (const std::exception& e) {
        co_return outcome(false, kFailedPrefix + QString::fromUtf8(e.what()));
    }
}

} // namespace mofan
