#pragma once
// The editor component's built-in texts (menu entries, colour names,
// tooltips) from the application's translations: the text named "textColor"
// is the translation of "editor.textColor". A name without a translation
// keeps the component's English text.
#include "platform/editor/view/overlays/editor_text_lookup.h"

namespace mofan {

EditorTextLookup editorLocalizations();

} // namespace mofan
