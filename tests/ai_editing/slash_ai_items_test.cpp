// The slash menu's AI items with the AI layer plugged in: "AI改文" gives the
// assistant block the AI layer draws, "AI生图" the AI layer's image block
// with an empty prompt and the first size of new blocks.
#include "editor/editor_page_fixture.h"
#include "support/recording_toast_presenter.h"
#include "support/typed_keys.h"

#include "ai_editing/ai_editor_entries.h"
#include "ai_editing/assistant/ai_node_service.h"
#include "ai_editing/assistant/ai_node_service_registry.h"
#include "platform/editor/view/overlays/selection_menu.h"
#include "platform/editor/view/placeholder_block_component.h"

namespace mofan {
namespace {

using test::caretAt;
using test::paragraphJson;

// Opens an editor page with the AI entries plugged in, types a slash command, picks an item by
// keyboard and checks the block that comes of it. openAi has to run before choose, which types
// into the editor of the page just opened. The entries share the fixture's registry, whose factory
// builds services around the recording toast presenter.
class SlashAiItemsTest : public test::EditorPageTest {
protected:
    void openAi(const std::string& blocks, Selection caret)
    {
        DocumentEditorPageOptions options;
        options.autoFocus = false;
        options.aiEntries = std::make_shared<AiEditorEntries>(registry);
        openPage(blocks, std::move(options), {720, 520}, caret);
        // Autofocus is off in the options, so the editor is given the focus explicitly before keys
        // are typed.
        editor()->setFocus();
    }
    // The count says how many times to press Down before Return: 0 takes the item the menu starts
    // on, 1 the next.
    void choose(const QString& typed, int down)
    {
        test::typeKeysInto(editor(), typed);
        ASSERT_TRUE(page->overlays().selectionMenu());
        for (int i = 0; i < down; ++i)
            press(Qt::Key_Down);
        press(Qt::Key_Return);
    }

    std::shared_ptr<test::RecordingToastPresenter> toasts = std::make_shared<test::RecordingToastPresenter>();
    std::shared_ptr<AiNodeServiceRegistry> registry =
        std::make_shared<AiNodeServiceRegistry>([this] { return std::make_shared<AiNodeService>(toasts); });
};

TEST_F(SlashAiItemsTest, TheAiItemsInsertTheAiLayersBlocks)
{
    // The caret stands in the empty second paragraph, and the assistant block is then found at
    // that same path.
    openAi(paragraphJson("正文") + R"(,{"type":"paragraph","data":{"delta":[]}})", caretAt({1}, 0));
    choose("/ai", 0);
    ASSERT_EQ(node({1}).type(), "ai_assistant");
    EXPECT_EQ(node({1}).attribute("nodeScenario"), "documentWithoutSelection");
    EXPECT_FALSE(node({1}).attributes().contains("selectedText"));
    EXPECT_FALSE(qobject_cast<PlaceholderBlockComponent*>(component({1}))) << "drawn by the AI layer";

    openAi(paragraphJson("画一只猫"), caretAt({0}, 4));
    choose("/ai", 1);
    // The paragraph has text, so it stays and the image block follows it; the caret is back behind
    // the fourth character.
    ASSERT_EQ(state->document().root().childCount(), 2);
    const Node& image = node({1});
    ASSERT_EQ(image.type(), "ai_image_generator");
    EXPECT_EQ(image.attribute("prompt"), "");
    EXPECT_EQ(image.attribute("resolution"), "square_512");
    EXPECT_FALSE(image.attributes().contains("selectionBackup"));
    EXPECT_EQ(selection(), caretAt({0}, 4));
}

} // namespace
} // namespace mofan
