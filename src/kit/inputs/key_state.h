#pragma once
// The keyboard as it is at this moment, for handlers that need to know what
// else is held (a click with Control, Control+A). Modifiers come from the
// platform; other keys from the key events the application has seen since
// the first question about one.
#include <Qt>

namespace mofan {

// True while the key is held down.
bool isKeyPressed(Qt::Key key);
// True while the left or the right Control key is held down.
bool isControlPressed();
// True while the left or the right Meta (Windows) key is held down.
bool isMetaPressed();

} // namespace mofan
