#pragma once
// The memory section of a virtual human's detail, built anew for each one:
// the upload panel on the left (two fifths of the width) and the grid of
// memory documents on the right (three fifths), 380 px high. It makes a
// MemoryDocumentsBloc for the virtual human with `parts` (which starts its
// first load) and closes it when it goes.
//
// The cards' actions preview, rename and delete a document; the outcome of a
// delete is told when the server has answered: "删除成功", or "删除失败: "
// with the reason, the document staying in the list.
#include "kit/theme/spacing_steps.h"
#include "records/broadcast.h"
#include "virtual_humans/views/memory_screen_parts.h"

#include <QWidget>

#include <memory>

namespace mofan {

class MemoryDocumentGrid;
class MemoryDocumentsBloc;
class MemoryUploadPanel;

class MemoryDocumentsPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 380;
    static constexpr int kSideMargin = spaceStep::kLg;
    static constexpr int kPaneGap = spaceStep::kLg;
    static constexpr int kPanelMaxWidth = 400;

    MemoryDocumentsPage(QString virtualHumanId, MemoryScreenParts parts, QWidget* parent = nullptr);
    ~MemoryDocumentsPage() override;

    const QString& virtualHumanId() const { return virtualHumanId_; }
    const std::shared_ptr<MemoryDocumentsBloc>& bloc() const { return bloc_; }
    MemoryUploadPanel* uploadPanel() const { return panel_; }
    MemoryDocumentGrid* grid() const { return grid_; }

private:
    QString virtualHumanId_;
    std::shared_ptr<MemoryDocumentsBloc> bloc_;
    Subscription deletions_;
    MemoryUploadPanel* panel_ = nullptr;
    MemoryDocumentGrid* grid_ = nullptr;
};

} // namespace mofan
