/*
 * Adds the task runner's button and panel to the main frame and gives them loaders that read other
 * features' state holders. Each load listens to a holder, turns its first usable state into plain
 * copies, closes the holder and only then calls back. The Subscription a load returns stops it
 * early. Button and panel use the same TaskRunnerController instance, so they follow the same
 * runner.
 */
#include "bootstrap/main_frame_parts.h"

#include "accounts/models/platform_entity.h"
#include "accounts/state/platform_bloc.h"
#include "bootstrap/task_execution_wiring.h"
#include "core/clock/clock.h"
#include "core/registry/service_registry.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/views/runner_indicator.h"
#include "scheduled_tasks/views/task_runner_panel.h"
#include "shell/composition/app_composition.h"
#include "shell/main_frame/main_frame.h"
#include "shell/router/navigation.h"
#include "virtual_humans/models/virtual_human.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"
#include "workspace/state/view_list_bloc.h"

#include <QPointer>

#include <exception>
#include <memory>

namespace mofan {

void registerMainFrameParts(AppComposition& app)
{
    app.addHeaderItem([](const FrameContext&) -> QWidget* {
        return new RunnerIndicator(TaskRunnerController::instance(), taskVirtualHumanLoader());
    });
    ServiceRegistry* registry = &app.registry();
    app.addOverlay([registry](const FrameContext& at) -> QWidget* {
        TaskRunnerPanelSources sources;
        sources.virtualHumans = taskVirtualHumanLoader();
        // The loader closes the holder it is given after one load, so this lookup has to return a
        // fresh one each time.
        sources.accounts = taskPublishAccountLoader([registry] { return registry->get<PlatformBloc>(); });
        // Without registered plug-ins the panel keeps the default execution parts.
        if (registry->isRegistered<TaskExecutionPlugins>()) {
            const auto plugins = registry->get<TaskExecutionPlugins>();
            QPointer<MainFrame> frame(&at.frame);
            // The view list is read from the frame when a run asks for it, not when the panel is
            // built. The QPointer turns null if the frame is destroyed first, and the run then
            // gets no list.
            sources.execution = taskExecutionParts(
                *plugins,
                [frame]() -> std::shared_ptr<ViewListBloc> {
                    return frame ? frame->holders().read<ViewListBloc>() : nullptr;
                },
                Clock::instance());
        }
        sources.navigate = [](const QString& path, const QVariantMap& extra) { goToPage(path, extra); };
        return new TaskRunnerRoot(TaskRunnerController::instance(), std::move(sources));
    });
}

// The braces fill the copy by position, so their order must follow the fields of TaskVirtualHuman.
QList<TaskVirtualHuman> taskVirtualHumansOf(const QList<VirtualHuman>& humans)
{
    QList<TaskVirtualHuman> copies;
    copies.reserve(humans.size());
    for (const VirtualHuman& human : humans)
        copies.push_back({human.id, human.name, human.title, human.animation});
    return copies;
}

// Invalid accounts are kept and carry their flag, so a view that must not offer them has to check
// it.
QList<TaskPublishAccount> taskPublishAccountsOf(const QList<PlatformEntity>& accounts)
{
    QList<TaskPublishAccount> copies;
    copies.reserve(accounts.size());
    for (const PlatformEntity& account : accounts)
        copies.push_back({account.id, account.platform, account.platformUsername, account.isInvalid});
    return copies;
}

TaskVirtualHumanLoader taskVirtualHumanLoader()
{
    return [](std::function<void(const QList<TaskVirtualHuman>&)> loaded) -> Subscription {
        // The holder has been sent its load event when it is made.
        std::shared_ptr<VirtualHumanListBloc> bloc = createVirtualHumanListBloc();
        // The holder keeps this listener, so a strong pointer inside it would form a cycle that
        // keeps the holder alive until it is closed.
        std::weak_ptr<VirtualHumanListBloc> weak = bloc;
        auto listening = std::make_shared<Subscription>();
        *listening = bloc->listen([weak, loaded = std::move(loaded)](const AIVirtualHumanState& state) {
            // Loading states are skipped; the first other state ends the load, even when its list
            // is empty.
            if (state.isLoading)
                return;
            // Closing drops this listener: keep what it needs first.
            const auto hear = loaded;
            // The state is only borrowed from the holder, so the records are copied out before
            // close().
            const QList<TaskVirtualHuman> humans = taskVirtualHumansOf(state.virtualHumans);
            if (auto holder = weak.lock())
                holder->close();
            if (hear)
                hear(humans);
        });
        // Once this function returns, this lambda holds the strong reference that keeps the holder
        // alive during the load.
        return Subscription([bloc, listening] {
            listening->cancel();
            bloc->close();
        });
    };
}

TaskPublishAccountLoader taskPublishAccountLoader(std::function<std::shared_ptr<PlatformBloc>()> makeBloc)
{
    return [makeBloc = std::move(makeBloc)](std::function<void(const QList<TaskPublishAccount>&)> loaded) -> Subscription {
        std::shared_ptr<PlatformBloc> bloc = makeBloc ? makeBloc() : nullptr;
        // With no holder there is nothing to load: the caller gets an empty subscription and its
        // callback is not called.
        if (!bloc)
            return {};
        std::weak_ptr<PlatformBloc> weak = bloc;
        auto listening = std::make_shared<Subscription>();
        *listening = bloc->listen([weak, loaded = std::move(loaded)](const PlatformState& state) {
            // States without a page are passed over. A page with no items does end the load, with
            // an empty list.
            if (!state.paginationResult)
                return;
            const auto hear = loaded;
            QList<PlatformEntity> accounts;
            for (const Json& item : state.paginationResult->items) {
                // The try block surrounds one item, so a bad record drops only itself: if the
                // second of three cannot be read, the first and third are still handed on.
                try {
                    accounts.push_back(PlatformEntity::fromJson(item));
                } catch (const std::exception&) {
                    // An account the app cannot read is left out of the list.
                }
            }
            const QList<TaskPublishAccount> copies = taskPublishAccountsOf(accounts);
            if (auto holder = weak.lock())
                holder->close();
            if (hear)
                hear(copies);
        });
        // Sent after the listener is in place, so the state that answers it cannot be missed.
        bloc->add(PlatformEventInitial{Nullable<std::int64_t>(0)});
        return Subscription([bloc, listening] {
            listening->cancel();
            bloc->close();
        });
    };
}

} // namespace mofan
