#pragma once
// A busy indicator's endless animation runs only while its view is on screen:
// a spinner left on a hidden page would otherwise wake the app sixty times a
// second for nothing. It starts over from the beginning each time the view
// shows.
//
// The view holds it as a member declared after the animation, so that it goes
// first: a top-level view closes itself in QWidget's destructor, after its own
// members are gone, and the hide that sends must find no one to stop.
#include <memory>

class QObject;
class QWidget;

namespace mofan {

class ClockAnimation;

class RepeatWhileShown {
public:
    RepeatWhileShown(QWidget* view, ClockAnimation& animation);
    ~RepeatWhileShown();
    RepeatWhileShown(const RepeatWhileShown&) = delete;
    RepeatWhileShown& operator=(const RepeatWhileShown&) = delete;

private:
    std::unique_ptr<QObject> filter_;
};

} // namespace mofan
