#pragma once
// What the AI features add to the article editor: the builders of their
// blocks and their entries at the head of the slash menu and of the floating
// toolbar. The AI layer implements it and registers one instance at start-up;
// the screens that make a DocumentEditorPage hand it in. The editor itself
// knows nothing of AI.
#include "platform/editor/view/block_component_builder.h"
#include "platform/editor/view/overlays/floating_toolbar_item.h"
#include "platform/editor/view/overlays/selection_menu_item.h"

#include <vector>

namespace mofan {

class EditorState;

class DocumentEditorAiEntries {
public:
    virtual ~DocumentEditorAiEntries() = default;

    // Builders by block type for the page's editor state; they replace the
    // page's own builders of the same type. Called once per page.
    virtual BlockComponentBuilders blockBuilders(EditorState& state) const = 0;
    // Listed before the page's own slash menu items.
    virtual std::vector<SelectionMenuItem> slashMenuItems() const = 0;
    // Listed before the page's own floating toolbar items.
    virtual std::vector<FloatingToolbarItem> floatingToolbarItems() const = 0;
};

} // namespace mofan
