#pragma once
// The text of a pressed key combination as bindings are written: "alt+",
// "ctrl+", "shift+" and "meta+" for the held modifiers, in this order, then
// the editor's name of the key ("" for a lone modifier). Control, Shift and L
// give "ctrl+shift+l".
#include <QString>
#include <QtCore/qnamespace.h>

namespace mofan {

QString keyCombinationText(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace mofan
