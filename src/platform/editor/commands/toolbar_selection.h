#pragma once
// The selection tests of toolbar items, over a set of text block types.
#include <QtCore/QStringList>

namespace mofan {

class EditorState;

// "paragraph", "numbered_list", "bulleted_list", "quote", "todo_list", "heading".
QStringList defaultToolbarTextTypes();

// A selection inside one block with text whose type is in `types`.
bool singleTextBlockSelected(const EditorState& state, const QStringList& types);
// A selection whose every touched block has text and a type in `types`.
bool allTextBlocksSelected(const EditorState& state, const QStringList& types);
// A selection touching at least one block whose type is in `types`.
bool anyTextBlockSelected(const EditorState& state, const QStringList& types);

} // namespace mofan
