#pragma once
// Choosing memory segments of one virtual human for a creation: its memory
// documents on the left, the segments of the shown document on the right,
// each with a checkbox; "确定" hands the choice to onConfirm as a
// MemorySelection, leaving any other way changes nothing. Everything shown
// comes from the MemoryDocumentsBloc its opener keeps, which the dialog asks
// for further pages (scrolling to within 100 px of the list's end) and for
// segments (tapping a document, ticking it). It works on its own copy of the
// selection it was given.
//
// A chosen segment that the bloc no longer holds (the bloc was made anew)
// stays chosen but gives no content; the segments of a shown document that
// is not among the loaded ones are shown under an empty title.
#include "virtual_humans/models/memory_selection.h"
#include "virtual_humans/state/memory_state.h"

#include "kit/theme/spacing_steps.h"
#include "records/broadcast.h"

#include <QFrame>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace mofan {

class GeneralButton;
class MemoryDocumentsBloc;

class MemorySelectionDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr QSize kSize{800, 680};
    static constexpr int kMargin = spaceStep::k2xl;
    static constexpr int kDocumentPaneWidth = 300;
    static constexpr int kPaneGap = spaceStep::kLg;
    static constexpr int kLoadMoreDistance = 100;
    static constexpr qint64 kSegmentWaitMs = 300;

    using OnConfirm = std::function<void(const MemorySelection&)>;

    MemorySelectionDialog(std::shared_ptr<MemoryDocumentsBloc> bloc, MemorySelection initial, OnConfirm onConfirm,
                          QWidget* parent = nullptr);
    ~MemorySelectionDialog() override;

    const OrderedMap<QString, OrderedSet<QString>>& selectedSegments() const { return selected_; }
    const std::optional<QString>& shownDocumentId() const { return shownDocumentId_; }
    bool isLoadingSegments() const { return loadingSegments_; }

    // What the user does.
    void selectMemoryDocument(const QString& documentId);
    void toggleMemoryDocument(const QString& documentId, bool on);
    void toggleMemorySegment(const QString& segmentId, bool on);
    void toggleAllSegments();
    void confirmMemorySelection();

    // What the user sees (nullptr when not shown).
    QScrollArea* documentList() const { return documentList_; }
    QCheckBox* documentCheckBox(const QString& documentId) const;
    QWidget* documentRow(const QString& documentId) const;
    QCheckBox* segmentCheckBox(const QString& segmentId) const;
    GeneralButton* selectAllButton() const { return selectAll_; }
    GeneralButton* confirmButton() const { return confirm_; }
    GeneralButton* cancelButton() const { return cancel_; }
    GeneralButton* closeButton() const { return close_; }
    bool showsLoadingMore() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static QCoro::Task<> loadSegmentsIfNeeded(QPointer<MemorySelectionDialog> dialog, QString documentId);
    static QCoro::Task<> toggleDocumentOn(QPointer<MemorySelectionDialog> dialog, QString documentId);
    void loadMoreMemoryDocumentsOnScroll();
    bool holdsSegments(const QString& documentId) const;
    void render();
    void renderDocuments();
    void renderSegments();
    QWidget* buildDocumentRow(const MemoryDocument& document);
    QWidget* buildSegmentRow(const MemorySegment& segment, const OrderedSet<QString>& chosen);
    void close();

    std::shared_ptr<MemoryDocumentsBloc> bloc_;
    MemoryState state_;
    Subscription subscription_;
    OnConfirm onConfirm_;
    OrderedMap<QString, OrderedSet<QString>> selected_;
    std::optional<QString> shownDocumentId_;
    bool loadingSegments_ = false;

    QStackedLayout* modes_ = nullptr;
    QWidget* waitingPage_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    QWidget* choosingPage_ = nullptr;
    QWidget* documentHeaderCount_ = nullptr;
    QScrollArea* documentList_ = nullptr;
    QWidget* documentRows_ = nullptr;
    QWidget* loadingMoreStrip_ = nullptr;
    QWidget* segmentPane_ = nullptr;
    QWidget* segmentContent_ = nullptr;
    QScrollArea* segmentList_ = nullptr;
    GeneralButton* selectAll_ = nullptr;
    GeneralButton* confirm_ = nullptr;
    GeneralButton* cancel_ = nullptr;
    GeneralButton* close_ = nullptr;
};

// Shows the dialog as a modal one over the window of `context` (a click
// beside it closes it without a result); completes when it has closed.
QCoro::Task<> showMemorySelectionDialog(std::shared_ptr<MemoryDocumentsBloc> bloc, MemorySelection selection,
                                        MemorySelectionDialog::OnConfirm onConfirm, QWidget* context);

} // namespace mofan
