#pragma once
// Notices the application's first frame with content: the first paint of a
// label, that is of text on screen (a window's bare background, an empty
// frame or a loading spinner before the first screen does not count), done
// once the event loop comes back from painting it. A page fading in paints
// its text while still fully transparent; the first visible frame is the
// first paint of text whose fade (the opacity its nearest ancestor carries in
// kFadeOpacityProperty, 1 without one) is above 0. Work that must not compete
// with the first screen awaits the visible frame.
//
// With MOFAN_REPORT_FIRST_FRAME set in the environment, the moments are
// written to standard error for the start-up benchmark as "first-frame <steady
// clock in ns>" and "visible-frame <ns>"; with MOFAN_REPORT_PAINT_OF naming a
// class as well, "paint-of <ns>" after the first paint of an object of it.
#include "records/one_shot.h"

#include <QByteArray>
#include <QObject>

class QCoreApplication;

namespace mofan {

class FirstFrameWatch : public QObject {
public:
    static constexpr const char* kReportVariable = "MOFAN_REPORT_FIRST_FRAME";
    static constexpr const char* kPaintOfVariable = "MOFAN_REPORT_PAINT_OF";
    // A page's opacity while it fades in, as a double from 0 to 1.
    static constexpr const char* kFadeOpacityProperty = "mofanFadeOpacity";

    // Watches the events of the application object.
    explicit FirstFrameWatch(QCoreApplication* application);

    bool hasPainted() const { return painted_.isCompleted(); }
    // Completes once the first visible frame is on screen.
    OneShot<> painted() const { return painted_; }
    // Whether the first frame (at any opacity) is on screen.
    bool hasPaintedText() const { return firstDone_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void afterPaint();
    void stopWhenDone();

    OneShot<> painted_;
    bool report_ = false;
    QByteArray paintOf_; // the class whose first paint is reported
    bool firstSeen_ = false, firstDone_ = false;
    bool visibleSeen_ = false;
    bool paintOfSeen_ = false, paintOfDone_ = false;
};

} // namespace mofan
