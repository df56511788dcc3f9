#pragma once
// Parts of the main frame that take the work of several features: the
// scheduled-task runner's button in the header, which finds the next task's
// virtual human with a list holder of the virtual-human feature, and the
// runner panel as the frame's topmost layer, which loads the virtual humans
// and the platform accounts with holders of those features and shows the
// run through the execution area's plugged-in parts.
#include "scheduled_tasks/views/task_view_sources.h"

#include <QList>

#include <functional>
#include <memory>

namespace mofan {

class AppComposition;
class PlatformBloc;
struct PlatformEntity;
struct VirtualHuman;

// Adds the runner's button at the start of the header's items; composeApp
// calls it before any other part adds a header item.
void registerMainFrameParts(AppComposition& app);

// The runner views' copies of the features' records.
QList<TaskVirtualHuman> taskVirtualHumansOf(const QList<VirtualHuman>& humans);
QList<TaskPublishAccount> taskPublishAccountsOf(const QList<PlatformEntity>& accounts);

// Each load makes a fresh virtual-human list holder, sends its load event,
// hands on the list of its first state that is not loading and closes it.
TaskVirtualHumanLoader taskVirtualHumanLoader();

// Each load makes a fresh account holder, sends it the initial event for page
// 0, hands on the accounts of its first state with a page and closes it.
TaskPublishAccountLoader taskPublishAccountLoader(std::function<std::shared_ptr<PlatformBloc>()> makeBloc);

} // namespace mofan
