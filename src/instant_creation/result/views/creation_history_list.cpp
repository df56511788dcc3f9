/*
 * Turns each agent state into a flat list of entries with fixed heights, sorted from top to
 * bottom, and makes widgets only for those near the scrolled viewport. A state enters at rebuild,
 * which works out the positions; layOutContent then sizes the content and buildVisibleEntries
 * fills in the missing widgets. Scrolling enters at the last of these steps, resizing and showing
 * at the middle one. Clicks on rows and the footer go to the agent as events, and the list changes
 * only when a state comes back. Entries hold indexes into the creations and groups kept from that
 * same state, so all three are replaced together.
 */
#include "instant_creation/result/views/creation_history_list.h"

#include "instant_creation/result/views/creation_history_row.h"
#include "instant_creation/result/views/new_creation_button.h"

#include "instant_creation/engine/state/ai_agent_bloc.h"

#include "kit/buttons/load_more_button.h"
#include "kit/icons/material_icon.h"
#include "kit/menu/popup_menu.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

// The footer is placed before its button exists, so its height is worked out from the button's own
// constants.
constexpr int kHistoryFooterHeight = 2 * LoadMoreButton::kVertical + LoadMoreButton::kIconSize + spaceStep::kXs;
constexpr int kHistoryLabelTop = spaceStep::kMd;
constexpr int kHistoryDividerGap = spaceStep::kXsSm;
const QString kHistoryDeleteValue = QStringLiteral("delete");

// A day's label over its divider.
class CreationDayHeader : public QWidget {
public:
    explicit CreationDayHeader(QString label) : label_(std::move(label))
    {
        setObjectName(QStringLiteral("creationDayHeader"));
        QFont f = font();
        f.setPixelSize(CreationHistoryList::kGroupLabelSize);
        setFont(f);
    }
    const QString& label() const { return label_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const AppThemeColors& colors = themeColorsOf(this);
        const QFontMetrics metrics = fontMetrics();
        const QRect line(0, kHistoryLabelTop, width(), metrics.height());
        p.setPen(colors.hint);
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   metrics.elidedText(label_, Qt::ElideRight, width()));
        // QRect::bottom() is the last row inside the rectangle, hence the + 1: a label 14 high at
        // y 10 has bottom() 23, and the divider stands at 24 plus the gap.
        p.fillRect(QRect(0, line.bottom() + 1 + kHistoryDividerGap, width(), 1), colors.divider);
    }

private:
    QString label_;
};

} // namespace

CreationHistoryList::CreationHistoryList(std::shared_ptr<AIAgentBloc> agentBloc, QWidget* parent)
    : QWidget(parent), agentBloc_(std::move(agentBloc))
{
    setObjectName(QStringLiteral("creationHistoryList"));
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, 0);
    column->setSpacing(0);
    newCreation_ = new NewCreationButton(agentBloc_);
    column->addWidget(newCreation_);

    // The empty text and the scroll area share the same stretch under the button; rebuild shows
    // exactly one of them.
    empty_ = new QLabel(kEmptyText);
    empty_->setObjectName(QStringLiteral("creationHistoryEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    QFont f = empty_->font();
    f.setPixelSize(kEmptyTextSize);
    empty_->setFont(f);
    applyEmptyTextColour();
    column->addWidget(empty_, 1);

    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("creationHistoryContent"));
    content_->setAutoFillBackground(false);
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("creationHistoryScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The content has no layout to give it a size; layOutContent sets its width and height by
    // hand.
    scroll_->setWidgetResizable(false);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->viewport()->setAutoFillBackground(false);
    scroll_->setWidget(content_);
    // The panel's colour shows through (setWidget made the content opaque).
    content_->setAutoFillBackground(false);
    // The viewport can change size while the list does not, for instance when the vertical scroll
    // bar appears, so its resizes are watched separately.
    scroll_->viewport()->installEventFilter(this);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildVisibleEntries(); });
    column->addWidget(scroll_, 1);

    if (!agentBloc_) {
        rebuild(AIAgentState{});
        return;
    }
    QPointer<CreationHistoryList> self(this);
    // Listening starts before the load is requested, so the states it leads to are not missed. The
    // current state is drawn in between, without waiting for the answer.
    subscription_ = agentBloc_->listen([self](const AIAgentState& state) {
        if (self)
            self->rebuild(state);
    });
    rebuild(agentBloc_->state());
    agentBloc_->add(AIAgentEventLoadRagCreations{});
}

// While this destructor runs, the listener's QPointer still sees the object, so the subscription
// is ended here before the members go.
CreationHistoryList::~CreationHistoryList()
{
    subscription_.cancel();
}

// Visibility is asked relative to the list, so the answer also holds while the list itself is not
// on screen.
QString CreationHistoryList::emptyText() const
{
    return empty_->isVisibleTo(this) ? empty_->text() : QString();
}

// rebuild adds the footer last, so looking at the last entry is enough. The result is also null
// while the footer has not been scrolled near.
QWidget* CreationHistoryList::loadMoreButton() const
{
    if (entries_.empty() || entries_.back().kind != Entry::Kind::footer)
        return nullptr;
    return entries_.back().built.data();
}

QStringList CreationHistoryList::groupLabels() const
{
    QStringList labels;
    for (const CreationDayGroup& group : groups_)
        labels << group.label;
    return labels;
}

QList<QStringList> CreationHistoryList::groupIds() const
{
    QList<QStringList> ids;
    for (const CreationDayGroup& group : groups_) {
        QStringList ofGroup;
        for (const qsizetype position : group.positions)
            ofGroup << creations_[position].id;
        ids << ofGroup;
    }
    return ids;
}

// The cast relies on buildEntry making a CreationHistoryRow for every entry of kind row.
QList<CreationHistoryRow*> CreationHistoryList::rows() const
{
    QList<CreationHistoryRow*> out;
    for (const Entry& entry : entries_)
        if (entry.kind == Entry::Kind::row && entry.built)
            out << static_cast<CreationHistoryRow*>(entry.built.data());
    return out;
}

CreationHistoryRow* CreationHistoryList::row(const QString& id) const
{
    for (CreationHistoryRow* row : rows())
        if (row->creation().id == id)
            return row;
    return nullptr;
}

int CreationHistoryList::builtEntryCount() const
{
    return int(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.built.isNull(); }));
}

void CreationHistoryList::rebuild(const AIAgentState& state)
{
    // A click on a row may be what led here: its widget goes later.
    discardEntries();
    creations_ = state.ragCreations;
    groups_ = groupCreationsByDay(creations_);
    hasOpen_ = state.openRagCreation.hasValue();
    openId_ = hasOpen_ ? state.openRagCreation->id : QString();
    hasMore_ = state.hasMore;

    // Without groups no entry is made, not even the footer when the state has more.
    const bool empty = groups_.isEmpty();
    empty_->setVisible(empty);
    scroll_->setVisible(!empty);
    if (empty) {
        contentHeight_ = 0;
        layOutContent();
        return;
    }
    // Each entry starts where the one before ends. A day with two rows puts its header at 0 and
    // the rows at 36 and 90; the next header starts at 144.
    int top = 0;
    for (qsizetype g = 0; g < groups_.size(); ++g) {
        entries_.push_back(Entry{Entry::Kind::header, top, kGroupHeaderHeight, g, 0});
        top += kGroupHeaderHeight;
        for (qsizetype i = 0; i < groups_[g].positions.size(); ++i) {
            entries_.push_back(Entry{Entry::Kind::row, top, CreationHistoryRow::kHeight, g, i});
            top += CreationHistoryRow::kHeight;
        }
    }
    if (hasMore_) {
        entries_.push_back(Entry{Entry::Kind::footer, top, kHistoryFooterHeight, 0, 0});
        top += kHistoryFooterHeight;
    }
    contentHeight_ = top;
    layOutContent();
}

// Deletion waits for the event loop, so the old widgets are hidden at once; otherwise they would
// stay visible among the new ones until then.
void CreationHistoryList::discardEntries()
{
    for (Entry& entry : entries_)
        if (QWidget* widget = entry.built.data()) {
            widget->hide();
            widget->deleteLater();
        }
    entries_.clear();
}

// Widgets already built are only given the new width. The build step follows because a taller
// viewport can uncover entries that have no widget yet.
void CreationHistoryList::layOutContent()
{
    const int width = scroll_->viewport()->width();
    content_->resize(width, contentHeight_);
    for (const Entry& entry : entries_)
        if (entry.built)
            entry.built->setGeometry(0, entry.top, width, entry.height);
    buildVisibleEntries();
}

void CreationHistoryList::buildVisibleEntries()
{
    if (entries_.empty() || !scroll_->isVisibleTo(this))
        return;
    // The window reaches one row height past both edges: scrolled to 300 in a viewport 400 high,
    // it runs from 246 to 754. A viewport lower than one row counts as one row, so the first
    // entries are built even before it has a real height.
    const int viewport = scroll_->viewport()->height();
    const int from = scroll_->verticalScrollBar()->value();
    // Rows just beyond the edges are ready before they scroll in.
    const int first = from - CreationHistoryRow::kHeight;
    const int last = from + std::max(viewport, CreationHistoryRow::kHeight) + CreationHistoryRow::kHeight;
    // Finds the first entry whose bottom lies below the window's start. With entries ending at 36,
    // 90 and 144 and a start of 40, that is the second. The binary search needs the entries sorted
    // and without overlap, as rebuild makes them.
    auto it = std::upper_bound(entries_.begin(), entries_.end(), first,
                               [](int y, const Entry& entry) { return y < entry.top + entry.height; });
    const int width = scroll_->viewport()->width();
    // Widgets that scroll out of view are kept until the next rebuild, so scrolling back finds
    // them built.
    for (; it != entries_.end() && it->top < last; ++it) {
        if (it->built)
            continue;
        QWidget* widget = buildEntry(*it);
        // setParent leaves a widget hidden, so the show() below is needed.
        widget->setParent(content_);
        widget->setGeometry(0, it->top, width, it->height);
        widget->show();
        it->built = widget;
    }
}

// The callbacks hold the agent weakly and do nothing once it is gone. They copy the creation's id,
// since a later state replaces the creations the reference here points into.
QWidget* CreationHistoryList::buildEntry(const Entry& entry)
{
    const std::weak_ptr<AIAgentBloc> weak = agentBloc_;
    switch (entry.kind) {
    case Entry::Kind::header:
        return new CreationDayHeader(groups_[entry.group].label);
    case Entry::Kind::footer:
        return new LoadMoreButton([weak] {
            if (const auto bloc = weak.lock())
                bloc->add(AIAgentEventLoadRagCreations{});
        });
    case Entry::Kind::row:
        break;
    }
    const TDWIMAiRagCreation& creation = creations_[groups_[entry.group].positions[entry.index]];
    CreationHistoryRow::Params params;
    params.creation = creation;
    // hasOpen_ is checked as well because openId_ is empty when nothing is open, and a creation
    // with an empty id would otherwise match.
    params.selected = hasOpen_ && creation.id == openId_;
    params.onOpen = [weak, id = creation.id] {
        if (const auto bloc = weak.lock())
            bloc->add(AIAgentEventOpenRagCreation{id});
    };
    params.onMenu = [self = QPointer<CreationHistoryList>(this), id = creation.id](QPoint at) {
        if (self)
            self->openMenu(id, at);
    };
    return new CreationHistoryRow(std::move(params));
}

// The choice arrives later, when the row or the list may already have been replaced, so the
// callback captures neither, only the weak agent and the id.
void CreationHistoryList::openMenu(const QString& id, QPoint globalPos)
{
    const std::weak_ptr<AIAgentBloc> weak = agentBloc_;
    showPopupMenu(this, globalPos, {PopupMenuEntry{kHistoryDeleteValue, kDeleteEntry, material::kDelete}},
                  [weak, id](const QString& value) {
                      if (value != kHistoryDeleteValue)
                          return;
                      if (const auto bloc = weak.lock())
                          bloc->add(AIAgentEventDeleteRagCreation{id});
                  });
}

void CreationHistoryList::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), themeColorsOf(this).secondNavColor);
}

void CreationHistoryList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutContent();
}

// A list that was hidden may not have had its final size yet, so entries are placed and built
// again on show.
void CreationHistoryList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyEmptyTextColour();
    layOutContent();
}

void CreationHistoryList::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Setting the label's palette sends the change event to the label, not to this list, so this
    // does not call itself again.
    if (event->type() == QEvent::PaletteChange)
        applyEmptyTextColour();
}

void CreationHistoryList::applyEmptyTextColour()
{
    QPalette palette = empty_->palette();
    palette.setColor(QPalette::WindowText, themeColorsOf(this).hint);
    empty_->setPalette(palette);
}

// Only reacts to the resize; the event still goes on to the viewport.
bool CreationHistoryList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize)
        layOutContent();
    return QWidget::eventFilter(watched, event);
}

} // namespace mofan
