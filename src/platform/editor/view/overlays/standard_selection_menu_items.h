#pragma once
// The editor's own selection menu items, in this order: Text, H1, H2, H3,
// Image, Bulleted List, Numbered List, Checkbox, Quote, Divider, Table. Each
// inserts its block at the caret, in place of the caret's block when that is
// empty, else after it; the Image item runs `insertImage` instead when one is
// given (an app's own way of adding pictures).
#include "platform/editor/view/overlays/editor_text_lookup.h"
#include "platform/editor/view/overlays/selection_menu_item.h"

#include <vector>

namespace mofan {

std::vector<SelectionMenuItem> standardSelectionMenuItems(const EditorTextLookup& texts = {},
                                                          std::function<void(EditorState&)> insertImage = {});

// An icon builder drawing `glyph` in the menu's icon colour (its highlighted
// colour on the highlighted row).
std::function<QWidget*(EditorState&, bool, const SelectionMenuStyle&, QWidget*)> glyphIconBuilder(QString glyph);

} // namespace mofan
