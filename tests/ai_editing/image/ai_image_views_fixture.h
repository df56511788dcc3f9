#pragma once
// A signed-in user against the loopback server, the fake clock as the app's
// clock, a document "a", the AI image block, "b" in an editor that draws the
// block through the AI entries, the block's service, and a gate that holds
// the server's answers, for the tests of the block's views.
#include "ai_editing/ai_editor_entries.h"
#include "ai_editing/assistant/ai_node_service.h"
#include "ai_editing/assistant/ai_node_service_registry.h"
#include "ai_editing/image/ai_image_block_builder.h"
#include "ai_editing/image/ai_image_block_view.h"
#include "ai_editing/image/ai_image_generation_service.h"
#include "core/clock/fake_clock.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/view/editor_widget.h"
#include "platform/editor/view/standard_block_builders.h"
#include "platform/files/file_picker_service.h"
#include "records/json.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/chosen_folder.h"
#include "support/editor_fixtures.h"
#include "support/kit_test_util.h"
#include "support/recording_toast_presenter.h"
#include "support/reply_gate.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace mofan::test {

inline const std::string kAiImageViewsCreatePath = AiImageGenerationService::kCreatePath.toStdString();
inline const std::string kAiImageViewsPollPath = AiImageGenerationService::kPollPath.toStdString();

// Answers the folder dialog with the folder the test set ("" cancels).
using AiImageViewsFolderPicker = ChosenFolder;

class AiImageViewTest : public WithFakeClock, protected ApiEnv {
protected:
    AiImageViewTest() { signIn(Json{{"uuid", "u1"}, {"token", "tok-1"}}); }
    ~AiImageViewTest() override
    {
        // The views go before the clock and the server they use.
        gate->open();
        host.reset();
        processPendingEvents();
    }

    // "a", the AI image block holding `attributes`, "b".
    void open(const Json& attributes)
    {
        host.reset();
        processPendingEvents();
        host = std::make_unique<QWidget>();
        host->resize(760, 900);
        editor = std::make_shared<EditorState>(
            documentWith(paragraphBlockJson(insertJson("a")) + R"(,{"type":"ai_image_generator","data":)"
                         + attributes.dump() + "}," + paragraphBlockJson(insertJson("b"))),
            *clock);
        transactions = 0;
        edits = editor->transactionStream().listen([this](const TransactionEvent&) { ++transactions; });
    }

    // The document in an editor whose image blocks the AI entries draw.
    EditorWidget* showInEditor()
    {
        const AiEditorEntries entries(assistants, registry);
        BlockComponentBuilders builders = standardBlockComponentBuilders();
        for (auto& [type, builder] : entries.blockBuilders(*editor))
            builders[type] = builder;
        auto* layout = new QVBoxLayout(host.get());
        widget = new EditorWidget(*editor, std::move(builders), host.get());
        layout->addWidget(widget);
        showActive(host.get());
        settle();
        return widget;
    }

    Node* block() const
    {
        Node* node = editor->getNodeAtPath({1});
        return node && node->type() == "ai_image_generator" ? node : nullptr;
    }
    QString attributeText(const char* key) const { return readText(block()->attributes(), key); }
    AiImageGeneratorBlockComponent* component() const
    {
        return block() ? qobject_cast<AiImageGeneratorBlockComponent*>(widget->componentFor(*block())) : nullptr;
    }
    AiImageGeneratorBlockView* view() const { return component() ? component()->view() : nullptr; }

    void settle()
    {
        QApplication::processEvents();
        clock->advance(0);
        QApplication::processEvents();
    }

    std::shared_ptr<RecordingToastPresenter> toasts = std::make_shared<RecordingToastPresenter>();
    std::shared_ptr<AiImageViewsFolderPicker> picker = std::make_shared<AiImageViewsFolderPicker>();
    std::shared_ptr<AiImageGenerationService> service =
        std::make_shared<AiImageGenerationService>(toasts, picker, clock);
    std::shared_ptr<AiImageServiceRegistry> registry =
        std::make_shared<AiImageServiceRegistry>([this] { return service; });
    std::shared_ptr<AiNodeServiceRegistry> assistants = std::make_shared<AiNodeServiceRegistry>(
        [this] { return std::make_shared<AiNodeService>(toasts); });
    std::shared_ptr<EditorState> editor;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    EditorWidget* widget = nullptr;
    // Holds the answers of the handlers that wait on it.
    std::shared_ptr<ReplyGate> gate = std::make_shared<ReplyGate>();
    int transactions = 0;
    Subscription edits;
};

} // namespace mofan::test
