#include "ai_editing/image/ai_image_block_view.h"

#include "ai_editing/image/ai_image_generating_view.h"
#include "ai_editing/image/ai_image_generation_service.h"
#include "ai_editing/image/ai_image_input_view.h"
#include "ai_editing/image/ai_image_node.h"
#include "ai_editing/image/ai_image_result_card.h"
#include "ai_editing/shared/ai_block_loading_box.h"
#include "editor/image/image_insertion.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"
#include "records/json_read.h"

#include <QDebug>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace mofan {

AiImageGeneratorBlockView::AiImageGeneratorBlockView(const Node& node, EditorState& editor,
                                                     std::shared_ptr<AiImageServiceRegistry> registry, QWidget* parent)
    : TapArea({}, parent), nodeId_(node.id()), editor_(editor), registry_(std::move(registry))
{
    setObjectName(QStringLiteral("aiImageBlock"));
    // A tap on the block (not on one of its controls) puts the caret at its start.
    unsetCursor();
    QPointer<AiImageGeneratorBlockView> tapped(this);
    setOnTap([tapped] {
        const Node* current = tapped ? tapped->node() : nullptr;
        if (current)
            tapped->editor_.updateSelectionWithReason(Selection::collapsed(Position{current->path(), 0}));
    });
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The service comes with the first build.
    ensureService();
    showContent(chooseContent(&node), node);
}

AiImageGeneratorBlockView::~AiImageGeneratorBlockView()
{
    // Only the block's own entry goes; its engine's entry and the default
    // keep serving the other blocks.
    if (registry_)
        registry_->removeNode(nodeId_);
}

const Node* AiImageGeneratorBlockView::node() const
{
    return findNodeById(editor_, nodeId_);
}

bool AiImageGeneratorBlockView::ensureService()
{
    if (service_)
        return true;
    const Node* current = node();
    if (!registry_ || !current)
        return false;
    try {
        service_ = registry_->serviceForImageNode(*current);
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("获取节点服务失败: ") + QString::fromUtf8(e.what());
        service_.reset();
    }
    return service_ != nullptr;
}

AiImageGeneratorBlockView::Content AiImageGeneratorBlockView::chooseContent(const Node* current) const
{
    if (!service_ || !current)
        return Content::loading;
    switch (aiImageStatusOf(*current)) {
    case AIImageStatus::generating:
        return Content::generating;
    case AIImageStatus::completed:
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
    if (!current)
        return;
    ensureService();
    const Content next = chooseContent(current);
    if (next != content_ || !contentShown_) {
        showContent(next, *current);
        return;
    }
    if (input_)
        input_->setError(aiImageStatusOf(*current) == AIImageStatus::error,
                         readText(current->attributes(), aiImageNode::kErrorMessage));
}

void AiImageGeneratorBlockView::clearContent()
{
    // Taken out now and deleted later: the change may come from inside one
    // of its own handlers (a button of the view, a poll's write).
    if (current_) {
        layout_->removeWidget(current_);
        current_->hide();
        current_->deleteLater();
    }
    current_ = nullptr;
    input_ = nullptr;
    generating_ = nullptr;
    result_ = nullptr;
}

void AiImageGeneratorBlockView::showContent(Content content, const Node& node)
{
    clearContent();
    content_ = content;
    contentShown_ = true;
    const std::shared_ptr<EditorState> editor = editor_.weak_from_this().lock();
    switch (content) {
    case Content::loading:
        current_ = new AiBlockLoadingBox(kLoadingHeight, this);
        break;
    case Content::input:
        input_ = new AiImageInputView(node,
                                      {.editor = editor,
                                       .service = service_,
                                       .hasError = aiImageStatusOf(node) == AIImageStatus::error,
                                       .errorMessage = readText(node.attributes(), aiImageNode::kErrorMessage)},
                                      this);
        current_ = input_;
        break;
    case Content::generating:
        generating_ = new AiImageGeneratingView(node, editor, service_, this);
        current_ = generating_;
        break;
    case Content::result:
        result_ = new AiImageResultCard(node, editor, service_, this);
        current_ = result_;
        break;
    }
    layout_->addWidget(current_);
    current_->show();
    updateGeometry();
}

int AiImageGeneratorBlockView::heightForWidth(int width) const
{
    if (!current_)
        return 0;
    const int wanted = current_->hasHeightForWidth() ? current_->heightForWidth(width) : current_->sizeHint().height();
    return std::clamp(wanted, current_->minimumHeight(), current_->maximumHeight());
}

QSize AiImageGeneratorBlockView::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : QWidget::sizeHint().width();
    return {width, heightForWidth(width)};
}

} // namespace mofan
