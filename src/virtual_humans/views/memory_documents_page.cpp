/*
 * Builds the two panes around one shared bloc and ties their events to it. An upload makes the
 * panel's callback send a refresh, the cards' actions start detached tasks on the bloc, and the
 * outcomes of deletions come back as toasts. The callbacks hold the page or the bloc weakly, since
 * they may run after the page is gone.
 */
#include "virtual_humans/views/memory_documents_page.h"

#include "virtual_humans/state/memory_documents_bloc.h"
#include "virtual_humans/views/memory_document_actions.h"
#include "virtual_humans/views/memory_document_grid.h"
#include "virtual_humans/views/memory_upload_panel.h"

#include "core/state/run_detached.h"
#include "kit/feedback/toast.h"

#include <QHBoxLayout>
#include <QPointer>

namespace mofan {

namespace {
constexpr int kPanelStretch = 2;
constexpr int kGridStretch = 3;
} // namespace

// virtualHumanId_ must stay declared before bloc_: members are initialised in that order, and the
// bloc is made from the member, the parameter having been moved from.
MemoryDocumentsPage::MemoryDocumentsPage(QString virtualHumanId, MemoryScreenParts parts, QWidget* parent)
    : QWidget(parent), virtualHumanId_(std::move(virtualHumanId)), bloc_(parts.documents(virtualHumanId_))
{
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kSideMargin, 0, kSideMargin, 0);
    row->setSpacing(kPaneGap);

    std::weak_ptr<MemoryDocumentsBloc> weakBloc = bloc_;
    panel_ = new MemoryUploadPanel(virtualHumanId_, parts, [weakBloc] {
        if (auto bloc = weakBloc.lock())
            bloc->add(MemoryEventRefresh{});
    });
    panel_->setMaximumWidth(kPanelMaxWidth);
    // The wrapper cell takes the stretch share while the panel stops at its maximum width and
    // stays centred: in a cell of 460 px it is 400 px wide with 30 px free on each side.
    auto* panelCell = new QWidget;
    auto* centred = new QHBoxLayout(panelCell);
    centred->setContentsMargins(0, 0, 0, 0);
    centred->addWidget(panel_);
    row->addWidget(panelCell, kPanelStretch);

    QPointer<MemoryDocumentsPage> self(this);
    MemoryDocumentCard::Actions actions;
    actions.preview = [self](const MemoryDocument& document) {
        if (self)
            runDetached(previewMemoryDocument(self->bloc_, document, self));
    };
    actions.rename = [self](const MemoryDocument& document) {
        if (self)
            runDetached(renameMemoryDocument(self->bloc_, document, self));
    };
    actions.remove = [self](const MemoryDocument& document) {
        if (self)
            runDetached(deleteMemoryDocument(self->bloc_, document, self));
    };
    grid_ = new MemoryDocumentGrid(bloc_, std::move(actions));
    row->addWidget(grid_, kGridStretch);

    deletions_ = bloc_->listenDeletions([self](const MemoryDeletion& deletion) {
        if (!self)
            return;
        if (deletion.accepted)
            showSuccessToast(self, QStringLiteral("删除成功"));
        else
            showErrorToast(self, QStringLiteral("删除失败: ") + deletion.errorMessage.valueOr(QString()));
    });
}

MemoryDocumentsPage::~MemoryDocumentsPage()
{
    // Cancelled before closing, so no deletion reaches a page being destroyed. The grid, a child
    // widget, goes only after this body and keeps its own share of the bloc until then.
    deletions_.cancel();
    bloc_->close();
}

} // namespace mofan
