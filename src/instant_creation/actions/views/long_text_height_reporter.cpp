/*
 * Turns bursts of resizes into single height reports: the event filter sees a resize,
 * measureLongTextOutput() starts a timer and report() logs the height and calls the listener.
 */
#include "instant_creation/actions/views/long_text_height_reporter.h"

#include "core/clock/clock.h"

#include <QDebug>
#include <QEvent>
#include <QWidget>

#include <exception>

namespace mofan {

LongTextHeightReporter::LongTextHeightReporter(QWidget* output, Clock& clock, std::function<void(int)> listener)
    : QObject(output), output_(output), clock_(clock), listener_(std::move(listener))
{
    output->installEventFilter(this);
}

void LongTextHeightReporter::measureLongTextOutput()
{
    if (!output_ || output_->size().isEmpty())
        return;
    const int height = output_->height();
    // The height is captured now, not when the timer fires. Each new measure replaces pending_, so
    // the value reported belongs to the last resize.
    pending_ = clock_.singleShot(kSettleMs, [this, height] { report(height); });
}

bool LongTextHeightReporter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == output_ && event->type() == QEvent::Resize)
        measureLongTextOutput();
    // The base class returns false, so the resize still reaches the output.
    return QObject::eventFilter(watched, event);
}

void LongTextHeightReporter::report(int height)
{
    if (!output_)
        return;
    qDebug().noquote() << kLongTextHeightChangedPrefix + QString::number(height);
    // A listener's exception is logged here and does not escape into the timer's callback.
    try {
        if (listener_)
            listener_(height);
    } catch (const std::exception& error) {
        qDebug().noquote() << kLongTextHeightFailedPrefix + QString::fromUtf8(error.what());
    }
}

} // namespace mofan
