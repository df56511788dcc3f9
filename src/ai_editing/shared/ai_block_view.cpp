/*
 * Hosts one replaceable content widget for a document block and reports its height for a given
 * width. The block is looked up by id at each use instead of being kept as a pointer, so edits to
 * the document cannot leave a stale node behind. Subclasses clear the old content before placing
 * the next, since placing only overwrites the pointer.
 */
#include "ai_editing/shared/ai_block_view.h"

#include "editor/image/image_insertion.h"
#include "platform/editor/model/node.h"
#include "platform/editor/state/editor_state.h"

#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

AiBlockView::AiBlockView(const Node& node, EditorState& editor, QWidget* parent)
    : TapArea({}, parent), nodeId_(node.id()), editor_(editor)
{
    // A tap on the block (not on one of its controls) puts the caret at its start.
    unsetCursor();
    // The guard turns null if the view is destroyed, so the handler then does nothing.
    QPointer<AiBlockView> tapped(this);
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
}

const Node* AiBlockView::node() const
{
    return findNodeById(editor_, nodeId_);
}

std::shared_ptr<EditorState> AiBlockView::sharedEditor() const
{
    return editor_.weak_from_this().lock();
}

void AiBlockView::clearBlockContent()
{
    if (content_) {
        layout_->removeWidget(content_);
        // Deletion waits for the event loop, so the old widget is hidden to keep it from showing
        // beside its successor.
        content_->hide();
        content_->deleteLater();
    }
    content_ = nullptr;
}

void AiBlockView::placeBlockContent(QWidget* content)
{
    content_ = content;
    layout_->addWidget(content_);
    content_->show();
    updateGeometry();
}

int AiBlockView::heightForWidth(int width) const
{
    if (!content_)
        return 0;
    const int wanted = content_->hasHeightForWidth() ? content_->heightForWidth(width) : content_->sizeHint().height();
    // A content with a fixed height of 120 yields 120 whatever its layout wants.
    return std::clamp(wanted, content_->minimumHeight(), content_->maximumHeight());
}

QSize AiBlockView::sizeHint() const
{
    const int width = this->width() > 0 ? this->width() : QWidget::sizeHint().width();
    return {width, heightForWidth(width)};
}

} // namespace mofan
