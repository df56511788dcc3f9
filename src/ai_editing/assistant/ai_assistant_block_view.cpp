/*
 * Runs an assistant block as a small state machine whose state lives in the node's attributes.
 * User actions write attributes through the service, the service announces the changed node, and
 * refresh() maps its flags to one of four contents, swapping widgets only when the choice differs.
 * The service is obtained by a zero-delay timer after construction, so the loading box comes
 * first. Timers, menus and announcements may fire after the view is gone, which is why callbacks
 * capture a QPointer and test it before use.
 */
#include "ai_editing/assistant/ai_assistant_block_view.h"

#include "ai_editing/assistant/ai_node_scenario.h"
#include "ai_editing/assistant/ai_node_service.h"
#include "ai_editing/assistant/ai_node_service_registry.h"
#include "ai_editing/assistant/ai_operation_choice.h"
#include "ai_editing/assistant/ai_operation_menu.h"
#include "ai_editing/assistant/ai_processing_view.h"
#include "ai_editing/assistant/ai_prompt_box.h"
#include "ai_editing/assistant/ai_result_view.h"
#include "ai_editing/assistant/ai_scenario_submenu.h"
#include "ai_editing/shared/ai_block_loading_box.h"
#include "ai_editing/shared/ai_points_refresh.h"
#include "ai_editing/shared/thinking_text.h"
#include "core/clock/clock.h"
#include "core/feedback/toast_presenter.h"
#include "core/state/run_detached.h"
#include "editor/ai/ai_assistant_node.h"
#include "editor/image/image_insertion.h"
#include "kit/feedback/toast.h"
#include "kit/theme/palettes/ai_block_palette.h"
#include "kit/theme/spacing_steps.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "platform/editor/state/transaction.h"
#include "records/json.h"
#include "records/json_read.h"

#include <QClipboard>
#include <QDebug>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>

namespace mofan {

namespace {

constexpr int kAiInputPadding = spaceStep::kSm;
constexpr int kAiInputGap = spaceStep::kSm;
constexpr double kAiInputRadius = 8;

void printAiBlockLine(const QString& line)
{
    qDebug().noquote() << line;
}

// The card of the input state: the prompt row over the operation menu.
class AiInputCard : public QWidget {
public:
    explicit AiInputCard(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("aiInputView")); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AiBlockPalette& palette = AiBlockPalette::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette.border, 1));
        painter.setBrush(palette.background);
        // The half-pixel inset centres the 1-wide pen on whole pixels: a 100 x 40 card is outlined
        // from 0.5 to 99.5 across and 0.5 to 39.5 down, so no part of the border is cut off at the
        // edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kAiInputRadius, kAiInputRadius);
    }
};

} // namespace

AiAssistantBlockView::AiAssistantBlockView(const Node& node, EditorState& editor,
                                           std::shared_ptr<AiNodeServiceRegistry> registry, QWidget* parent)
    : AiBlockView(node, editor, parent), registry_(std::move(registry))
{
    setObjectName(QStringLiteral("aiAssistantBlock"));
    showContent(Content::loading, node);
    // The service comes after the first frame, while the view is still there.
    QPointer<AiAssistantBlockView> self(this);
    serviceLater_ = Clock::instance().singleShot(0, [self] {
        // ensureService() does not switch the content itself, so refresh() must follow to leave
        // the loading box. If no service is found the box stays, as refresh() never tries to
        // obtain one.
        if (self && self->ensureService())
            self->refresh();
    });
}

// Closes what could still call back before letting go of the service: first an open submenu, then
// the subscription, and only then the registry entry. The entry is removed whenever the view goes,
// whether or not the node is still in the document.
AiAssistantBlockView::~AiAssistantBlockView()
{
    if (submenu_)
        submenu_->close();
    subscription_.cancel();
    printAiBlockLine(QStringLiteral("清理服务实例, 服务ID: ") + nodeId_);
    if (registry_)
        registry_->removeNode(nodeId_);
}

// Can be called repeatedly: once a service is held it returns at once, without subscribing again.
// It needs the node to be in the document still. An exception from the registry is logged and ends
// as false, so callers have just one failure to handle.
bool AiAssistantBlockView::ensureService()
{
    if (service_)
        return true;
    const Node* current = node();
    if (!registry_ || !current)
        return false;
    try {
        service_ = registry_->serviceFor(*current);
    } catch (const std::exception& e) {
        printAiBlockLine(QStringLiteral("获取AIService失败: ") + QString::fromUtf8(e.what()));
        service_.reset();
    }
    if (!service_)
        return false;
    listenToAiNodeService();
    return true;
}

void AiAssistantBlockView::listenToAiNodeService()
{
    // Dropping the earlier subscription first keeps a repeated call from leaving two listeners
    // that would each handle the same announcement.
    subscription_.cancel();
    if (!service_)
        return;
    QPointer<AiAssistantBlockView> self(this);
    subscription_ = service_->changes().listen([self](const Node& changed) {
        // Announcements about other nodes are ignored. The node passed in serves for this check
        // and the flag below; refresh() looks the node up again by itself.
        if (!self || changed.id() != self->nodeId_)
            return;
        // Tests the flag and not a transition, so each further announcement of a completed node
        // asks for the points again.
        if (readBool(changed.attributes(), aiNode::kIsCompleted))
            self->refreshPointsAfterRun();
        self->refresh();
    });
}

void AiAssistantBlockView::refreshPointsAfterRun()
{
    refreshPointsAfterAiRun(this);
}

// The order of the tests decides. No service or no node gives loading whatever the flags say. A
// node with isProcessing and isCompleted both true shows the processing view, and one with neither
// shows the input card.
AiAssistantBlockView::Content AiAssistantBlockView::chooseContent(const Node* current) const
{
    if (!service_ || !current)
        return Content::loading;
    const Json& attributes = current->attributes();
    if (readBool(attributes, aiNode::kIsProcessing))
        return Content::processing;
    if (readBool(attributes, aiNode::kIsCompleted))
        return Content::result;
    return Content::input;
}

// When the node is gone the last content stays as it is. An unchanged choice of input only renews
// the hint and the tag, so the prompt box is not replaced under the user's hands.
void AiAssistantBlockView::refresh()
{
    const Node* current = node();
    if (!current)
        return;
    const Content next = chooseContent(current);
    if (next != content_ || !contentShown_)
        showContent(next, *current);
    else if (next == Content::input)
        refreshInput(*current);
}

void AiAssistantBlockView::clearContent()
{
    // Deleted later: the change may come from inside one of its own
    // handlers (a menu row's tap).
    clearBlockContent();
    // These are plain pointers into the content just cleared. They must be null before anything
    // else runs, because promptText(), clearPrompt(), focusPrompt() and anchorOf() take a non-null
    // pointer to mean the input card is shown.
    promptBox_ = nullptr;
    menu_ = nullptr;
    processing_ = nullptr;
    result_ = nullptr;
}

// The one place where the content changes. The old content is cleared first, so the member
// pointers refer to the shown content only, and content_ is what refresh() compares with the next
// time.
void AiAssistantBlockView::showContent(Content content, const Node& node)
{
    clearContent();
    content_ = content;
    contentShown_ = true;
    QPointer<AiAssistantBlockView> self(this);
    QWidget* shown = nullptr;
    switch (content) {
    case Content::loading:
        shown = new AiBlockLoadingBox(kLoadingHeight, this);
        break;
    case Content::processing:
        processing_ = new AiProcessingView(node,
                                           {sharedEditor(), service_,
                                            [self] {
                                                if (self)
                                                    self->cancel();
                                            }},
                                           this);
        shown = processing_;
        break;
    case Content::result:
        result_ = new AiResultView(node,
                                   {.editor = sharedEditor(),
                                    .service = service_,
                                    .onRetry =
                                        [self] {
                                            if (self)
                                                self->retry();
                                        },
                                    .onCopy =
                                        [self](const QString& text) {
                                            if (self)
                                                self->copy(text);
                                        },
                                    .onDiscard =
                                        [self] {
                                            if (self)
                                                self->discard();
                                        }},
                                   this);
        shown = result_;
        break;
    case Content::input:
        shown = buildInput(node);
        break;
    }
    placeBlockContent(shown);
}

QWidget* AiAssistantBlockView::buildInput(const Node& node)
{
    auto* card = new AiInputCard(this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kAiInputPadding, kAiInputPadding, kAiInputPadding, kAiInputPadding);
    column->setSpacing(kAiInputGap);
    QPointer<AiAssistantBlockView> self(this);
    promptBox_ = new AiPromptBox({.onSubmit =
                                      [self](const QString& text) {
                                          if (self)
                                              submitAiPrompt(*self, text);
                                      },
                                  .onRemoveTag =
                                      [self] {
                                          // The node is looked up when the tag is removed, not
                                          // captured while building, since the card stays in place
                                          // through many edits of the node.
                                          const Node* current = self ? self->node() : nullptr;
                                          if (!current || !self->ensureService())
                                              return;
                                          // The operation type goes together with the prefix
                                          // because refreshInput() takes the hint and the tag's
                                          // colours from the former and the tag's text from the
                                          // latter; clearing just one would leave them out of
                                          // step.
                                          self->service_->updateAiNodeAttributes(
                                              *current,
                                              Json{{aiNode::kTitle, aiNode::kDefaultTitle},
                                                   {aiNode::kOperationType, nullptr},
                                                   {aiNode::kPromptPrefix, nullptr}},
                                              self->editor_);
                                      },
                                  .onFocused =
                                      [self] {
                                          if (self)
                                              self->clearSelectionLater();
                                      }},
                                 card);
    column->addWidget(promptBox_);
    // The scenario is read once per card. Later refreshes bring a changed scenario into the hint,
    // but the menu keeps what it was built with until the card is built again.
    menu_ = new AiOperationMenu(
        aiNodeScenarioOf(node),
        [self](AIOperationType operation, QWidget*) {
            if (self)
                self->tapOperation(operation);
        },
        card);
    column->addWidget(menu_);
    refreshInput(node);
    return card;
}

// Does nothing while another content is shown. Without an operation type the tag takes the default
// gradient group, so operationGradientGroup() is not asked about an empty name.
void AiAssistantBlockView::refreshInput(const Node& node)
{
    if (!promptBox_)
        return;
    const Json& attributes = node.attributes();
    const QString operationType = readText(attributes, aiNode::kOperationType);
    promptBox_->setHint(aiPromptHint(operationType, aiNodeScenarioOf(node)));
    promptBox_->setTag(readText(attributes, aiNode::kPromptPrefix),
                       operationType.isEmpty() ? OperationGradientGroup::default_
                                               : operationGradientGroup(operationType));
}

// Switching style and translating need a second choice, so they open a submenu at the tapped row
// and go on from its callback. Other operations go straight to chooseAiOperation().
void AiAssistantBlockView::tapOperation(AIOperationType operation)
{
    QPointer<AiAssistantBlockView> self(this);
    if (operation == AIOperationType::switchStyle || operation == AIOperationType::translate) {
        const bool style = operation == AIOperationType::switchStyle;
        submenu_ = showScenarioSubmenu(
            this,
            [self, operation, style](const QString& label) {
                if (!self)
                    return;
                if (style)
                    chooseRewriteStyle(*self, operation, label);
                else
                    chooseTranslateLanguage(*self, operation, label);
            },
            style ? rewriteStyleOptions() : translateLanguageOptions(), anchorOf(operation));
        return;
    }
    chooseAiOperation(*this, operation);
}

// Null while the input card is not shown.
QWidget* AiAssistantBlockView::anchorOf(AIOperationType operation) const
{
    return menu_ ? menu_->row(operation) : nullptr;
}

// An empty result can mean an empty box or no input card at all.
QString AiAssistantBlockView::promptText() const
{
    return promptBox_ ? promptBox_->text() : QString();
}

void AiAssistantBlockView::clearPrompt()
{
    if (promptBox_)
        promptBox_->clear();
}

void AiAssistantBlockView::focusPrompt()
{
    if (promptBox_)
        promptBox_->focusField();
}

void AiAssistantBlockView::clearSelectionLater()
{
    // After the frame, so the editor does not take the focus back.
    QPointer<AiAssistantBlockView> self(this);
    clearSelectionLater_ = Clock::instance().singleShot(0, [self] {
        // The selection is tested when the timer fires, not when it is set, so nothing is updated
        // if it has been cleared in between.
        if (!self || !self->editor_.selection())
            return;
        self->editor_.updateSelectionWithReason(std::nullopt);
    });
}

// Works in two steps: wipe the outcome of the last run, then start a new one. The prompt,
// operation type, language and style stay untouched in the node, so they are there for the new
// run.
void AiAssistantBlockView::retry()
{
    const Node* current = node();
    if (!service_ || !current)
        return;
    // With both flags false chooseContent() picks the input card, so this update can replace the
    // result view whose button started the retry. The deferred deletion in clearContent() lets
    // that handler finish.
    service_->updateAiNodeAttributes(*current,
                                     Json{{aiNode::kResultText, ""},
                                          {aiNode::kThinkingText, nullptr},
                                          {aiNode::kIsCompleted, false},
                                          {aiNode::kIsProcessing, false}},
                                     editor_);
    std::shared_ptr<EditorState> editor = sharedEditor();
    // Looked up afresh, since the update above may have changed the document and the earlier
    // pointer must not be relied on.
    current = node();
    if (!editor || !current)
        return;
    // The view does not wait for the run. It passes on the shared editor state and learns of
    // progress from the service's announcements.
    runDetached(service_->runAiNode(std::move(editor), *current));
}

void AiAssistantBlockView::copy(const QString& text)
{
    if (text.isEmpty())
        return;
    // The reasoning is split off first, so the clipboard receives the answer part only.
    QGuiApplication::clipboard()->setText(splitThinkingText(text).answer);
    // The service's toast presenter is preferred; without a service or a presenter the toast is
    // shown from this widget.
    if (service_ && service_->toasts())
        service_->toasts()->showInfoToast(kCopiedText);
    else
        showInfoToast(this, kCopiedText);
}

void AiAssistantBlockView::discard()
{
    const Node* current = node();
    if (!current)
        return;
    Transaction transaction;
    transaction.deleteNode(*current);
    // Nothing of the view is used after this call, because deleting the node can take the view
    // with it. No service is needed, so discarding works without one.
    editor_.apply(std::move(transaction));
}

// Only asks for the stop and leaves the content alone; the processing view goes once a refresh
// finds isProcessing off.
void AiAssistantBlockView::cancel()
{
    const Node* current = node();
    if (!service_ || !current)
        return;
    runDetached(service_->stopAiGeneration(*current));
}

} // namespace mofan
