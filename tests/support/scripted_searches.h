#pragma once
// A search that the test answers by hand, in any order: every call records
// its query and waits until the test completes (or fails) its answer.
//
//   auto searches = std::make_shared<test::ScriptedSearches<Items>>();
//   field.onSearch = searches->function();
//   ...
//   searches->pending[0].complete({item});        // or .fail(...)
#include "records/one_shot.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace mofan::test {

template <class T>
struct ScriptedSearches : std::enable_shared_from_this<ScriptedSearches<T>> {
    QStringList queries;
    QList<OneShot<T>> pending;

    // The search for the code under test; it keeps this script alive.
    std::function<QCoro::Task<T>(QString)> function()
    {
        return [self = this->shared_from_this()](QString query) { return answer(self, std::move(query)); };
    }

private:
    static QCoro::Task<T> answer(std::shared_ptr<ScriptedSearches> self, QString query)
    {
        self->queries << query;
        OneShot<T> shot;
        self->pending << shot;
        co_return co_await shot;
    }
};

} // namespace mofan::test
