#include "core/launch/first_frame_watch.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>

#include <chrono>
#include <cstdio>

namespace mofan {

namespace {

void reportStartMark(const char* name)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::fprintf(stderr, "%s %lld\n", name,
                 static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stderr);
}

// The opacity the nearest fading ancestor (or the object itself) is painted at.
double fadeOpacityOf(const QObject* object)
{
    for (; object; object = object->parent()) {
        const QVariant opacity = object->property(FirstFrameWatch::kFadeOpacityProperty);
        if (opacity.isValid())
            return opacity.toDouble();
    }
    return 1.0;
}

} // namespace

FirstFrameWatch::FirstFrameWatch(QCoreApplication* application) : QObject(application)
{
    report_ = qEnvironmentVariableIsSet(kReportVariable);
    if (report_)
        paintOf_ = qgetenv(kPaintOfVariable);
    paintOfDone_ = paintOfSeen_ = paintOf_.isEmpty();
    application->installEventFilter(this);
}

bool FirstFrameWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint)
        return false;
    // Named by class, as this library has no widgets; the paint of the whole
    // frame runs in this call, so the next turn of the event loop finds it done.
    bool seenNow = false;
    if (!visibleSeen_ && watched->inherits("QLabel")) {
        if (!firstSeen_)
            firstSeen_ = seenNow = true;
        if (fadeOpacityOf(watched) > 0)
            visibleSeen_ = seenNow = true;
    }
    if (!paintOfSeen_ && watched->inherits(paintOf_.constData()))
        paintOfSeen_ = seenNow = true;
    if (seenNow)
        QMetaObject::invokeMethod(this, [this] { afterPaint(); }, Qt::QueuedConnection);
    return false;
}

void FirstFrameWatch::afterPaint()
{
    if (firstSeen_ && !firstDone_) {
        firstDone_ = true;
        if (report_)
            reportStartMark("first-frame");
    }
    if (visibleSeen_ && !painted_.isCompleted()) {
        if (report_)
            reportStartMark("visible-frame");
        painted_.complete();
    }
    if (paintOfSeen_ && !paintOfDone_) {
        paintOfDone_ = true;
        reportStartMark("paint-of");
    }
    stopWhenDone();
}

void FirstFrameWatch::stopWhenDone()
{
    if (painted_.isCompleted() && paintOfDone_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
}

} // namespace mofan
