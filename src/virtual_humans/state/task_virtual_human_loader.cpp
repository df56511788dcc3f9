/*
 * Turns the list holder's stream of states into a single callback. Each call of the returned
 * function makes its own holder, waits for a state that is not loading, copies four fields of each
 * virtual human out of it, closes the holder and then hands the copies on. A failed load ends the
 * same way, with whatever list that state holds.
 */
#include "virtual_humans/state/task_virtual_human_loader.h"

#include "virtual_humans/models/virtual_human.h"
#include "virtual_humans/state/virtual_human_list_bloc.h"

#include <memory>

namespace mofan {

QList<TaskVirtualHuman> taskVirtualHumansOf(const QList<VirtualHuman>& humans)
{
    QList<TaskVirtualHuman> copies;
    copies.reserve(humans.size());
    for (const VirtualHuman& human : humans)
        copies.push_back({human.id, human.name, human.title, human.animation});
    return copies;
}

TaskVirtualHumanLoader taskVirtualHumanLoader()
{
    return [](std::function<void(const QList<TaskVirtualHuman>&)> loaded) -> Subscription {
        // The holder has been sent its load event when it is made.
        std::shared_ptr<VirtualHumanListBloc> bloc = createVirtualHumanListBloc();
        // The holder keeps this listener, so a strong pointer in it would form a cycle.
        std::weak_ptr<VirtualHumanListBloc> weak = bloc;
        auto listening = std::make_shared<Subscription>();
        *listening = bloc->listen([weak, loaded = std::move(loaded)](const AIVirtualHumanState& state) {
            if (state.isLoading)
                return;
            // Closing drops this listener: keep what it needs first.
            const auto hear = loaded;
            const QList<TaskVirtualHuman> humans = taskVirtualHumansOf(state.virtualHumans);
            if (auto holder = weak.lock())
                holder->close();
            if (hear)
                hear(humans);
        });
        // The subscription owns the holder and so keeps it alive while the load waits for the
        // server.
        return Subscription([bloc, listening] {
            listening->cancel();
            bloc->close();
        });
    };
}

} // namespace mofan
