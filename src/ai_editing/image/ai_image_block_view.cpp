/*
 * Switches an AI image block between its four contents as its node changes. The constructor and
 * refresh() both first try to obtain the service, then let chooseContent() map service and node
 * status to a content, and showContent() builds the matching widget. The input_, generating_ and
 * result_ pointers follow content_: at most one is set, and none while the loading box is shown.
 */
#include "ai_editing/image/ai_image_block_view.h"

#include "ai_editing/image/ai_image_generating_view.h"
#include "ai_editing/image/ai_image_generation_service.h"
#include "ai_editing/image/ai_image_input_view.h"
#include "ai_editing/image/ai_image_node.h"
#include "ai_editing/image/ai_image_result_card.h"
#include "ai_editing/shared/ai_block_loading_box.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "records/json_read.h"

#include <QDebug>

#include <exception>

namespace mofan {

AiImageGeneratorBlockView::AiImageGeneratorBlockView(const Node& node, EditorState& editor,
                                                     std::shared_ptr<AiImageServiceRegistry> registry, QWidget* parent)
    : AiBlockView(node, editor, parent), registry_(std::move(registry))
{
    setObjectName(QStringLiteral("aiImageBlock"));
    // The service comes with the first build.
    ensureService();
    // Uses the node passed in, so a first content is placed even if ensureService() got no
    // service; that case gives the loading box.
    showContent(chooseContent(&node), node);
}

AiImageGeneratorBlockView::~AiImageGeneratorBlockView()
{
    // Only the block's own entry goes; its engine's entry and the default
    // keep serving the other blocks.
    if (registry_)
        registry_->removeNode(nodeId_);
}

bool AiImageGeneratorBlockView::ensureService()
{
    // A service once obtained is kept for the view's life, so later calls end here.
    if (service_ || !registry_)
        return service_ != nullptr;
    if (const Node* current = node()) {
        // The registry prints its own look-up failures; this is its maker's.
        try {
            // When this throws, service_ stays null and the next refresh() tries again.
            service_ = registry_->serviceForImageNode(*current);
        } catch (const std::exception& e) {
            qDebug().noquote() << QStringLiteral("获取节点服务失败: ") + QString::fromUtf8(e.what());
        }
    }
    return service_ != nullptr;
}

AiImageGeneratorBlockView::Content AiImageGeneratorBlockView::chooseContent(const Node* current) const
{
    // Checked before the status, because the other three contents are all built with the service.
    if (!service_ || !current)
        return Content::loading;
    switch (aiImageStatusOf(*current)) {
    case AIImageStatus::generating:
        return Content::generating;
    case AIImageStatus::completed:
        // A completed status without a stored image address has nothing to show as a result, so
        // the block falls back to the input view.
        if (readNullableText(current->attributes(), aiImageNode::kResultImageUrl).hasValue())
            return Content::result;
        return Content::input;
    case AIImageStatus::idle:
    case AIImageStatus::error:
        break;
    }
    return Content::input;
}

void AiImageGeneratorBlockView::refresh()
{
    const Node* current = node();
    // The node can already have left the document; the last content then stays as it is.
    if (!current)
        return;
    ensureService();
    const Content next = chooseContent(current);
    // content_ starts out as loading, so contentShown_ is what tells a loading box on display from
    // nothing placed yet.
    if (next != content_ || !contentShown_) {
        showContent(next, *current);
        return;
    }
    // input_ is null for the other contents, which take no error. The call runs for any status, so
    // it also clears an error once the status has moved on.
    if (input_)
        input_->setError(aiImageStatusOf(*current) == AIImageStatus::error,
                         readText(current->attributes(), aiImageNode::kErrorMessage));
}

void AiImageGeneratorBlockView::clearContent()
{
    // Deleted later: the change may come from inside one of its own
    // handlers (a button of the view, a poll's write).
    clearBlockContent();
    input_ = nullptr;
    generating_ = nullptr;
    result_ = nullptr;
}

void AiImageGeneratorBlockView::showContent(Content content, const Node& node)
{
    // Must run before the switch: it nulls the three pointers, and afterwards would wipe the one
    // just set.
    clearContent();
    content_ = content;
    contentShown_ = true;
    const std::shared_ptr<EditorState> editor = sharedEditor();
    QWidget* shown = nullptr;
    switch (content) {
    case Content::loading:
        shown = new AiBlockLoadingBox(kLoadingHeight, this);
        break;
    case Content::input:
        // The error is handed over at construction because refresh() returns right after
        // showContent() and does not reach setError().
        input_ = new AiImageInputView(node,
                                      {.editor = editor,
                                       .service = service_,
                                       .hasError = aiImageStatusOf(node) == AIImageStatus::error,
                                       .errorMessage = readText(node.attributes(), aiImageNode::kErrorMessage)},
                                      this);
        shown = input_;
        break;
    case Content::generating:
        generating_ = new AiImageGeneratingView(node, editor, service_, this);
        shown = generating_;
        break;
    case Content::result:
        result_ = new AiImageResultCard(node, editor, service_, this);
        shown = result_;
        break;
    }
    placeBlockContent(shown);
}

} // namespace mofan
