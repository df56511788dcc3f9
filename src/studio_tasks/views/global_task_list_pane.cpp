/*
 * Shows tasks as rows of cards in a lazily built list, with a footer for page figures and loading,
 * or a notice when there is nothing to show. New input and window width changes both end in
 * render(), which compares the task ids, column count and footer with those last laid out. If they
 * differ, layOut() gives the list new keyed entries. Either way updateBuilt() then pushes the
 * current values into the widgets that exist. The list gets its widgets through buildEntry(),
 * which reads the pane's input at that moment. Taps go out through the pane's callbacks, except
 * opening a task's knowledge, which navigates directly.
 */
#include "studio_tasks/views/global_task_list_pane.h"

#include "studio_tasks/views/global_task_card.h"
#include "studio_tasks/views/window_width_watch.h"

#include "kit/buttons/filled_text_button.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/scroll/keyed_lazy_list.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_task_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"
#include "shell/router/app_routes.h"
#include "shell/router/navigation.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {

// Row keys continue with the column count, as in "row3:", so they cannot equal the footer's key.
// buildEntry() and the casts in updateBuilt() tell the two widget types apart by key alone.
const QString kTaskListRowKey = QStringLiteral("row");
const QString kTaskListFooterKey = QStringLiteral("footer");
constexpr int kTaskListEmptyIcon = spaceStep::k5xl;
// Used both as the footer's fixed height and as its estimate in layOut(), so the two agree before
// and after the footer is built.
constexpr int kTaskListFooterHeight = 96;
constexpr int kTaskListSpinner = 20;
constexpr int kTaskListScrollStep = 48;
// The footer's figures and the empty list's line.
constexpr TextFormat kTaskListFooterText{studioTaskRole::secondaryText, typeStep::kCaption, QFont::Normal};
constexpr TextFormat kTaskListFooterStrongText{studioTaskRole::title, typeStep::kCaption, QFont::DemiBold};
constexpr TextFormat kTaskListEmptyText{studioTaskRole::secondaryText, typeStep::kBody, QFont::Medium};

// The page figures and, below them, the spinner or "加载更多".
class TaskListFooter : public QWidget {
public:
    explicit TaskListFooter(std::function<void()> onLoadMore)
    {
        setObjectName(QStringLiteral("taskListFooter"));
        setFixedHeight(kTaskListFooterHeight);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(spaceStep::kLg, spaceStep::kMd, spaceStep::kLg, spaceStep::kMd);
        column->setSpacing(spaceStep::kSm);
        auto* figures = new QHBoxLayout;
        figures->setSpacing(spaceStep::kLg);
        figures->addStretch();
        const auto text = [this](const char* name, bool strong) {
            auto* label = new GeneralText({}, strong ? kTaskListFooterStrongText : kTaskListFooterText, this);
            label->setObjectName(QString::fromLatin1(name));
            return label;
        };
        page_ = text("taskFooterPage", true);
        total_ = text("taskFooterTotal", false);
        shown_ = text("taskFooterShown", false);
        figures->addWidget(page_);
        figures->addWidget(total_);
        figures->addWidget(shown_);
        figures->addStretch();
        column->addLayout(figures);
        spinner_ = new LoadingSpinner(kTaskListSpinner, {}, 2.0, this);
        spinner_->setObjectName(QStringLiteral("taskFooterSpinner"));
        column->addWidget(spinner_, 0, Qt::AlignHCenter);
        button_ = new FilledTextButton(QStringLiteral("加载更多"), std::move(onLoadMore), this);
        button_->setObjectName(QStringLiteral("taskFooterLoadMore"));
        column->addWidget(button_, 0, Qt::AlignHCenter);
        column->addStretch();
        // Comes after the spinner is made, because recolour() dereferences it.
        recolour();
    }

    // The spinner and the button swap places: while a load runs the button is hidden, so it cannot
    // be clicked to ask for another page.
    void setValues(std::int64_t page, std::int64_t total, int shown, bool loading)
    {
        page_->setText(QStringLiteral("第 %1 页").arg(page));
        total_->setText(QStringLiteral("共 %1 个任务").arg(total));
        shown_->setText(QStringLiteral("当前显示 %1 个").arg(shown));
        spinner_->setVisible(loading);
        button_->setVisible(!loading);
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            recolour();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // A one-pixel line along the top edge. Its colour is looked up at paint time, so unlike
        // the spinner's it needs no update in recolour().
        p.fillRect(QRect(0, 0, width(), 1), StudioTaskPalette::of(this).rule);
    }

private:
    void recolour() { spinner_->setColor(StudioTaskPalette::of(this).accent); }

    GeneralText* page_ = nullptr;
    GeneralText* total_ = nullptr;
    GeneralText* shown_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    FilledTextButton* button_ = nullptr;
};

// "没有任务" under a task icon, in the middle.
class TaskListEmpty : public QWidget {
public:
    explicit TaskListEmpty(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("taskListEmpty"));
        auto* column = new QVBoxLayout(this);
        column->setSpacing(spaceStep::kMd);
        column->addStretch();
        icon_ = materialIcon(material::kAssignment, kTaskListEmptyIcon, {}, this);
        column->addWidget(icon_, 0, Qt::AlignHCenter);
        text_ = new GeneralText({.text = QStringLiteral("没有任务")}, kTaskListEmptyText, this);
        text_->setObjectName(QStringLiteral("taskListEmptyText"));
        column->addWidget(text_, 0, Qt::AlignHCenter);
        column->addStretch();
        recolour();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange)
            recolour();
    }

private:
    void recolour() { icon_->setColor(StudioTaskPalette::of(this).secondaryText); }

    SvgIcon* icon_ = nullptr;
    GeneralText* text_ = nullptr;
};

// The cards of one row of the grid (one card in a single column), with the
// band's spacing under them.
class TaskCardRow : public QWidget {
public:
    // The column count is fixed for the row's life and must be at least 1, since cardWidth()
    // divides by it. A change of columns changes the row keys, so it leads to new rows instead of
    // an update here.
    explicit TaskCardRow(int columns) : columns_(columns) { setObjectName(QStringLiteral("taskCardRow")); }

    // The cards' inputs in row order; cards are made the first time.
    void setCards(std::vector<GlobalTaskCardParams> params, const TaskGridLayout& layout)
    {
        // Stored before anything is placed, because heightForWidth() and placeCards() read the
        // spacing and ratio from it.
        layout_ = layout;
        // Cards are reused by position. Surplus cards are not removed: a row's key spells out its
        // task ids, so a row under the same key keeps the same number of cards.
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (i < cards_.size()) {
                cards_[i]->setParams(std::move(params[i]));
            } else {
                cards_.push_back(new GlobalTaskCard(std::move(params[i]), this));
                // A child added to a parent that is already visible stays hidden until it is shown
                // explicitly.
                cards_.back()->show();
            }
        }
        placeCards();
        updateGeometry();
    }
    GlobalTaskCard* cardOf(const QString& id) const
    {
        for (GlobalTaskCard* card : cards_)
            if (card->task().id == id)
                return card;
        return nullptr;
    }
    int cardCount() const { return int(cards_.size()); }

    bool hasHeightForWidth() const override { return true; }
    // With several columns the height follows from the card width and the band's aspect ratio; in
    // a single column the card itself decides. For example, two columns with a gap of 16 in a
    // width of 616 give cards 300 wide; a ratio of 1.5 makes them 200 high, and a spacing of 16
    // below makes the row 216.
    int heightForWidth(int width) const override
    {
        const int spacing = layout_.mainAxisSpacing;
        if (columns_ > 1)
            return int(std::lround(cardWidth(width) / layout_.childAspectRatio)) + spacing;
        return (cards_.empty() ? 0 : cards_.front()->heightForWidth(width)) + spacing;
    }
    QSize sizeHint() const override { return {width(), heightForWidth(width())}; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        placeCards();
    }
    bool event(QEvent* event) override
    {
        // A card whose wanted height changed asks the list to measure the row again.
        if (event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QWidget::event(event);
    }

private:
    double cardWidth(int width) const
    {
        return (width - (columns_ - 1) * double(layout_.crossAxisSpacing)) / columns_;
    }
    void placeCards()
    {
        const double w = cardWidth(width());
        // Takes off the spacing that heightForWidth() added, so the gap below the cards stays
        // empty; it is clamped so that a card never gets a negative height.
        const int h = std::max(0, heightForWidth(width()) - layout_.mainAxisSpacing);
        for (std::size_t i = 0; i < cards_.size(); ++i) {
            // Both edges are rounded from exact positions, so rounding errors do not add up across
            // the row. With width 501, three columns and a gap of 10, a card is 160.33 wide; the
            // cards span 0 to 160, 170 to 331 and 341 to 501, and the last ends exactly at the
            // row's edge.
            const int left = int(std::lround(i * (w + layout_.crossAxisSpacing)));
            const int right = int(std::lround(i * (w + layout_.crossAxisSpacing) + w));
            cards_[i]->setGeometry(left, 0, right - left, h);
        }
    }

    int columns_;
    TaskGridLayout layout_;
    std::vector<GlobalTaskCard*> cards_;
};

} // namespace

GlobalTaskListPane::GlobalTaskListPane(GlobalTaskListPaneCallbacks callbacks, QWidget* parent)
    : QWidget(parent), callbacks_(std::move(callbacks))
{
    setObjectName(QStringLiteral("globalTaskListPane"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    KeyedLazyList::Params params;
    params.sideMargin = spaceStep::kMd;
    params.topMargin = spaceStep::kMd;
    params.stayAtEnd = false;
    list_ = new KeyedLazyList(params, this);
    list_->setObjectName(QStringLiteral("taskList"));
    column->addWidget(list_);
    empty_ = new TaskListEmpty(this);
    column->addWidget(empty_);
    layout_ = taskGridLayout(windowWidth());
    // Forced, so that the entries are laid out once even though an empty input could compare as
    // unchanged.
    render(true);
    // Made after list_ and empty_, which its callback uses through render().
    windowWatch_ = std::make_unique<WindowWidthWatch>(this, [this] { render(false); });
}

GlobalTaskListPane::~GlobalTaskListPane() = default;

int GlobalTaskListPane::windowWidth() const
{
    // The width of the top-level window, not of the pane: the grid bands are chosen by window
    // size.
    return window()->width();
}

void GlobalTaskListPane::setInput(GlobalTaskListPaneInput input)
{
    input_ = std::move(input);
    render(false);
}

void GlobalTaskListPane::render(bool force)
{
    const int width = windowWidth();
    // An empty list that is still loading does not count as empty: the list stays visible with
    // just the footer and its spinner.
    const bool empty = input_.tasks.isEmpty() && !input_.isLoading;
    empty_->setVisible(empty);
    list_->setVisible(!empty);
    const TaskGridLayout band = taskGridLayout(width);
    const bool footer = input_.hasMore || input_.isLoading;
    // Ids are compared in order, so a reordered list is laid out again, while a changed title or
    // status only refreshes the cards already built.
    bool sameIds = ids_.size() == input_.tasks.size();
    for (qsizetype i = 0; sameIds && i < ids_.size(); ++i)
        sameIds = ids_[i] == input_.tasks[i].id;
    const bool sameRows = !force && sameIds && band.columns == layout_.columns && footer == footerShown_;
    // Replaced after the comparison above, which needs the old column count, and before layOut(),
    // which reads the new one.
    layout_ = band;
    windowWidth_ = width;
    list_->setMinimumHeight(layout_.minimumHeight(input_.selectedIndex.has_value()));
    if (!sameRows)
        layOut();
    // Needed even when the rows are unchanged: the selection, task contents, compactness or
    // spacing may differ, and built widgets hold copies of the earlier values.
    updateBuilt();
}

void GlobalTaskListPane::layOut()
{
    ids_.clear();
    ids_.reserve(input_.tasks.size());
    for (const GlobalTask& task : std::as_const(input_.tasks))
        ids_ << task.id;
    footerShown_ = input_.hasMore || input_.isLoading;
    rowKeys_.clear();
    rows_.clear();
    rowOfTask_.clear();
    // At least 1, because the value is a divisor below and also the loop's step.
    const int perRow = std::max(1, layout_.columns);
    std::vector<KeyedLazyList::Entry> entries;
    // Two spare places cover a partly filled last row and the footer: 7 tasks at 3 per row reserve
    // 2 + 2 = 4, for three rows and a footer.
    entries.reserve(std::size_t(ids_.size() / perRow + 2));
    QPointer<GlobalTaskListPane> self(this);
    // Builders may run long after this call, so they carry a guarded pointer and a key, not task
    // data. They return null once the pane is gone.
    const auto builder = [self](QString key) {
        return [self, key = std::move(key)]() -> QWidget* { return self ? self->buildEntry(key) : nullptr; };
    };
    // Cards estimated at a typical height until built.
    const int estimate = perRow > 1 ? 180 : (layout_.isNarrow ? 56 : 130);
    QHash<QString, int> seen;
    for (int first = 0; first < ids_.size(); first += perRow) {
        // The last row may be shorter: 7 tasks at 3 per row give counts of 3, 3 and 1.
        const int count = std::min<int>(perRow, int(ids_.size()) - first);
        // Keyed by the column count too: another band makes its rows anew.
        QString key = kTaskListRowKey + QString::number(perRow) + QLatin1Char(':')
            + QStringList(ids_.mid(first, count)).join(QLatin1Char(','));
        // The same tasks listed twice stay two rows.
        if (const int n = seen[key]++; n > 0)
            key += QStringLiteral("#%1").arg(n);
        // For an id listed in several rows the last one wins, so card() looks in that row.
        for (int i = first; i < first + count; ++i)
            rowOfTask_.insert(ids_[i], key);
        rowKeys_ << key;
        // A row is kept as a range of indexes into input_.tasks, so rowParams() picks up current
        // task data without a new layout.
        rows_.insert(key, Row{first, count});
        entries.push_back({key, builder(key), estimate});
    }
    if (footerShown_)
        entries.push_back({kTaskListFooterKey, builder(kTaskListFooterKey), kTaskListFooterHeight});
    // Handed over last, since building an entry looks its key up in rows_.
    list_->setEntries(std::move(entries));
}

QWidget* GlobalTaskListPane::buildEntry(const QString& key)
{
    if (key == kTaskListFooterKey) {
        QPointer<GlobalTaskListPane> self(this);
        auto* footer = new TaskListFooter([self] {
            if (self && self->callbacks_.onLoadMore) {
                // Called through a copy, so the function object outlives the call even if the call
                // destroys the pane or replaces its callbacks.
                const auto load = self->callbacks_.onLoadMore;
                load();
            }
        });
        footer->setValues(input_.currentPage, input_.totalCount, int(input_.tasks.size()), input_.isLoading);
        return footer;
    }
    auto* row = new TaskCardRow(std::max(1, layout_.columns));
    row->setCards(rowParams(key), layout_);
    return row;
}

void GlobalTaskListPane::updateBuilt()
{
    // Rows the list has no widget for are skipped; they take the current input when buildEntry()
    // makes them.
    for (const QString& key : std::as_const(rowKeys_))
        if (auto* row = static_cast<TaskCardRow*>(list_->entryWidget(key)))
            row->setCards(rowParams(key), layout_);
    if (auto* footer = static_cast<TaskListFooter*>(list_->entryWidget(kTaskListFooterKey)))
        footer->setValues(input_.currentPage, input_.totalCount, int(input_.tasks.size()), input_.isLoading);
}

std::vector<GlobalTaskCardParams> GlobalTaskListPane::rowParams(const QString& key) const
{
    QPointer<GlobalTaskListPane> self(const_cast<GlobalTaskListPane*>(this));
    const Row place = rows_.value(key);
    std::vector<GlobalTaskCardParams> params;
    params.reserve(std::size_t(place.count));
    // The second bound keeps a stored range from reading past the end of the current tasks.
    for (int index = place.first; index < place.first + place.count && index < input_.tasks.size(); ++index) {
        const GlobalTask& task = input_.tasks[index];
        GlobalTaskCardParams p;
        p.task = task;
        // Selection goes by position, so when a task is listed twice just one of its cards is
        // marked.
        p.isSelected = input_.selectedIndex == index;
        p.isCompact = layout_.isCompact;
        p.isNarrow = layout_.isNarrow;
        p.isGridLayout = layout_.columns > 1;
        p.windowWidth = windowWidth_;
        // A tap reports the task's index, an action its id. The index is captured anew whenever
        // the row is refreshed, so it matches the input the card was filled from.
        p.onTap = [self, index] {
            if (self && self->callbacks_.onTaskSelected) {
                const auto select = self->callbacks_.onTaskSelected;
                select(index);
            }
        };
        p.onAction = [self, id = task.id](TaskAction action) {
            if (self && self->callbacks_.onTaskAction) {
                const auto act = self->callbacks_.onTaskAction;
                act(id, action);
            }
        };
        // Left unset for a task without knowledge artifacts. The handler captures the id and title
        // by value and does not need the pane.
        if (task.knowledgeCore && !task.knowledgeCore->artifacts.isEmpty())
            p.onOpenKnowledge = [id = task.id, title = task.title] {
                goToPage(routes::taskKnowledgeDetail,
                         QVariantMap{{QStringLiteral("taskId"), id}, {QStringLiteral("taskTitle"), title}});
            };
        params.push_back(std::move(p));
    }
    return params;
}

// Null both for an unknown id and for a task whose row has no widget at the moment.
GlobalTaskCard* GlobalTaskListPane::card(const QString& taskId) const
{
    const auto key = rowOfTask_.constFind(taskId);
    if (key == rowOfTask_.cend())
        return nullptr;
    auto* row = static_cast<TaskCardRow*>(list_->entryWidget(*key));
    return row ? row->cardOf(taskId) : nullptr;
}

int GlobalTaskListPane::builtCardCount() const
{
    // Counts cards that exist as widgets, which can be fewer than the tasks in the input.
    int count = 0;
    for (const QString& key : rowKeys_)
        if (auto* row = static_cast<TaskCardRow*>(list_->entryWidget(key)))
            count += row->cardCount();
    return count;
}

QWidget* GlobalTaskListPane::footer() const
{
    // isHidden() tests whether the list was itself hidden, so the answer is right even before the
    // window is shown, when isVisible() would be false.
    return list_->isHidden() ? nullptr : list_->entryWidget(kTaskListFooterKey);
}

QWidget* GlobalTaskListPane::emptyView() const
{
    return empty_->isHidden() ? nullptr : empty_;
}

QScrollBar* GlobalTaskListPane::scrollBar() const
{
    return list_->verticalScrollBar();
}

} // namespace mofan
