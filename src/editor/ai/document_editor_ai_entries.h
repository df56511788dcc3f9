#pragma once
// What the AI features add to the article editor: the builders of their
// blocks, their entries at the head of the floating toolbar, and the AI
// image block the editor's own entries (the toolbar, the slash menu) insert.
// The AI layer implements it and registers one instance at start-up; the
// screens that make a DocumentEditorPage hand it in. The editor itself knows
// nothing of AI beyond the assistant block's stored form (ai_assistant_node.h).
#include "platform/editor/view/block_component_builder.h"
#include "platform/editor/view/overlays/floating_toolbar_item.h"
#include "records/json_fwd.h"

#include <memory>
#include <vector>

namespace mofan {

class EditorState;
class Node;

class DocumentEditorAiEntries {
public:
    virtual ~DocumentEditorAiEntries() = default;

    // Builders by block type for the page's editor state; they replace the
    // page's own builders of the same type. Called once per page.
    virtual BlockComponentBuilders blockBuilders(EditorState& state) const = 0;
    // Listed before the page's own floating toolbar items.
    virtual std::vector<FloatingToolbarItem> floatingToolbarItems() const = 0;
    // A new AI image block with `prompt`, the first size of new blocks, and
    // the selection it was made for ("selectionBackup", when given).
    virtual std::unique_ptr<Node> createAiImageBlock(const QString& prompt, const Json* selectionBackup) const = 0;
};

} // namespace mofan
