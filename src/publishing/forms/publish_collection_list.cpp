#include "publishing/forms/publish_collection_list.h"

#include "kit/dropdown/search_select_item.h"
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
constexpr double kCollectionListBottomRadius = 6;
constexpr int kCollectionListShadowBlur = 8;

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
        text_->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(text_);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const AppTheme& theme = themeOf(this);
        QPainter p(this);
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
    layout->addWidget(scroll_);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(kCollectionListShadowBlur);
    shadow->setOffset(0, 2);
    shadow->setColor(themeOf(this).colorScheme().shadow);
    setGraphicsEffect(shadow);
}

void PublishCollectionList::showState(const Shown& shown)
{
    const int offset = scroll_->widget() ? scroll_->verticalScrollBar()->value() : 0;
    items_.clear();
    loadingRow_ = nullptr;
    noResults_ = nullptr;
    extraRow_ = nullptr;
    extraSpinner_ = false;

    auto* rows = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(0);
    int contentHeight = rowHeight_;
    if (shown.loading && shown.items.isEmpty()) {
        loadingRow_ = collectionSpinnerRow(rowHeight_);
        rowsLayout->addWidget(loadingRow_);
    } else if (shown.items.isEmpty()) {
        noResults_ = collectionTextRow(QStringLiteral("无结果"), rowHeight_);
        noResults_->setObjectName(QStringLiteral("noResults"));
        rowsLayout->addWidget(noResults_);
    } else {
        contentHeight = 0;
        for (const DropdownItemModel& item : shown.items) {
            const bool selected = shown.selectedId && jsonEqual(*shown.selectedId, item.id);
            auto* row = new SearchSelectItem(item, shown.searchText, selected, [this, item] {
                if (onChoose_)
                    onChoose_(item);
            });
            row->setFixedHeight(rowHeight_);
            rowsLayout->addWidget(row);
            items_.append(row);
            contentHeight += rowHeight_;
        }
        if (shown.extraRow) {
            extraSpinner_ = shown.loadingMore;
            extraRow_ = shown.loadingMore ? collectionSpinnerRow(rowHeight_)
                                          : collectionTextRow(loadMoreText, rowHeight_);
            extraRow_->setObjectName(QStringLiteral("collectionExtraRow"));
            rowsLayout->addWidget(extraRow_);
            contentHeight += rowHeight_;
        }
    }
    rows->setFixedHeight(contentHeight);
    const int listHeight = std::min(contentHeight, listHeight_);
    scroll_->setFixedHeight(listHeight);
    scroll_->setWidget(rows); // deletes the previous rows
    rows->setAutoFillBackground(false);
    {
        // Putting the list back where it was is no scrolling of the user's.
        const QSignalBlocker quiet(scroll_->verticalScrollBar());
        scroll_->verticalScrollBar()->setValue(offset);
    }

    if (refreshBar_ && !shown.refreshBar) {
        refreshBar_->hide();
        refreshBar_->deleteLater(); // it may be in its own tap
        refreshBar_ = nullptr;
    } else if (!refreshBar_ && shown.refreshBar) {
        refreshBar_ = new CollectionRefreshBar(rowHeight_, [this] {
            if (onRefresh_)
                onRefresh_();
        });
        layout()->addWidget(refreshBar_);
    }
    setFixedHeight(listHeight + (refreshBar_ ? rowHeight_ : 0) + kBorderWidth);
}

void PublishCollectionList::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Square top corners, rounded bottom ones; the border on three sides.
    const QRectF box = QRectF(rect()).adjusted(0.5, -1, -0.5, -0.5);
    QPainterPath path;
    path.moveTo(box.topLeft());
    path.lineTo(box.left(), box.bottom() - kCollectionListBottomRadius);
    path.quadTo(box.bottomLeft(), QPointF(box.left() + kCollectionListBottomRadius, box.bottom()));
    path.lineTo(box.right() - kCollectionListBottomRadius, box.bottom());
    path.quadTo(box.bottomRight(), QPointF(box.right(), box.bottom() - kCollectionListBottomRadius));
    path.lineTo(box.topRight());
    p.fillPath(path, theme.colorScheme().surface);
    p.setPen(QPen(theme.colorScheme().primary, kBorderWidth));
    p.drawPath(path);
}

} // namespace mofan
