#pragma once
// The state holder of templates for one screen: the instant-creation input
// and the planned-task editor each make one with a repository of their own,
// and the template picker and editor below them send it events.
//
// Handlers run side by side as events arrive, each emitting a copy of the
// state at that moment. The guards are the two loading flags: a system load
// is dropped while one runs, and a user load (a refresh too) while a user
// load or a save runs. The user list grows 100 templates a page until it
// holds the server's total; a failed page keeps what was loaded, and the next
// load asks for the same page again. No handler leaves a loading flag set.
// The flags do not hold every overlap off (clearing the system list, or a
// save ending, lowers one while a load runs): a load's answer changes nothing
// once a later load of its list was sent, or the system list was cleared.
#include "article_templates/services/article_template_repository.h"
#include "article_templates/state/ai_article_template_event.h"
#include "article_templates/state/ai_article_template_state.h"

#include "core/state/bloc.h"
#include "core/state/request_order.h"

#include <functional>

namespace mofan {

class AIArticleTemplateBloc : public Bloc<AIArticleTemplateEvent, AIArticleTemplateState> {
public:
    static constexpr int kSystemPageSize = 20;
    static constexpr int kUserPageSize = 100;

    explicit AIArticleTemplateBloc(ArticleTemplateRepository repository = {});

private:
    QCoro::Task<> loadUserTemplates(AIArticleTemplateEventLoadUserTemplates event);
    QCoro::Task<> loadSystemTemplates(AIArticleTemplateEventLoadSystemTemplates event);
    QCoro::Task<> copyTemplate(AIArticleTemplateEventCopyTemplate event);
    QCoro::Task<> deleteTemplate(QString templateId);
    QCoro::Task<> saveTemplate(Ref<ArticleTemplate> articleTemplate);

    // Emits a copy of the state at this moment with `change` applied.
    void emitChanged(const std::function<void(AIArticleTemplateState&)>& change);

    ArticleTemplateRepository repository_;
    RequestOrder systemLoads_;
    RequestOrder userLoads_;
};

} // namespace mofan
