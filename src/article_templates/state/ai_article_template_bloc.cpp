/*
 * Turns template events into new states. Selecting and clearing are done at once; loading,
 * copying, deleting and saving are coroutines that wait for the repository and then change
 * whatever the state has become by then, through emitChanged. The two loads also take a ticket
 * before they wait and drop their answer if it is no longer the latest. Failures of loads, copies,
 * deletes and saves end up in the state's error fields instead of leaving the handler.
 */
#include "article_templates/state/ai_article_template_bloc.h"

#include "core/logging/log.h"

#include <algorithm>
#include <exception>

namespace mofan {

namespace {

using TemplateState = AIArticleTemplateState;

// Built outside the coroutines: GCC 12 can lose braced aggregates made
// inside one.
TemplateListQuery templateListQuery(const QString& domainId, const Nullable<QString>& subDomainId,
                                    const Nullable<QString>& trackId, std::int64_t page, std::int64_t pageSize)
{
    TemplateListQuery query;
    query.domainId = domainId;
    query.subDomainId = subDomainId;
    query.trackId = trackId;
    query.page = page;
    query.pageSize = pageSize;
    return query;
}

// Moves each template into a Ref of its own, so later copies of the state share templates instead
// of duplicating them. Callers should move the list in: the loop is non-const, and a list still
// shared with another would be copied in full first.
QList<Ref<ArticleTemplate>> sharedTemplates(QList<ArticleTemplate> templates)
{
    QList<Ref<ArticleTemplate>> shared;
    shared.reserve(templates.size());
    for (ArticleTemplate& item : templates)
        shared.append(makeRef<ArticleTemplate>(std::move(item)));
    return shared;
}

const QString& templateListFailurePrefix()
{
    static const QString prefix = QStringLiteral("获取模版列表失败: ");
    return prefix;
}

const QString& templateSaveFailure()
{
    static const QString text = QStringLiteral("保存模版失败");
    return text;
}

} // namespace

AIArticleTemplateBloc::AIArticleTemplateBloc(ArticleTemplateRepository repository)
    : Bloc(AIArticleTemplateState{}), repository_(std::move(repository))
{
    // The event arrives by reference but the coroutine takes it by value, so its fields are still
    // there after the wait.
    on<AIArticleTemplateEventLoadUserTemplates>(
        [this](const AIArticleTemplateEventLoadUserTemplates& e) { return loadUserTemplates(e); });
    on<AIArticleTemplateEventLoadSystemTemplates>(
        [this](const AIArticleTemplateEventLoadSystemTemplates& e) { return loadSystemTemplates(e); });
    on<AIArticleTemplateEventClearSystemTemplates>([this](const AIArticleTemplateEventClearSystemTemplates&) {
        // A load still on its way is of a taxonomy left behind.
        systemLoads_.supersede();
        // The flag has to be lowered here, because the superseded load returns without touching
        // the state. With it down, a load for the new choice can start at once.
        emitChanged([](TemplateState& s) {
            s.systemTemplates.clear();
            s.isLoadingSystem = false;
            s.hasErrorSystem = false;
            s.errorMessageSystem = {};
        });
    });
    on<AIArticleTemplateEventSelectTemplate>([this](const AIArticleTemplateEventSelectTemplate& e) {
        emitChanged([&e](TemplateState& s) { s.selectedTemplate = e.template_; });
    });
    on<AIArticleTemplateEventCopyTemplate>(
        [this](const AIArticleTemplateEventCopyTemplate& e) { return copyTemplate(e); });
    on<AIArticleTemplateEventDeleteTemplate>(
        [this](const AIArticleTemplateEventDeleteTemplate& e) { return deleteTemplate(e.templateId); });
    on<AIArticleTemplateEventSaveTemplate>(
        [this](const AIArticleTemplateEventSaveTemplate& e) { return saveTemplate(e.template_); });
}

void AIArticleTemplateBloc::emitChanged(const std::function<void(AIArticleTemplateState&)>& change)
{
    // Reads the state at the moment of the call. A handler that kept a copy from before its wait
    // would undo what other handlers emitted meanwhile. The change runs before this returns, so
    // callers may capture locals by reference.
    AIArticleTemplateState next = state();
    change(next);
    emit(std::move(next));
}

QCoro::Task<> AIArticleTemplateBloc::loadUserTemplates(AIArticleTemplateEventLoadUserTemplates event)
{
    // Held until the coroutine ends, since the state and the tickets are used again after the
    // wait.
    auto self = keepAlive();
    // Tested before the refresh below empties the list, so a refresh that is dropped leaves the
    // shown templates alone.
    if (state().isLoadingUser)
        co_return;
    // Emitted ahead of the request, so the old list is gone while the first page is under way, and
    // stays gone if that request fails.
    if (event.refresh) {
        emitChanged([](TemplateState& s) {
            s.userTemplates.clear();
            s.hasMore = true;
            s.currentPage = 1;
        });
    }
    // Must come before the loading flag is raised; returning after it would leave the flag set
    // with no request to lower it.
    if (!state().hasMore && !event.refresh)
        co_return;
    emitChanged([](TemplateState& s) {
        s.isLoadingUser = true;
        s.hasErrorUser = false;
        s.errorMessageUser = {};
    });

    // Read after a refresh has put the page back to 1, and kept across the wait so the next page
    // number follows from the page really asked for.
    const std::int64_t page = state().currentPage;
    const TemplateListQuery query =
        templateListQuery(event.domainId, event.subDomainID, event.trackID, page, kUserPageSize);
    // Nothing suspends between raising the flag and taking the ticket, so no other handler can
    // slip in between.
    const RequestOrder::Ticket ticket = userLoads_.take();
    TemplateListPage loaded;
    bool failed = false;
    QString failure;
    try {
        loaded = co_await repository_.fetchUserTemplates(query);
    } catch (...) {
        failed = true;
        failure = describeException(std::current_exception());
    }
    // A later load owns the list and its flag.
    if (!userLoads_.isLatest(ticket))
        co_return;
    if (failed) {
        logError(templateListFailurePrefix() + failure);
        emitChanged([&failure](TemplateState& s) {
            s.isLoadingUser = false;
            s.hasErrorUser = true;
            s.errorMessageUser = failure;
        });
        co_return;
    }

    // Page 1 replaces the list even without a refresh, so a template that a copy or save put in
    // earlier does not stand beside the same one from the server.
    const bool startsOver = event.refresh || page == 1;
    const QList<Ref<ArticleTemplate>> fresh = sharedTemplates(std::move(loaded.templates));
    const std::int64_t total = loaded.total;
    emitChanged([&](TemplateState& s) {
        if (startsOver)
            s.userTemplates = fresh;
        else
            s.userTemplates.append(fresh);
        s.isLoadingUser = false;
        // With a total of 250, pages of 100 bring the list to 100, 200 and 250; the first two
        // leave hasMore true, the third makes it false and further loads without refresh return
        // early.
        s.hasMore = s.userTemplates.size() < total;
        s.currentPage = page + 1;
        s.totalCount = total;
        s.selectedDomainId = event.domainId;
    });
}

QCoro::Task<> AIArticleTemplateBloc::loadSystemTemplates(AIArticleTemplateEventLoadSystemTemplates event)
{
    auto self = keepAlive();
    if (state().isLoadingSystem)
        co_return;
    emitChanged([](TemplateState& s) {
        s.isLoadingSystem = true;
        s.hasErrorSystem = false;
        s.errorMessageSystem = {};
    });

    // Only this first page is ever loaded.
    const TemplateListQuery query = templateListQuery(event.domainId, event.subDomainID, event.trackID, 1,
                                                      kSystemPageSize);
    // The ticket covers what the flag cannot: clearing lowers the flag while this request is still
    // out, and its late answer must not fill the emptied list.
    const RequestOrder::Ticket ticket = systemLoads_.take();
    TemplateListPage loaded;
    bool failed = false;
    QString failure;
    try {
        loaded = co_await repository_.fetchSystemTemplates(query);
    } catch (...) {
        failed = true;
        failure = describeException(std::current_exception());
    }
    // Cleared meanwhile, or a later load owns the list and its flag.
    if (!systemLoads_.isLatest(ticket))
        co_return;
    if (failed) {
        logError(templateListFailurePrefix() + failure);
        emitChanged([&failure](TemplateState& s) {
            s.isLoadingSystem = false;
            s.hasErrorSystem = true;
            s.errorMessageSystem = failure;
        });
        co_return;
    }

    const QList<Ref<ArticleTemplate>> fresh = sharedTemplates(std::move(loaded.templates));
    emitChanged([&](TemplateState& s) {
        s.isLoadingSystem = false;
        s.systemTemplates = fresh;
        // Both loads write this one field, and only on success, so it names the domain of
        // whichever list was loaded last.
        s.selectedDomainId = event.domainId;
    });
}

// Raises no loading flag, so it can overlap a load or a save. A failure is shown through the user
// list's error fields.
QCoro::Task<> AIArticleTemplateBloc::copyTemplate(AIArticleTemplateEventCopyTemplate event)
{
    auto self = keepAlive();
    ArticleTemplate copy;
    bool failed = false;
    QString failure;
    try {
        copy = co_await repository_.copyTemplateOnServer(event.templateId, event.name, event.description);
    } catch (...) {
        failed = true;
        failure = describeException(std::current_exception());
    }
    if (failed) {
        logError(failure);
        // The list and its loading flag are left alone, as a load may be running that will lower
        // the flag itself.
        emitChanged([&failure](TemplateState& s) {
            s.hasErrorUser = true;
            s.errorMessageUser = failure;
        });
        co_return;
    }
    // Wrapped once the server has answered, then put at the front of the list as it is now, not as
    // it was when the copy was asked for.
    const Ref<ArticleTemplate> stored = makeRef<ArticleTemplate>(std::move(copy));
    emitChanged([&stored](TemplateState& s) { s.userTemplates.prepend(stored); });
}

QCoro::Task<> AIArticleTemplateBloc::deleteTemplate(QString templateId)
{
    auto self = keepAlive();
    bool failed = false;
    QString failure;
    try {
        // The list changes only after the server has agreed, so a failed delete needs nothing put
        // back.
        co_await repository_.deleteTemplateOnServer(templateId);
    } catch (...) {
        failed = true;
        failure = describeException(std::current_exception());
    }
    if (failed) {
        logError(failure);
        emitChanged([&failure](TemplateState& s) {
            s.hasErrorUser = true;
            s.errorMessageUser = failure;
        });
        co_return;
    }
    emitChanged([&templateId](TemplateState& s) {
        // Entries are dereferenced unchecked, which relies on the list holding no null Ref; those
        // added in this class all come from makeRef.
        s.userTemplates.removeIf([&templateId](const Ref<ArticleTemplate>& t) { return t->id == templateId; });
        // May be null, so that is tested first. It is matched by id because the selected Ref need
        // not be the object held in the list.
        if (s.selectedTemplate && s.selectedTemplate->id == templateId)
            s.selectedTemplate = {};
    });
}

QCoro::Task<> AIArticleTemplateBloc::saveTemplate(Ref<ArticleTemplate> articleTemplate)
{
    auto self = keepAlive();
    // Leaves before the flag is raised, so an event without a template changes nothing.
    if (!articleTemplate)
        co_return;
    // Shares the flag of the user list, so loads of that list asked for during a save are dropped.
    // Both ways out below must lower it.
    emitChanged([](TemplateState& s) { s.isLoadingUser = true; });

    const ArticleTemplate toSave = *articleTemplate;
    ArticleTemplate saved;
    bool failed = false;
    QString failure;
    try {
        saved = co_await repository_.saveTemplateToServer(toSave);
    } catch (...) {
        failed = true;
        failure = describeException(std::current_exception());
    }
    if (failed) {
        logError(templateSaveFailure() + QStringLiteral(": ") + failure);
        emitChanged([](TemplateState& s) {
            s.isLoadingUser = false;
            s.hasErrorUser = true;
            s.errorMessageUser = templateSaveFailure();
        });
        co_return;
    }
    const Ref<ArticleTemplate> stored = makeRef<ArticleTemplate>(std::move(saved));
    emitChanged([&stored](TemplateState& s) {
        // An update finds its id and is replaced where it stands; a created template whose id is
        // not yet listed goes to the end, unlike a copy, which goes to the front. The non-const
        // begin and end detach the list from the one in the current state, so writing through the
        // iterator alters only the state about to be emitted.
        const auto at = std::find_if(s.userTemplates.begin(), s.userTemplates.end(),
                                     [&stored](const Ref<ArticleTemplate>& t) { return t->id == stored->id; });
        if (at != s.userTemplates.end())
            *at = stored;
        else
            s.userTemplates.append(stored);
        s.isLoadingUser = false;
    });
}

} // namespace mofan
