/*
 * Runs one account lookup per call and ties its lifetime to the returned Subscription. The
 * listener is in place before the event goes out, so even an immediate answer is heard. The first
 * state with a page closes the bloc and then reaches the callback; cancelling the Subscription
 * ends the lookup sooner.
 */
#include "accounts/state/task_publish_account_loader.h"

#include "accounts/models/platform_entity.h"
#include "accounts/state/platform_bloc.h"

#include <exception>

namespace mofan {

QList<TaskPublishAccount> taskPublishAccountsOf(const QList<PlatformEntity>& accounts)
{
    QList<TaskPublishAccount> copies;
    copies.reserve(accounts.size());
    for (const PlatformEntity& account : accounts)
        copies.push_back({account.id, account.platform, account.platformUsername, account.isInvalid});
    return copies;
}

TaskPublishAccountLoader taskPublishAccountLoader(std::function<std::shared_ptr<PlatformBloc>()> makeBloc)
{
    return [makeBloc = std::move(makeBloc)](std::function<void(const QList<TaskPublishAccount>&)> loaded) -> Subscription {
        std::shared_ptr<PlatformBloc> bloc = makeBloc ? makeBloc() : nullptr;
        // Without a factory, or when it returns null, the caller gets an empty Subscription and
        // the callback is not called.
        if (!bloc)
            return {};
        // A strong pointer inside the bloc's own listener could keep the bloc alive through
        // itself.
        std::weak_ptr<PlatformBloc> weak = bloc;
        auto listening = std::make_shared<Subscription>();
        *listening = bloc->listen([weak, loaded = std::move(loaded)](const PlatformState& state) {
            if (!state.paginationResult)
                return;
            // This copy stays valid even if closing the bloc drops the listener that holds the
            // original.
            const auto hear = loaded;
            QList<PlatformEntity> accounts;
            for (const Json& item : state.paginationResult->items) {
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
        bloc->add(PlatformEventInitial{Nullable<std::int64_t>(0)});
        return Subscription([bloc, listening] {
            listening->cancel();
            bloc->close();
        });
    };
}

} // namespace mofan
