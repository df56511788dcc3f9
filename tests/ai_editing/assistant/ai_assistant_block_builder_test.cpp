// The AI assistant block inside the editor: drawn by its builder (which the
// AI features hand the article editor), 8 above and below, named after its
// node, following the height of what it shows.
#include "ai_editing/assistant/ai_assistant_block_builder.h"

#include "ai_editing/ai_editor_entries.h"
#include "ai_editing/assistant/ai_assistant_block_view.h"
#include "ai_editing/assistant/ai_node_service_registry.h"
#include "ai_editing/assistant/ai_prompt_box.h"
#include "ai_editing/assistant/ai_views_fixture.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/view/standard_block_builders.h"
#include "records/json.h"
#include "support/kit_test_util.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace mofan;

namespace {

// The fixture puts a registry between the block and the service of AiBlockViewTest. The registry's
// factory captures the fixture and reads its service only when it is called, so the service need
// not be ready when this member is built.
class AiAssistantBlockBuilderTest : public test::AiBlockViewTest {
protected:
    std::shared_ptr<AiNodeServiceRegistry> registry =
        std::make_shared<AiNodeServiceRegistry>([this] { return service; });
};

} // namespace

TEST_F(AiAssistantBlockBuilderTest, TheAiEntriesDrawTheBlockWithRoomAboveAndBelow)
{
    open("");
    const AiEditorEntries entries(registry);
    BlockComponentBuilders builders = standardBlockComponentBuilders();
    // Assigning by key replaces a standard builder of the same type or adds a new one, so the AI
    // entries win wherever both name a type.
    for (auto& [type, builder] : entries.blockBuilders(*editor))
        builders[type] = builder;
    ASSERT_TRUE(builders.contains("ai_assistant"));
    QStringList floatingIds;
    for (const FloatingToolbarItem& item : entries.floatingToolbarItems())
        floatingIds << item.id;
    EXPECT_EQ(floatingIds, (QStringList{"ai_assistant", "ai_image_generator"}));

    auto* layout = new QVBoxLayout(host.get());
    auto* widget = new EditorWidget(*editor, std::move(builders), host.get());
    layout->addWidget(widget);
    host->resize(700, 700);
    test::showActive(host.get());
    // The geometry read below comes from the laid-out widgets, so the pending layout work has to
    // run first.
    settle();
    settle();

    auto* component = qobject_cast<AiAssistantBlockComponent*>(widget->componentFor(block()));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->objectName(), "ai_assistant_" + block().id());
    AiAssistantBlockView* view = component->view();
    ASSERT_EQ(view->content(), AiAssistantBlockView::Content::input);
    EXPECT_EQ(view->y(), AiAssistantBlockBuilder::kVerticalSpace);
    // The component adds its space twice, above and below: with 8 each, a view 200 high gives a
    // component 216 high.
    EXPECT_EQ(component->height(), view->height() + 2 * AiAssistantBlockBuilder::kVerticalSpace);
    EXPECT_GT(view->height(), AiAssistantBlockView::kLoadingHeight);

    // Keys typed into the prompt stay in the prompt: the editor's keys do
    // not take them.
    const std::string document = editor->document().root().firstChild()->attributes().dump();
    QLineEdit* field = view->promptBox()->field();
    field->setFocus();
    QTest::keyClicks(field, "ab");
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Delete);
    // "ab" loses its b to Backspace, Left puts the caret before the a, and Delete takes that,
    // which leaves nothing. Each key has to reach the field for this to hold.
    EXPECT_EQ(field->text(), "");
    QTest::keyClicks(field, "xy");
    EXPECT_EQ(field->text(), "xy");
    EXPECT_EQ(view->promptBox()->counterText(), "2/1000");
    EXPECT_EQ(editor->document().root().firstChild()->attributes().dump(), document);

    // A run starts: the block takes the processing view's height.
    update(Json{{aiNode::kIsProcessing, true}, {aiNode::kResultText, "写作中"}});
    settle();
    settle();
    ASSERT_EQ(view->content(), AiAssistantBlockView::Content::processing);
    // The same sum is checked after the content is swapped, so a component that kept the prompt's
    // height would fail here.
    EXPECT_EQ(component->height(), view->height() + 2 * AiAssistantBlockBuilder::kVerticalSpace);
    EXPECT_LT(view->height(), 300);
}
