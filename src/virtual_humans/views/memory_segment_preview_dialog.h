#pragma once
// The segments the server split one memory document into, each in a
// bordered box, under the title "<name> 记忆片段预览" and a close icon. It
// shares the memory section's bloc and follows its states: a spinner while
// the list loads, "暂无内容" while the document has no segments there. When
// the bloc holds none for the document as the dialog opens it asks for them,
// once per opening.
#include "virtual_humans/state/memory_state.h"

#include "kit/dialogs/dialog_surface.h"

#include "records/broadcast.h"

#include <QCoro/QCoroTask>

#include <memory>

class QScrollArea;
class QStackedLayout;

namespace mofan {

class GeneralButton;
class MemoryDocumentsBloc;

class MemorySegmentPreviewDialog : public DialogSurface {
    Q_OBJECT
public:
    static constexpr QSize kSize{600, 800};

    MemorySegmentPreviewDialog(std::shared_ptr<MemoryDocumentsBloc> bloc, QString documentId, QString name,
                               QWidget* parent = nullptr);
    ~MemorySegmentPreviewDialog() override;

    // What the user sees.
    QString title() const;
    bool showsSpinner() const;
    bool showsNoContent() const;
    // The segments' texts as shown, in order.
    QStringList shownSegments() const;
    GeneralButton* closeButton() const { return close_; }

private:
    void render(const MemoryState& state);

    std::shared_ptr<MemoryDocumentsBloc> bloc_;
    QString documentId_;
    QString title_;
    Subscription subscription_;
    std::optional<QList<MemorySegment>> shown_;
    QStackedLayout* modes_ = nullptr;
    QWidget* spinnerPage_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    QScrollArea* list_ = nullptr;
    GeneralButton* close_ = nullptr;
};

QCoro::Task<> showMemorySegmentPreviewDialog(std::shared_ptr<MemoryDocumentsBloc> bloc, QString documentId,
                                             QString name, QWidget* context);

} // namespace mofan
