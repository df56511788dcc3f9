#pragma once
// The editor's own selection menu items, in this order: Text, H1, H2, H3,
// Image, Bulleted List, Numbered List, Checkbox, Quote, Divider, Table. Each
// inserts its block at the caret, in place of the caret's block when that is
// empty, else after it (Table: a 2 x 2 table). Divider puts a divider and an
// empty paragraph with the caret in it at an empty caret block's place, that
// block after them, else after the caret's block. Each item's id is the name of
// its text, so that an application can leave one out or put its own in its
// place ("checkbox", "image").
#include "platform/editor/view/overlays/editor_text_lookup.h"
#include "platform/editor/view/overlays/selection_menu_item.h"

#include <vector>

namespace mofan {

std::vector<SelectionMenuItem> standardSelectionMenuItems(const EditorTextLookup& texts = {});

// An icon builder drawing `glyph` in the menu's icon colour (its highlighted
// colour on the highlighted row).
std::function<QWidget*(EditorState&, bool, const SelectionMenuStyle&, QWidget*)> glyphIconBuilder(QString glyph);

} // namespace mofan
