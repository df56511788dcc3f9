/*
 * Shows one of three pages in a stacked layout: a spinner, an empty text or a scrolling body of
 * cards. Each state from the bloc goes through render(), which picks the page, rebuilds the cards
 * only when the documents differ, keeps the trailing cell in step with hasMore and then calls
 * layoutCells(). The cells are placed by hand from the grid's width, so a resize runs the same
 * placement again. Scrolling near the end sends the bloc a request for the next page, and its
 * answer comes back through render().
 */
#include "virtual_humans/views/memory_document_grid.h"

#include "virtual_humans/state/memory_documents_bloc.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/layout/centred_box.h"
#include "kit/scroll/auto_hide_scrollbar.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QScrollBar>
#include <QStackedLayout>

#include <algorithm>

namespace mofan {

namespace {
constexpr int kMemoryDocumentGridSpinnerSize = 32;
constexpr double kMemoryDocumentGridSpinnerStroke = 3;
constexpr int kMemoryDocumentGridSmallSpinnerSize = 20;
constexpr double kMemoryDocumentGridSmallSpinnerStroke = 2;
constexpr double kEmptyFontSize = typeStep::kBody;
} // namespace

MemoryDocumentGrid::MemoryDocumentGrid(std::shared_ptr<MemoryDocumentsBloc> bloc, MemoryDocumentCard::Actions actions,
                                       QWidget* parent)
    : QWidget(parent), bloc_(std::move(bloc)), actions_(std::move(actions)), state_(bloc_->state())
{
    modes_ = new QStackedLayout(this);
    modes_->setContentsMargins(0, 0, 0, 0);
    spinnerPage_ = centredBox(new LoadingSpinner(kMemoryDocumentGridSpinnerSize, QColor(), kMemoryDocumentGridSpinnerStroke));
    modes_->addWidget(spinnerPage_);
    emptyText_ = new GeneralText({.text = QStringLiteral("暂无记忆文档"), .fontSize = kEmptyFontSize});
    emptyText_->setObjectName(QStringLiteral("emptyDocuments"));
    emptyPage_ = centredBox(emptyText_);
    modes_->addWidget(emptyPage_);

    // Both native bars stay hidden; the vertical one still holds the range and value that
    // AutoHideScrollbar and the paging check work with. The body is not resizable by the scroll
    // area because layoutCells() sets its size itself.
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("documentGrid"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setWidgetResizable(false);
    scroll_->viewport()->setAutoFillBackground(false);
    body_ = new QWidget;
    scroll_->setWidget(body_);
    body_->setAutoFillBackground(false); // after setWidget, which turns it on
    scrollbar_ = new AutoHideScrollbar(scroll_->verticalScrollBar(), Qt::Vertical, {}, scroll_);
    modes_->addWidget(scroll_);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { loadMoreMemoryDocumentsOnGridScroll(); });

    emptyText_->setColor(themeOf(this).colors.hint);
    render(state_);
    subscription_ = bloc_->listen([this](const MemoryState& state) { render(state); });
}

MemoryDocumentGrid::~MemoryDocumentGrid()
{
    // The listener holds a bare `this` and the bloc is shared, so it may live on after the grid;
    // without this a later state would call render() on a destroyed widget.
    subscription_.cancel();
}

int MemoryDocumentGrid::columnsFor(int width)
{
    return std::max(1, width / kCellWidth);
}

int MemoryDocumentGrid::columnCount() const
{
    return columnsFor(width());
}

int MemoryDocumentGrid::cellSize() const
{
    const int columns = columnCount();
    // Takes the gaps between columns off the width and shares out the rest: with 8 px gaps, 560 px
    // gives 3 columns and (560 - 16) / 3 = 181 px, the remainder staying free at the right. The
    // lower bound of 1 covers a grid that has no width yet.
    return std::max(1, (width() - (columns - 1) * kSpacing) / columns);
}

bool MemoryDocumentGrid::showsSpinner() const
{
    return modes_->currentWidget() == spinnerPage_;
}

bool MemoryDocumentGrid::showsEmptyText() const
{
    return modes_->currentWidget() == emptyPage_;
}

bool MemoryDocumentGrid::trailingCellShowsSpinner() const
{
    // isHidden() tells only whether the spinner itself was hidden, so the answer also holds while
    // the grid is not on screen, where isVisible() would be false.
    return trailingSpinner_ && !trailingSpinner_->isHidden();
}

void MemoryDocumentGrid::render(const MemoryState& state)
{
    state_ = state;
    // The full-page spinner is for loading with nothing to show; a reload with documents present
    // leaves the cards in view.
    if (state.isLoading && state.documents.isEmpty()) {
        modes_->setCurrentWidget(spinnerPage_);
        return;
    }
    if (state.documents.isEmpty()) {
        modes_->setCurrentWidget(emptyPage_);
        return;
    }
    modes_->setCurrentWidget(scroll_);
    // States that change only flags, such as isLoadingMore, keep the existing cards and with them
    // their hover state.
    if (state.documents != shownDocuments_)
        rebuildCards(state.documents);
    if (state.hasMore && !trailing_) {
        trailing_ = new QWidget(body_);
        trailing_->setObjectName(QStringLiteral("trailingCell"));
        trailingSpinner_ = new LoadingSpinner(kMemoryDocumentGridSmallSpinnerSize, QColor(), kMemoryDocumentGridSmallSpinnerStroke, trailing_);
        trailing_->show();
    } else if (!state.hasMore && trailing_) {
        // Deleting the cell also deletes the spinner, its child, so both pointers must be cleared
        // together.
        delete trailing_;
        trailing_ = nullptr;
        trailingSpinner_ = nullptr;
    }
    if (trailingSpinner_)
        trailingSpinner_->setVisible(state.isLoadingMore);
    layoutCells();
}

void MemoryDocumentGrid::rebuildCards(const QList<MemoryDocument>& documents)
{
    // A card may be in the middle of handling its own click.
    for (MemoryDocumentCard* card : cards_) {
        // Hidden at once because deletion waits for the event loop, and the old cards would
        // otherwise show among the new ones until then.
        card->hide();
        card->deleteLater();
    }
    cards_.clear();
    for (const MemoryDocument& document : documents) {
        auto* card = new MemoryDocumentCard(document, actions_, body_);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        card->show();
        cards_.append(card);
    }
    shownDocuments_ = documents;
}

void MemoryDocumentGrid::layoutCells()
{
    const int columns = columnCount();
    const int cell = cellSize();
    const int cells = int(cards_.size()) + (trailing_ ? 1 : 0);
    // Rounds up: 7 cells in 3 columns give (7 + 2) / 3 = 3 rows. With no cells there are 0 rows
    // and the height would be minus one gap, hence the lower bound of 0.
    const int rows = (cells + columns - 1) / columns;
    body_->resize(width(), std::max(0, rows * cell + (rows - 1) * kSpacing));
    auto place = [&](QWidget* widget, int index) {
        // Fills row by row: with 3 columns of 181 px and 8 px gaps, index 4 is column 1 of row 1
        // and lands at (189, 189).
        widget->setGeometry((index % columns) * (cell + kSpacing), (index / columns) * (cell + kSpacing), cell, cell);
    };
    for (int i = 0; i < cards_.size(); ++i)
        place(cards_[i], i);
    if (trailing_) {
        place(trailing_, int(cards_.size()));
        trailingSpinner_->move((cell - kMemoryDocumentGridSmallSpinnerSize) / 2, (cell - kMemoryDocumentGridSmallSpinnerSize) / 2);
        trailing_->raise();
    }
}

void MemoryDocumentGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCells();
    // The bar belongs to no layout; it floats over the right edge of the scroll area, so it has to
    // be placed by hand and kept on top.
    scrollbar_->setGeometry(scroll_->width() - AutoHideScrollbar::kThickness, 0, AutoHideScrollbar::kThickness,
                            scroll_->height());
    scrollbar_->raise();
}

void MemoryDocumentGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The colour depends on the theme found from this widget, which can change with the palette or
    // with a new parent.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        emptyText_->setColor(themeOf(this).colors.hint);
}

void MemoryDocumentGrid::loadMoreMemoryDocumentsOnGridScroll()
{
    const QScrollBar* bar = scroll_->verticalScrollBar();
    // With a maximum of 1000 this holds from 800 on. The value changes many times during one
    // scroll, so the isLoadingMore flag of the last rendered state holds back further requests
    // while a page is on its way.
    if (bar->value() >= bar->maximum() - kLoadMoreDistance && !state_.isLoadingMore && state_.hasMore)
        bloc_->add(MemoryEventFetchNextPage{});
}

} // namespace mofan
