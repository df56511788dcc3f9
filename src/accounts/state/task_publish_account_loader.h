#pragma once
// The platform accounts as the scheduled-task runner's views read them: small
// copies, loaded by a fresh account holder per lookup. The feature's
// registration puts the loader into the run's registry for the runner.
#include "scheduled_tasks/models/task_view_sources.h"

#include <QList>

#include <functional>
#include <memory>

namespace mofan {

class PlatformBloc;
struct PlatformEntity;

QList<TaskPublishAccount> taskPublishAccountsOf(const QList<PlatformEntity>& accounts);

// Each load makes a fresh account holder, sends it the initial event for page
// 0, hands on the accounts of its first state with a page and closes it.
TaskPublishAccountLoader taskPublishAccountLoader(std::function<std::shared_ptr<PlatformBloc>()> makeBloc);

} // namespace mofan
