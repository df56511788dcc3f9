#include "workspace/state/article_import.h"

#include "core/clock/clock.h"
#include "core/clock/timer_handle.h"
#include "platform/editor/convert/code_block_parser.h"
#include "platform/editor/convert/markdown_document_decoder.h"
#include "records/one_shot.h"
#include "workspace/models/document_text.h"
#include "workspace/services/article_images.h"
#include "workspace/state/view_list_bloc.h"

#include <exception>
#include <optional>

namespace mofan {

namespace {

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
    if (markdown.isEmpty())
        co_return outcome(false, kEmptyContent);
    const ArticleImportResult created = outcome(true, kCreated);
    const ArticleImportResult timedOut = outcome(false, kTimedOut);
    try {
        if (progress)
            progress(kImporting);
        const QString content = documentText(decodeMarkdownDocument(markdown, {codeBlockParser()}));

        // Watches from before the request: the first list headed by a view
        // of that name gives the view.
        OneShot<std::optional<ViewEntity>> arrived;
        Subscription watch = viewList->listen([arrived, title](const ViewsState& state) mutable {
            if (!arrived.isCompleted() && !state.views.isEmpty() && state.views.first().name == title)
                arrived.complete(state.views.first());
        });
        TimerHandle limit = clock.singleShot(kViewWaitMs, [arrived]() mutable {
            if (!arrived.isCompleted())
                arrived.complete(std::nullopt);
        });
        viewList->add(createArticle(content, title));
        const std::optional<ViewEntity> view = co_await arrived;
        watch.cancel();
        limit.cancel();
        if (!view)
            co_return timedOut;

        // The view is made: trouble with its images no longer fails the step.
        if (!images.isEmpty())
            co_await attachArticleImages(*view, images);
        co_return created;
    } catch (const std::exception& e) {
        co_return outcome(false, kFailedPrefix + QString::fromUtf8(e.what()));
    }
}

} // namespace mofan
