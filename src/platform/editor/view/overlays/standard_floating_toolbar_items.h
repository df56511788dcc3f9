#pragma once
// The editor's own floating toolbar items, in this order: the headings
// "editor.h1" to "editor.h3" (group 1, one text block), the formats
// "editor.underline", "editor.bold", "editor.italic", "editor.strikethrough"
// and "editor.code" (group 2), "editor.bulleted_list",
// "editor.numbered_list" (group 3, text blocks only) and "editor.quote"
// (group 3, one text block), "editor.link" (group 4, one text block),
// "editor.textColor" and "editor.highlightColor" (group 4, text blocks only)
// and the text directions "editor.text_direction_auto", "_ltr" and "_rtl"
// (group 7, text blocks only; pressed while every selected block has that
// direction, it takes the direction away). The application may pick,
// reorder or replace their show tests.
#include "platform/editor/view/overlays/editor_text_lookup.h"
#include "platform/editor/view/overlays/floating_toolbar_item.h"

#include <QStringList>

#include <vector>

namespace mofan {

// `textTypes`: the block types the items count as text (the default set
// when empty).
std::vector<FloatingToolbarItem> standardFloatingToolbarItems(const EditorTextLookup& texts = {},
                                                              QStringList textTypes = {});

} // namespace mofan
