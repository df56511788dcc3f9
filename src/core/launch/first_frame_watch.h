#pragma once
// Notices the application's first frame with content: the first paint of a
// label, that is of text on screen (a window's bare background, an empty
// frame or a loading spinner before the first screen does not count), done
// once the event loop comes back from painting it. Work that must not compete
// with the first frame awaits it. With MOFAN_REPORT_FIRST_FRAME set in the
// environment, the moment is written to standard error as
// "first-frame <steady clock in ns>" for the start-up benchmark.
#include "records/one_shot.h"

#include <QObject>

class QCoreApplication;

namespace mofan {

class FirstFrameWatch : public QObject {
public:
    static constexpr const char* kReportVariable = "MOFAN_REPORT_FIRST_FRAME";

    // Watches the events of the application object.
    explicit FirstFrameWatch(QCoreApplication* application);

    bool hasPainted() const { return painted_.isCompleted(); }
    // Completes once the first frame is on screen.
    OneShot<> painted() const { return painted_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finish();

    OneShot<> painted_;
    bool seen_ = false;
};

} // namespace mofan
