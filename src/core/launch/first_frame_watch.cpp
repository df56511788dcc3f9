#include "core/launch/first_frame_watch.h"

#include <QCoreApplication>
#include <QEvent>

#include <chrono>
#include <cstdio>

namespace mofan {

FirstFrameWatch::FirstFrameWatch(QCoreApplication* application) : QObject(application)
{
    application->installEventFilter(this);
}

bool FirstFrameWatch::eventFilter(QObject* watched, QEvent* event)
{
    // Named by class, as this library has no widgets; the paint of the whole
    // frame runs in this call, so the next turn of the event loop finds it done.
    if (!seen_ && event->type() == QEvent::Paint && watched->inherits("QLabel")) {
        seen_ = true;
        QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
    }
    return false;
}

void FirstFrameWatch::finish()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    if (qEnvironmentVariableIsSet(kReportVariable)) {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        std::fprintf(stderr, "first-frame %lld\n",
                     static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
        std::fflush(stderr);
    }
    painted_.complete();
}

} // namespace mofan
