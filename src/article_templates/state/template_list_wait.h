#pragma once
// Waiting for a screen's template lists to arrive, for the steps that bring
// back a remembered template: the first later state of the template holder
// in which neither list is loading and not both are empty gives the system
// templates followed by the user's. The wait has no time limit of its own;
// cancelling it, or dropping it, gives none.
#include "article_templates/models/article_template.h"

#include "records/broadcast.h"
#include "records/maybe.h"
#include "records/one_shot.h"
#include "records/ref.h"

#include <QList>
#include <QString>

#include <memory>

namespace mofan {

class AIArticleTemplateBloc;

using TemplateList = QList<Ref<ArticleTemplate>>;

// The template with `id`, else the first one; the list must not be empty.
Ref<ArticleTemplate> templateWithIdOrFirst(const TemplateList& templates, const QString& id);

class TemplateListWait {
public:
    explicit TemplateListWait(const std::shared_ptr<AIArticleTemplateBloc>& templates);
    ~TemplateListWait();
    TemplateListWait(const TemplateListWait&) = delete;
    TemplateListWait& operator=(const TemplateListWait&) = delete;

    // Awaited as a named copy. Waiters resume from the event loop, so a
    // waiter may drop this wait when it wakes.
    OneShot<Nullable<TemplateList>> lists() const { return lists_; }
    bool isDone() const { return lists_.isCompleted(); }
    void cancel();

private:
    OneShot<Nullable<TemplateList>> lists_ = OneShot<Nullable<TemplateList>>::resumingFromEventLoop();
    Subscription subscription_;
};

} // namespace mofan
