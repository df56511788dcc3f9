/*
 * Draws a list of choices in which only the rows near the view exist as widgets. showState is the
 * way in: it keeps a copy of the caller's state, puts a new content widget of the full height into
 * the scroll area and sets the heights. buildVisibleRows then fills that widget, and runs again
 * when the scroll bar moves or the content is resized, using built_ to know which row indexes
 * already have a widget. Taps on an item or on the bar below leave through the two callbacks, and
 * the caller answers with another showState.
 */
#include "publishing/forms/publish_collection_list.h"

#include "kit/dropdown/search_select_item.h"
#include "kit/dropdown/search_select_list.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/hover/tap_area.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "records/value.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QEvent>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {
constexpr int kCollectionListSpinnerSize = 20;
constexpr double kCollectionListSpinnerStroke = 2;
constexpr double kCollectionListFontSize = typeStep::kBody;
constexpr int kCollectionListShadowBlur = 8;
constexpr int kCollectionListRowsAround = 2; // rows made beyond the view on each side

// Returned without a parent, like the text row below; the caller has to give it one.
QWidget* collectionSpinnerRow(int height)
{
    auto* row = new QWidget;
    row->setFixedHeight(height);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new LoadingSpinner(kCollectionListSpinnerSize, QColor(), kCollectionListSpinnerStroke), 0,
                      Qt::AlignCenter);
    return row;
}

GeneralText* collectionTextRow(const QString& text, int height)
{
    auto* row = new GeneralText({.text = text,
                                 .fontSize = kCollectionListFontSize,
                                 .textAlign = Qt::AlignCenter,
                                 .maxLines = 1});
    row->setFixedHeight(height);
    return row;
}

// The "刷新" bar: a divider above the text, a tint under the pointer.
class CollectionRefreshBar : public TapArea {
public:
    CollectionRefreshBar(int height, std::function<void()> onTap) : TapArea(std::move(onTap))
    {
        setObjectName(QStringLiteral("collectionRefreshBar"));
        setFixedHeight(height);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        text_ = collectionTextRow(PublishCollectionList::refreshText, height);
        // The label fills the whole bar, so without this it could take the mouse events meant for
        // the TapArea.
        text_->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(text_);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter p(this);
        // The tint is painted first so that the divider stays visible on top of it.
        if (isHovered())
            p.fillRect(rect(), theme.colors.hoverBG3);
        p.setPen(QPen(theme.colors.divider, 1));
        p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    }

private:
    GeneralText* text_ = nullptr;
};
} // namespace

const QString PublishCollectionList::loadMoreText = QStringLiteral("加载更多");
const QString PublishCollectionList::refreshText = QStringLiteral("刷新");

// Builds the frame without content: rows_ stays null until the first showState. The row height
// must be above zero, because buildVisibleRows divides by it.
PublishCollectionList::PublishCollectionList(int listHeight, int rowHeight,
                                             std::function<void(const DropdownItemModel&)> onChoose,
                                             std::function<void()> onRefresh, QWidget* parent)
    : QWidget(parent), listHeight_(listHeight), rowHeight_(rowHeight), onChoose_(std::move(onChoose)),
      onRefresh_(std::move(onRefresh))
{
    setObjectName(QStringLiteral("publishCollectionList"));
    auto* layout = new QVBoxLayout(this);
    // Inside the border on the left, right and bottom.
    layout->setContentsMargins(kBorderWidth, 0, kBorderWidth, kBorderWidth);
    layout->setSpacing(0);
    scroll_ = plainScrollArea(nullptr);
    // The input keeps the focus while the list is used.
    scroll_->setFocusPolicy(Qt::NoFocus);
    scroll_->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { buildVisibleRows(); });
    layout->addWidget(scroll_);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(kCollectionListShadowBlur);
    shadow->setOffset(0, 2);
    shadow->setColor(themeOf(this).colorScheme().shadow);
    setGraphicsEffect(shadow);
}

// Builds the content anew on each call instead of comparing states. With 12 items, the paging row,
// 40 px rows and a 200 px list, the content is 13 * 40 = 520 px high, the scroll area 200 px, and
// the whole widget with the bar 200 + 40 + 1 = 241 px.
void PublishCollectionList::showState(const Shown& shown)
{
    // Read before the content is replaced, which can change the scroll bar's value; the first call
    // has no content and starts at 0.
    const int offset = rows_ ? scroll_->verticalScrollBar()->value() : 0;
    shown_ = shown;
    // These point into the old content, which setWidget deletes below. Forgetting them first keeps
    // a buildVisibleRows set off by the swap from touching deleted rows.
    built_.clear();
    loadingRow_ = nullptr;
    noResults_ = nullptr;

    rows_ = new QWidget;
    rows_->setObjectName(QStringLiteral("collectionRows"));
    rows_->installEventFilter(this);
    int contentHeight = rowHeight_;
    // A refresh with items at hand keeps showing them; the spinner row is for an empty list.
    if (shown_.loading && shown_.items.isEmpty()) {
        loadingRow_ = collectionSpinnerRow(rowHeight_);
        loadingRow_->setParent(rows_);
        loadingRow_->show();
    } else if (shown_.items.isEmpty()) {
        noResults_ = collectionTextRow(QStringLiteral("无结果"), rowHeight_);
        noResults_->setObjectName(QStringLiteral("noResults"));
        noResults_->setParent(rows_);
        noResults_->show();
    } else {
        contentHeight = rowCount() * rowHeight_;
    }
    rows_->setFixedHeight(contentHeight);
    // A short list shrinks to its rows: 3 rows of 40 px give 120 px, not 200.
    const int listHeight = std::min(contentHeight, listHeight_);
    scroll_->setFixedHeight(listHeight);
    scroll_->setWidget(rows_); // deletes the previous rows
    // QScrollArea::setWidget turns the background fill on, so this has to come after it.
    rows_->setAutoFillBackground(false);
    {
        // Putting the list back where it was is no scrolling of the user's.
        const QSignalBlocker quiet(scroll_->verticalScrollBar());
        scroll_->verticalScrollBar()->setValue(offset);
    }
    // The blocked scroll bar announced no new value, so the rows have to be asked for here.
    buildVisibleRows();

    // A bar that is already as wanted is left alone, so a showState called from its own tap
    // doesn't replace it.
    if (refreshBar_ && !shown_.refreshBar) {
        refreshBar_->hide();
        refreshBar_->deleteLater(); // it may be in its own tap
        refreshBar_ = nullptr;
    } else if (!refreshBar_ && shown_.refreshBar) {
        refreshBar_ = new CollectionRefreshBar(rowHeight_, [this] {
            if (onRefresh_)
                onRefresh_();
        });
        layout()->addWidget(refreshBar_);
    }
    // One border width is enough, as the layout has no margin at the top.
    setFixedHeight(listHeight + (refreshBar_ ? rowHeight_ : 0) + kBorderWidth);
}

// An empty list counts 0 rows even when the paging row was asked for, since showsExtraRow requires
// items.
int PublishCollectionList::rowCount() const
{
    return int(shown_.items.size()) + (showsExtraRow() ? 1 : 0);
}

// An index equal to the number of items means the paging row. The row comes back without a parent,
// position or width; buildVisibleRows sets these.
QWidget* PublishCollectionList::makeRow(int index)
{
    if (index < shown_.items.size()) {
        const DropdownItemModel& item = shown_.items[index];
        const bool selected = shown_.selectedId && jsonEqual(*shown_.selectedId, item.id);
        // The item is captured by value, because the next showState replaces shown_.items.
        auto* row = new SearchSelectItem(item, shown_.searchText, selected, [this, item] {
            if (onChoose_)
                onChoose_(item);
        });
        row->setFixedHeight(rowHeight_);
        return row;
    }
    QWidget* extra = shown_.loadingMore ? collectionSpinnerRow(rowHeight_)
                                        : collectionTextRow(loadMoreText, rowHeight_);
    extra->setObjectName(QStringLiteral("collectionExtraRow"));
    return extra;
}

// Makes missing rows and deletes those out of range. With 40 px rows, scrolled to 400 and 200 px
// seen, first is 10 - 2 = 8 and last is 600 / 40 + 2 = 17, so ten widgets exist however many items
// follow.
void PublishCollectionList::buildVisibleRows()
{
    if (!rows_)
        return;
    const int width = rows_->width();
    for (QWidget* status : {static_cast<QWidget*>(loadingRow_), static_cast<QWidget*>(noResults_)})
        if (status)
            status->setGeometry(0, 0, width, rowHeight_);
    const int count = rowCount();
    if (count == 0)
        return;
    const int top = scroll_->verticalScrollBar()->value();
    // The viewport may still have its old size just after showState changed the scroll area's
    // height, so the larger of the two decides.
    const int seen = std::max(scroll_->viewport()->height(), scroll_->height());
    const int first = std::max(0, top / rowHeight_ - kCollectionListRowsAround);
    const int last = std::min(count - 1, (top + seen) / rowHeight_ + kCollectionListRowsAround);
    for (auto at = built_.begin(); at != built_.end();) {
        if (at->first < first || at->first > last) {
            delete at->second;
            at = built_.erase(at);
        } else {
            ++at;
        }
    }
    for (int index = first; index <= last; ++index) {
        // A new index gets a null entry from the map, which is then filled through the reference.
        QWidget*& row = built_[index];
        if (!row) {
            row = makeRow(index);
            row->setParent(rows_);
            // A child added to a parent that is already visible stays hidden until it is shown.
            row->show();
        }
        // Rows that were kept are placed again too, as the content's width may have changed.
        row->setGeometry(0, index * rowHeight_, width, rowHeight_);
    }
}

// The map is sorted by index, so the rows come out from top to bottom; the cast leaves out the
// paging row.
QList<SearchSelectItem*> PublishCollectionList::items() const
{
    QList<SearchSelectItem*> made;
    for (const auto& [index, row] : built_)
        if (auto* item = qobject_cast<SearchSelectItem*>(row))
            made.append(item);
    return made;
}

QWidget* PublishCollectionList::extraRow() const
{
    if (!showsExtraRow())
        return nullptr;
    // The paging row has the last index, 12 with 12 items, and is missing from built_ while it is
    // out of range.
    const auto at = built_.find(rowCount() - 1);
    return at == built_.end() ? nullptr : at->second;
}

// No layout manages the rows, so a resize of the content has to place them again. The event is
// only observed and still reaches the content widget.
bool PublishCollectionList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == rows_ && event->type() == QEvent::Resize)
        buildVisibleRows();
    return QWidget::eventFilter(watched, event);
}

void PublishCollectionList::paintEvent(QPaintEvent*)
{
    SearchSelectList::paintFrame(this);
}

} // namespace mofan
