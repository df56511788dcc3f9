#pragma once
// What an AI assistant block shows in the document: its prompt box and the
// operation menus of its scenario while it waits for input, the processing
// view while a run is under way, the result view once it has ended; a box
// with a spinner while it has no service yet. Everything it shows is read
// from the block's node, which it finds by id in its editor each time; it
// writes the node through its service, which announces each change. A tap
// beside its controls puts the editor's caret at the block.
#include "ai_editing/assistant/ai_operation_type.h"
#include "ai_editing/shared/ai_block_view.h"
#include "core/clock/timer_handle.h"
#include "records/broadcast.h"

#include <QPointer>
#include <QString>

#include <memory>

namespace mofan {

class AiNodeService;
class AiNodeServiceRegistry;
class AiOperationMenu;
class AiProcessingView;
class AiPromptBox;
class AiResultView;
class AiScenarioSubmenu;
class EditorState;
class Node;

class AiAssistantBlockView : public AiBlockView {
    Q_OBJECT
public:
    enum class Content { loading, input, processing, result };

    static constexpr int kLoadingHeight = 100;
    static inline const QString kCopiedText = QStringLiteral("已复制到剪贴板");
    static inline const QString kNoServiceLine = QStringLiteral("无法获取AIService实例");

    // `editor` outlives the view; `registry` hands out the block's service.
    AiAssistantBlockView(const Node& node, EditorState& editor, std::shared_ptr<AiNodeServiceRegistry> registry,
                         QWidget* parent = nullptr);
    ~AiAssistantBlockView() override;

    const std::shared_ptr<AiNodeService>& service() const { return service_; }
    // Obtains the block's service when the view has none (and starts
    // listening to it); false when there is still none.
    bool ensureService();
    // Follows the service's announcements of this block's node: a completed
    // one reloads the points balance, each one shows the block anew.
    void listenToAiNodeService();
    // Asks the points balance of the window to reload.
    void refreshPointsAfterRun();

    Content content() const { return content_; }
    AiPromptBox* promptBox() const { return promptBox_; }
    AiOperationMenu* operationMenu() const { return menu_; }
    AiProcessingView* processingView() const { return processing_; }
    AiResultView* resultView() const { return result_; }
    // The menu row of an operation: where its submenu opens.
    QWidget* anchorOf(AIOperationType operation) const;

    // The prompt box as the operations use it.
    QString promptText() const;
    void clearPrompt();
    void focusPrompt();

    // The actions the processing and result views are handed.
    void retry();
    void copy(const QString& text);
    void discard();
    void cancel();

    // Shows what the node's flags call for; keeps the shown view when the
    // choice is the same (the views follow their node themselves).
    void refresh();

private:
    Content chooseContent(const Node* node) const;
    void showContent(Content content, const Node& node);
    void clearContent();
    QWidget* buildInput(const Node& node);
    void refreshInput(const Node& node);
    void tapOperation(AIOperationType operation);
    void clearSelectionLater();

    std::shared_ptr<AiNodeServiceRegistry> registry_;
    std::shared_ptr<AiNodeService> service_;
    Subscription subscription_;
    Content content_ = Content::loading;
    bool contentShown_ = false;
    AiPromptBox* promptBox_ = nullptr;
    AiOperationMenu* menu_ = nullptr;
    AiProcessingView* processing_ = nullptr;
    AiResultView* result_ = nullptr;
    QPointer<AiScenarioSubmenu> submenu_;
    TimerHandle serviceLater_;
    TimerHandle clearSelectionLater_;
};

} // namespace mofan
