/*
 * Turns a stream of template states into one answer, completed by the listener, the destructor or
 * a cancel, whichever comes first.
 */
#include "article_templates/state/template_list_wait.h"

#include "article_templates/state/ai_article_template_bloc.h"

namespace mofan {

Ref<ArticleTemplate> templateWithIdOrFirst(const TemplateList& templates, const QString& id)
{
    for (const Ref<ArticleTemplate>& candidate : templates) {
        if (candidate && candidate->id == id)
            return candidate;
    }
    return templates.first();
}

TemplateListWait::TemplateListWait(const std::shared_ptr<AIArticleTemplateBloc>& templates)
{
    if (!templates) {
        lists_.complete(Nullable<TemplateList>());
        return;
    }
    // The listener keeps its own handle to the shared result, so it needs nothing from this
    // object.
    OneShot<Nullable<TemplateList>> lists = lists_;
    subscription_ = templates->listen([lists](const AIArticleTemplateState& next) mutable {
        if (next.isLoadingSystem || next.isLoadingUser)
            return;
        if (next.systemTemplates.isEmpty() && next.userTemplates.isEmpty())
            return;
        lists.complete(Nullable<TemplateList>(next.systemTemplates + next.userTemplates));
    });
}

TemplateListWait::~TemplateListWait()
{
    cancel();
}

void TemplateListWait::cancel()
{
    // Unsubscribing first keeps later states from reaching the result while waiters are released
    // with none.
    subscription_ = {};
    lists_.complete(Nullable<TemplateList>());
}

} // namespace mofan
