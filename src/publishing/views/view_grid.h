#pragma once
// The document grid of the publish page: every listed document of the view
// list as a card (`ViewGridCell`) under its date heading ("今天", "过去7天",
// "过去30天", then months and years newest first), the cards spread over the
// width by viewGridColumns, "加载更多" under the last group while the server
// has more, and "views.empty" under an icon without documents. It follows
// every state of the view list; only the rows that come into view are built,
// and a new state updates the built cards in place, so a selection change
// costs the same in a grid of 500 as in one of 20.
//
// A tap on a card selects its document (it stays in the grid); a double tap
// hands it to `onOpenView`. After "加载更多" the next state of the list
// scrolls the grid to its end, 200 ms later, once. Every grid of the process
// shares one scroll position: a grid made anew (back from a document opened
// from it, or on the page again) shows where the last one was.
#include "core/clock/timer_handle.h"
#include "publishing/models/view_grid_layout.h"
#include "records/broadcast.h"
#include "workspace/models/view_entity.h"

#include "kit/theme/spacing_steps.h"
#include "kit/theme/type_steps.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollBar;

namespace mofan {

class AutoHideScrollbar;
class KeyedLazyList;
class ViewGridCell;
class ViewListBloc;
struct ViewsState;

class ViewGrid : public QWidget {
    Q_OBJECT
public:
    using OnOpenView = std::function<void(const ViewEntity& view)>;

    static constexpr int kTopMargin = spaceStep::kXs;
    static constexpr int kHeadingHeight = spaceStep::k4xl;
    static constexpr int kHeadingSize = typeStep::kSubtitle;
    static constexpr int kEmptyIconSize = spaceStep::k5xl;
    static constexpr int kEmptyGap = spaceStep::kMd;
    static constexpr qint64 kLoadMoreWaitMs = 200;
    static constexpr qint64 kLoadMoreScrollMs = 200;

    ViewGrid(std::shared_ptr<ViewListBloc> viewList, OnOpenView onOpenView, QWidget* parent = nullptr);
    ~ViewGrid() override;

    ViewGridColumns columns() const { return columns_; }
    // The headings in order, and the ids of the documents under one, built
    // or not.
    QStringList headings() const;
    QStringList idsUnder(const QString& heading) const;
    // The cell of a document while it is built, else null.
    ViewGridCell* cell(const QString& id) const;
    int builtCellCount() const;
    // "加载更多" while it is built, else null.
    QWidget* loadMoreButton() const;
    // The icon and text shown without documents, while shown.
    QWidget* emptyView() const;
    QScrollBar* scrollBar() const;
    KeyedLazyList* list() const { return list_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Row {
        QString heading;
        // Where its documents stand in views_.
        QList<qsizetype> indices;
    };

    void showState(const ViewsState& state);
    // Groups the documents and makes the rows anew.
    void layOut(const ViewsState& state);
    QList<ViewEntity> viewsOf(const Row& row) const;
    QWidget* buildEntry(const QString& key);
    void loadMore();
    void scrollToEnd();
    void restoreScroll();

    std::shared_ptr<ViewListBloc> viewList_;
    OnOpenView onOpenView_;
    Subscription subscription_;
    KeyedLazyList* list_ = nullptr;
    AutoHideScrollbar* scrollbar_ = nullptr;
    QWidget* empty_ = nullptr;
    ViewGridColumns columns_;
    QStringList headings_;
    // The documents as the list has them now, and what the rows were made
    // from: the day they were grouped on and whether "加载更多" shows.
    QList<ViewEntity> views_;
    QDate groupedOn_;
    bool hasMore_ = false;
    // The card rows by key, in order, and the row of each document.
    QStringList rowKeys_;
    QHash<QString, Row> rows_;
    QHash<QString, QString> rowOfView_;
    // "加载更多" was pressed and the list has not answered yet.
    bool followLoad_ = false;
    TimerHandle endScroll_;
    // Until the grid has shown at its size, its scroll range is not yet the
    // one the shared position was taken in.
    bool restorePending_ = true;
};

} // namespace mofan
