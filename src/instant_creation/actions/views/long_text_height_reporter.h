#pragma once
// The height report of a long-text output: the output view that holds it
// learns the height its text takes once layout has settled, 100 ms after the
// last change, rather than at every step of a layout that is still moving.
#include "core/clock/timer_handle.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace mofan {

class Clock;

inline const QString kLongTextHeightChangedPrefix = QStringLiteral("LongTextOutput高度变化: ");
inline const QString kLongTextHeightFailedPrefix = QStringLiteral("测量LongTextOutput高度失败: ");

class LongTextHeightReporter : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kSettleMs = 100;

    // Watches `output` (and dies with it): every resize measures it. The
    // listener hears each settled height; the clock outlives the reporter.
    LongTextHeightReporter(QWidget* output, Clock& clock, std::function<void(int)> listener);

    // Takes the output's height when it has a size and reports it 100 ms
    // later ("LongTextOutput高度变化: " and the height on the console, then
    // the listener), unless another measure comes first: only the last of a
    // burst is reported.
    void measureLongTextOutput();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void report(int height);

    QPointer<QWidget> output_;
    Clock& clock_;
    std::function<void(int)> listener_;
    TimerHandle pending_;
};

} // namespace mofan
