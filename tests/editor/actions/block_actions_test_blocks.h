#pragma once
// The blocks other parts of the app draw (images, code, callouts, AI blocks),
// as plain boxes handed in the way those parts hand theirs in, so that the
// action bar can be tried on them; and page options with room for the bar.
#include "editor/ai/document_editor_ai_entries.h"
#include "editor/page/document_editor_page.h"
#include "platform/editor/view/component_builder.h"
#include "platform/editor/view/placeholder_block_component.h"

namespace mofan::test {

class BlockActionsBoxBuilder : public ComponentBuilder<PlaceholderBlockComponent> {
public:
    bool validate(const Node&) const override { return true; }
};

class BlockActionsTestBlocks : public DocumentEditorAiEntries {
public:
    BlockComponentBuilders blockBuilders(EditorState&) const override
    {
        BlockComponentBuilders builders;
        for (const char* type : {"image", "code", "callout", "ai_assistant"})
            builders[QString::fromLatin1(type)] = std::make_shared<BlockActionsBoxBuilder>();
        return builders;
    }
    std::vector<FloatingToolbarItem> floatingToolbarItems() const override { return {}; }
    std::unique_ptr<Node> createAiImageBlock(const QString&, const Json*) const override { return nullptr; }
};

inline DocumentEditorPageOptions blockActionsPageOptions()
{
    DocumentEditorPageOptions options;
    options.padding = QMarginsF(200, 0, 60, 0);
    options.aiEntries = std::make_shared<BlockActionsTestBlocks>();
    return options;
}

} // namespace mofan::test
