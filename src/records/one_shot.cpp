/*
 * Resumes OneShot's waiters in one queued call on the application object, or directly when there
 * is none.
 */
#include "records/one_shot.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace mofan::detail {

void resumeFromEventLoop(std::vector<std::coroutine_handle<>> waiters)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        for (auto waiter : waiters)
            waiter.resume();
        return;
    }
    // The connection type is explicit because the automatic one would run the lambda at once on
    // the application's own thread.
    QMetaObject::invokeMethod(
        app,
        [waiters = std::move(waiters)] {
            for (auto waiter : waiters)
                waiter.resume();
        },
        Qt::QueuedConnection);
}

} // namespace mofan::detail
