#pragma once
// What the runner's views read of the virtual humans and the platform
// accounts. Both features lie above this folder, so the views take these
// small copies, and each feature's registration puts its loader into the
// run's registry (`TaskVirtualHumanSource`, `TaskPublishAccountSource`).
#include "records/broadcast.h"

#include <QList>
#include <QString>

#include <functional>

namespace mofan {

struct TaskVirtualHuman {
    QString id;
    QString name;
    QString title;
    // The stored asset text of the avatar animation; empty for none.
    QString animation;
};

struct TaskPublishAccount {
    QString id;
    // The platform key ("toutiao", "xiaohongshu" ...).
    QString platform;
    QString platformUsername;
    bool isInvalid = false;
};

// Loads the user's virtual humans once with a list holder of its own:
// `loaded` hears the list of its first state that is not loading (a failed
// load keeps the list it had, empty). The holder closes then, or when the
// subscription goes.
using TaskVirtualHumanLoader =
    std::function<Subscription(std::function<void(const QList<TaskVirtualHuman>&)> loaded)>;

// Loads the first page of the user's platform accounts once with an account
// holder of its own: `loaded` hears the accounts of its first state that has
// a page. The holder closes then, or when the subscription goes.
using TaskPublishAccountLoader =
    std::function<Subscription(std::function<void(const QList<TaskPublishAccount>&)> loaded)>;

// The loaders as the features register them.
struct TaskVirtualHumanSource {
    TaskVirtualHumanLoader load;
};
struct TaskPublishAccountSource {
    TaskPublishAccountLoader load;
};

} // namespace mofan
