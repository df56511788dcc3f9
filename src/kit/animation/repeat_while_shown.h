#pragma once
// A busy indicator's endless animation runs only while its view is on screen:
// a spinner left on a hidden page would otherwise wake the app sixty times a
// second for nothing. Starts over from the beginning each time the view shows.
class QWidget;

namespace mofan {

class ClockAnimation;

// `animation` must outlive `view`'s events (a member of the view does).
void repeatWhileShown(QWidget* view, ClockAnimation& animation);

} // namespace mofan
