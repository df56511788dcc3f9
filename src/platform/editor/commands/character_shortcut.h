#pragma once
// A rule that runs when one character is typed ("\n" is the Enter key). The
// handler answers whether it consumed the character; a consumed character is
// not inserted. Handlers answer at once: the editor needs the answer before
// it draws the keystroke.
#include <QtCore/QString>

#include <functional>

namespace mofan {

class EditorState;

struct CharacterShortcut {
    QString key;
    QString character;
    std::function<bool(EditorState&)> handler;
};

} // namespace mofan
