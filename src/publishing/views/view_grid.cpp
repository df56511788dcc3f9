/*
 * Shows the documents of a view list as rows of cells under date headings, in a list that builds
 * its entries by key. Each state of the view list goes to `showState`, which has `layOut` make new
 * rows when the documents, their order, the columns or the day changed, and then hands the current
 * documents to the rows already built. The list calls `buildEntry` with a key when it wants a
 * widget. A tap goes back to the view list as an event and shows in the cells only through a later
 * state. All grids share one scroll offset, which a grid leaves untouched until it has restored
 * its own position.
 */
#include "publishing/views/view_grid.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/buttons/load_more_button.h"
#include "kit/i18n/localization.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/auto_hide_scrollbar.h"
#include "kit/scroll/keyed_lazy_list.h"
#include "kit/scroll/scroll_step.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "publishing/views/view_card.h"
#include "workspace/models/view_date_groups.h"
#include "workspace/state/view_list_bloc.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

namespace mofan {

namespace {

// The prefixes let `buildEntry` tell from a key alone what to build; a heading's text is read back
// from its key.
const QString kViewGridHeadingKey = QStringLiteral("heading:");
const QString kViewGridRowKey = QStringLiteral("row:");
const QString kViewGridMoreKey = QStringLiteral("more");
constexpr int kViewGridHeadingTextHeight = spaceStep::k2xl;
constexpr int kViewGridHeadingBottom = spaceStep::kSm;
constexpr int kViewGridFooterHeight = 2 * LoadMoreButton::kVertical + LoadMoreButton::kIconSize + spaceStep::kXs;

// The one scroll position of every grid of the process.
int& viewGridSharedOffset()
{
    // It outlives each grid, so one made later can start where the last one stood.
    static int offset = 0;
    return offset;
}

int viewGridRowHeight(const ViewGridColumns& columns)
{
    return ViewGridCell::kSize + qRound(columns.rowGap());
}

// A date heading, at the grid's side, its text sitting on the row's foot.
class ViewGridHeading : public QWidget {
public:
    explicit ViewGridHeading(QString label) : label_(std::move(label))
    {
        setObjectName(QStringLiteral("viewGridHeading"));
        setProperty("label", label_);
        setFixedHeight(ViewGrid::kHeadingHeight);
    }
    const QString& label() const { return label_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const AppTheme& theme = themeOf(this);
        QFont font = theme.textTheme.bodyMedium.font(this->font());
        font.setPixelSize(ViewGrid::kHeadingSize);
        font.setWeight(QFont::DemiBold);
        p.setFont(font);
        p.setPen(theme.appColors.text);
        // Measured from the foot up, so the height left over lies above the text and sets the
        // heading off from the rows before it.
        const QRect line(kViewGridSide, height() - kViewGridHeadingBottom - kViewGridHeadingTextHeight,
                         width() - 2 * kViewGridSide, kViewGridHeadingTextHeight);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, label_);
    }

private:
    QString label_;
};

// One row of cells of a group, with the gap to the next row below it; the
// cells move apart as the width changes.
class ViewGridRow : public QWidget {
public:
    ViewGridRow(const QList<ViewEntity>& views, const ViewGridCell::OnView& onTap,
                const ViewGridCell::OnView& onDoubleTap)
    {
        setObjectName(QStringLiteral("viewGridRow"));
        for (const ViewEntity& view : views)
            cells_.append(new ViewGridCell(view, onTap, onDoubleTap, this));
    }

    // The same documents as built, in the same order, as the list has them now.
    void setViews(const QList<ViewEntity>& views)
    {
        // Matched by position, not by id: the caller must pass the documents in the order the row
        // was built with.
        for (qsizetype i = 0; i < cells_.size() && i < views.size(); ++i)
            cells_[i]->setView(views[i]);
    }
    ViewGridCell* cellOf(const QString& id) const
    {
        for (ViewGridCell* cell : cells_)
            if (cell->view().id == id)
                return cell;
        return nullptr;
    }
    int cellCount() const { return int(cells_.size()); }

    bool hasHeightForWidth() const override { return true; }
    // The same sum `layOut` gives the list as the row's height; the two have to agree.
    int heightForWidth(int width) const override { return viewGridRowHeight(viewGridColumns(width)); }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // The cells have a fixed size and get their place only here, at the top of the row, which
        // leaves the gap free below them.
        QWidget::resizeEvent(event);
        const ViewGridColumns columns = viewGridColumns(width());
        for (qsizetype i = 0; i < cells_.size(); ++i)
            cells_[i]->move(qRound(columns.left(int(i))), 0);
    }

private:
    QList<ViewGridCell*> cells_;
};

// The icon and "views.empty", in the middle.
class ViewGridEmpty : public QWidget {
public:
    ViewGridEmpty()
    {
        setObjectName(QStringLiteral("viewGridEmpty"));
        auto* column = new QVBoxLayout(this);
        column->setSpacing(ViewGrid::kEmptyGap);
        column->addStretch();
        icon_ = materialIcon(material::kArticle, ViewGrid::kEmptyIconSize);
        column->addWidget(icon_, 0, Qt::AlignHCenter);
        text_ = new QLabel(i18n(QStringLiteral("views.empty")));
        text_->setObjectName(QStringLiteral("viewGridEmptyText"));
        column->addWidget(text_, 0, Qt::AlignHCenter);
        column->addStretch();
        // Comes last, as it needs both the icon and the label.
        colour();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // Colouring sets the label's palette, not this widget's, so it does not lead back here.
        if (event->type() == QEvent::PaletteChange)
            colour();
    }

private:
    void colour()
    {
        const QColor hint = themeColorsOf(this).hint;
        icon_->setColor(hint);
        QPalette palette = text_->palette();
        palette.setColor(QPalette::WindowText, hint);
        text_->setPalette(palette);
    }

    SvgIcon* icon_ = nullptr;
    QLabel* text_ = nullptr;
};

} // namespace

ViewGrid::ViewGrid(std::shared_ptr<ViewListBloc> viewList, OnOpenView onOpenView, QWidget* parent)
    : QWidget(parent), viewList_(std::move(viewList)), onOpenView_(std::move(onOpenView))
{
    setObjectName(QStringLiteral("viewGrid"));
    KeyedLazyList::Params params;
    params.topMargin = kTopMargin;
    // "加载更多" scrolls to the new end itself, after a moment.
    params.stayAtEnd = false;
    list_ = new KeyedLazyList(params, this);
    // The list's own bar stays hidden but still holds the position; the overlay bar made next
    // works on it.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollbar_ = new AutoHideScrollbar(list_->verticalScrollBar(), Qt::Vertical, {}, this);
    // Until the position is restored, the bar moves only because the list is being filled and
    // sized; storing those values would lose the shared offset.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!restorePending_)
            viewGridSharedOffset() = value;
    });
    empty_ = new ViewGridEmpty;
    empty_->setParent(this);
    empty_->hide();
    // Without a view list the grid stays blank: no documents, and no empty notice either.
    if (!viewList_)
        return;
    QPointer<ViewGrid> self(this);
    subscription_ = viewList_->listen([self](const ViewsState& state) {
        if (self)
            self->showState(state);
    });
    // The width is still provisional here; `resizeEvent` lays out again if the real one gives
    // other columns.
    showState(viewList_->state());
}

ViewGrid::~ViewGrid()
{
    // No state may reach the grid once its members start to go.
    subscription_.cancel();
}

namespace {

// The same documents in the same order, made on the same days: the rows stay.
bool viewGridSameRows(const QList<ViewEntity>& before, const QList<ViewEntity>& now)
{
    // Names, contents and selection are left out on purpose, as they move no cell. The creation
    // time counts because it decides the heading a document falls under.
    if (before.size() != now.size())
        return false;
    for (qsizetype i = 0; i < now.size(); ++i)
        if (before[i].id != now[i].id || before[i].createTime != now[i].createTime)
            return false;
    return true;
}

} // namespace

void ViewGrid::showState(const ViewsState& state)
{
    // After `loadMore` the next state starts the wait, and further states during it start no
    // second one. `scrollToEnd` clears the flag.
    if (followLoad_ && !endScroll_.isActive()) {
        QPointer<ViewGrid> self(this);
        endScroll_ = Clock::instance().singleShot(kLoadMoreWaitMs, [self] {
            if (self)
                self->scrollToEnd();
        });
    }
    const bool none = state.views.isEmpty();
    empty_->setVisible(none);
    list_->setVisible(!none);
    scrollbar_->setVisible(!none);

    // A selection or an edit leaves every document where it was: only the
    // built cards take the new state, whatever the grid's length.
    const bool sameRows = !rowKeys_.isEmpty() && viewGridColumns(width()) == columns_ && state.hasMore == hasMore_
        && Clock::instance().now().date() == groupedOn_ && viewGridSameRows(views_, state.views);
    // Set after the comparison above, which needs the old documents, and before `layOut` and
    // `viewsOf`, which read the new ones. When the rows stay, their stored indices still fit,
    // since size and order are the same.
    views_ = state.views;
    if (!sameRows)
        layOut(state);
    // Rows built before keep their cells: they take the documents as they are now.
    for (const QString& key : std::as_const(rowKeys_))
        if (auto* row = static_cast<ViewGridRow*>(list_->entryWidget(key)))
            row->setViews(viewsOf(*rows_.constFind(key)));
}

// Rebuilds the rows and their lookups from `views_`, which must already hold the documents of
// `state`.
void ViewGrid::layOut(const ViewsState& state)
{
    columns_ = viewGridColumns(width());
    hasMore_ = state.hasMore;
    const QDateTime now = Clock::instance().now();
    // Remembered so that the first state after midnight groups again, even with the same
    // documents.
    groupedOn_ = now.date();
    // At least one: with zero, `first` below would never advance and the loop would not end.
    const int perRow = std::max(1, columns_.count);
    const int rowHeight = viewGridRowHeight(columns_);
    headings_.clear();
    rowKeys_.clear();
    rows_.clear();
    rowOfView_.clear();
    // Where each document stands in the list; an id listed twice, each time.
    QHash<QString, QList<qsizetype>> positions;
    // Grouping gives back documents, while the rows keep indices into `views_`. For the ids a, b,
    // a this makes a: 0, 2 and b: 1.
    for (qsizetype i = 0; i < views_.size(); ++i)
        positions[views_[i].id].append(i);
    QHash<QString, qsizetype> taken;
    std::vector<KeyedLazyList::Entry> entries;
    QPointer<ViewGrid> self(this);
    // The list may call this long after the layout, so it holds only the key and a guarded pointer
    // and looks the rest up then.
    const auto builder = [self](QString key) {
        return [self, key = std::move(key)]() -> QWidget* { return self ? self->buildEntry(key) : nullptr; };
    };
    const ViewDateGroups groups = groupViewsByDate(views_, now);
    for (const auto& [heading, views] : groups) {
        headings_ << heading;
        const QString headingKey = kViewGridHeadingKey + heading;
        entries.push_back({headingKey, builder(headingKey), kHeadingHeight});
        // Five documents at three per row give a row of three from 0 and a row of two from 3; a
        // group never shares a row with the next.
        for (qsizetype first = 0; first < views.size(); first += perRow) {
            Row row{heading, {}};
            QStringList ids;
            for (qsizetype i = first; i < std::min(views.size(), first + perRow); ++i) {
                const QString& id = views[i].id;
                // `taken` starts at 0 for each id, so the first a met gets index 0 and the second
                // gets 2.
                row.indices << positions.value(id).value(taken[id]++);
                ids << id;
            }
            // Made of the ids, so a row with the same documents keeps its key, and with it its
            // built cells, through a new layout. A document added at the front of a group shifts
            // the rows after it and gives them new keys.
            const QString key = kViewGridRowKey + ids.join(QLatin1Char(','));
            // An id listed twice ends up pointing at the last row that has it.
            for (const QString& id : ids)
                rowOfView_.insert(id, key);
            rowKeys_ << key;
            rows_.insert(key, std::move(row));
            entries.push_back({key, builder(key), rowHeight});
        }
    }
    if (state.hasMore && !views_.isEmpty())
        entries.push_back({kViewGridMoreKey, builder(kViewGridMoreKey), kViewGridFooterHeight});
    // Comes last, because building an entry reads `rows_`, which has to be complete by then.
    list_->setEntries(std::move(entries));
}

// The indices are good only for the `views_` they were laid out from.
QList<ViewEntity> ViewGrid::viewsOf(const Row& row) const
{
    QList<ViewEntity> views;
    views.reserve(row.indices.size());
    for (const qsizetype i : row.indices)
        views << views_.at(i);
    return views;
}

QWidget* ViewGrid::buildEntry(const QString& key)
{
    if (key == kViewGridMoreKey) {
        QPointer<ViewGrid> self(this);
        auto* more = new LoadMoreButton([self] {
            if (self)
                self->loadMore();
        });
        // The same height `layOut` announced for this entry.
        more->setFixedHeight(kViewGridFooterHeight);
        return more;
    }
    if (key.startsWith(kViewGridHeadingKey))
        return new ViewGridHeading(key.mid(kViewGridHeadingKey.size()));
    // The cells do not keep the view list alive; a tap after it is gone does nothing.
    const std::weak_ptr<ViewListBloc> weak = viewList_;
    const ViewGridCell::OnView onTap = [weak](const ViewEntity& view) {
        if (const auto list = weak.lock())
            list->add(selectViewEvent(view));
    };
    QPointer<ViewGrid> self(this);
    const ViewGridCell::OnView onDoubleTap = [self](const ViewEntity& view) {
        if (!self)
            return;
        // The page may take the grid away: the callback runs from a copy.
        if (auto open = self->onOpenView_)
            open(view);
    };
    // The documents are read now, not at layout time, so a row first built after a selection
    // already shows it.
    return new ViewGridRow(viewsOf(rows_.value(key)), onTap, onDoubleTap);
}

void ViewGrid::loadMore()
{
    if (!viewList_)
        return;
    // Set before the event is added, so that a state sent from within that call already counts.
    followLoad_ = true;
    viewList_->add(ViewsEventLoadViews{});
}

void ViewGrid::scrollToEnd()
{
    followLoad_ = false;
    // The end is read only now, after the wait, so that it takes in the entries just loaded.
    QScrollBar* bar = list_->verticalScrollBar();
    runDetached(animateScrollTo(bar, bar->maximum(), kLoadMoreScrollMs, ClockAnimation::easeOut()));
}

QStringList ViewGrid::headings() const
{
    return headings_;
}

QStringList ViewGrid::idsUnder(const QString& heading) const
{
    QStringList ids;
    for (const QString& key : rowKeys_) {
        const Row& row = *rows_.constFind(key);
        if (row.heading == heading)
            for (const qsizetype i : row.indices)
                ids << views_.at(i).id;
    }
    return ids;
}

// Null both for an id that is not listed and for one whose row has no widget at the moment.
ViewGridCell* ViewGrid::cell(const QString& id) const
{
    const auto key = rowOfView_.constFind(id);
    if (key == rowOfView_.cend())
        return nullptr;
    // The cast holds because `rowOfView_` and `rowKeys_` contain only keys of rows, never of a
    // heading or the button.
    auto* row = static_cast<ViewGridRow*>(list_->entryWidget(*key));
    return row ? row->cellOf(id) : nullptr;
}

int ViewGrid::builtCellCount() const
{
    int count = 0;
    for (const QString& key : rowKeys_)
        if (auto* row = static_cast<ViewGridRow*>(list_->entryWidget(key)))
            count += row->cellCount();
    return count;
}

QWidget* ViewGrid::loadMoreButton() const
{
    return list_->entryWidget(kViewGridMoreKey);
}

QWidget* ViewGrid::emptyView() const
{
    // Asks for the widget's own hidden flag, not whether it is visible, so the answer is right
    // even while the grid itself is off screen.
    return empty_->isHidden() ? nullptr : empty_;
}

QScrollBar* ViewGrid::scrollBar() const
{
    return list_->verticalScrollBar();
}

void ViewGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!restorePending_)
        return;
    // After the list has taken its size and shown its entries.
    QMetaObject::invokeMethod(this, &ViewGrid::restoreScroll, Qt::QueuedConnection);
}

void ViewGrid::restoreScroll()
{
    // Being shown twice before the queue runs queues two calls; the second must not move the bar
    // again.
    if (!restorePending_)
        return;
    restorePending_ = false;
    QScrollBar* bar = list_->verticalScrollBar();
    // A shared offset of 900 in a grid that ends at 600 gives 600, and the next line stores that.
    // It is stored by hand because a bar that did not move sends no signal.
    bar->setValue(std::min(viewGridSharedOffset(), bar->maximum()));
    viewGridSharedOffset() = bar->value();
}

void ViewGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The list takes its size before the rows are laid out for the new width.
    list_->setGeometry(rect());
    empty_->setGeometry(rect());
    scrollbar_->setGeometry(width() - AutoHideScrollbar::kThickness, 0, AutoHideScrollbar::kThickness, height());
    // The bar is a sibling of the list and would otherwise lie under it.
    scrollbar_->raise();
    // Another number of columns makes other rows; another gap other row heights.
    if (viewList_ && viewGridColumns(width()) != columns_)
        showState(viewList_->state());
}

} // namespace mofan
