#pragma once
// The memory documents of the memory section as a grid of square cards, 8 px
// apart, as many columns as 180 px fit in the width (at least one). While
// more pages exist a last cell follows the cards, with a spinner while the
// next page loads. Scrolling to within 200 px of the end asks the bloc for
// the next page. A first load shows a spinner, an empty list "暂无记忆文档".
#include "virtual_humans/state/memory_state.h"
#include "virtual_humans/views/memory_document_card.h"

#include "kit/theme/spacing_steps.h"
#include "records/broadcast.h"

#include <QList>
#include <QScrollArea>

#include <memory>

class QStackedLayout;

namespace mofan {

class AutoHideScrollbar;
class GeneralText;
class MemoryDocumentsBloc;

class MemoryDocumentGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellWidth = 180;
    static constexpr int kSpacing = spaceStep::kSm;
    static constexpr int kLoadMoreDistance = 200;

    MemoryDocumentGrid(std::shared_ptr<MemoryDocumentsBloc> bloc, MemoryDocumentCard::Actions actions,
                       QWidget* parent = nullptr);
    ~MemoryDocumentGrid() override;

    // The columns at this width: floor(width / 180), at least 1.
    static int columnsFor(int width);
    int columnCount() const;
    int cellSize() const;

    // What the user sees.
    bool showsSpinner() const;
    bool showsEmptyText() const;
    const QList<MemoryDocumentCard*>& cards() const { return cards_; }
    // The cell after the cards; nullptr when there is none.
    QWidget* trailingCell() const { return trailing_; }
    bool trailingCellShowsSpinner() const;
    QScrollArea* scrollArea() const { return scroll_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void render(const MemoryState& state);
    void rebuildCards(const QList<MemoryDocument>& documents);
    void layoutCells();
    void loadMoreMemoryDocumentsOnGridScroll();

    std::shared_ptr<MemoryDocumentsBloc> bloc_;
    MemoryDocumentCard::Actions actions_;
    MemoryState state_;
    Subscription subscription_;
    QStackedLayout* modes_ = nullptr;
    QWidget* spinnerPage_ = nullptr;
    QWidget* emptyPage_ = nullptr;
    GeneralText* emptyText_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    AutoHideScrollbar* scrollbar_ = nullptr;
    QList<MemoryDocumentCard*> cards_;
    QList<MemoryDocument> shownDocuments_;
    QWidget* trailing_ = nullptr;
    QWidget* trailingSpinner_ = nullptr;
};

} // namespace mofan
