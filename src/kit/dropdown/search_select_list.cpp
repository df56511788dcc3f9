/*
 * Shows the state of a search as a scrolling list in a frame: a spinner while loading, a text when
 * nothing was found, or one row per result. Each showState call throws away the old rows, builds
 * new ones and fixes the widget's height to fit them up to a maximum. A click on a row hands its
 * item to the onChoose callback. The frame is left open at the top, where the list joins the box
 * above it.
 */
#include "kit/dropdown/search_select_list.h"

#include "kit/dropdown/search_select_item.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr int kSpinnerSize = 20; // radius 10
constexpr double kSpinnerStroke = 2;
constexpr double kNoResultsFontSize = typeStep::kBody;
constexpr double kSeparatorWidth = 0.5;
constexpr int kShadowBlur = 8;

// A row between the results that draws the half-pixel separator.
class Separator : public QWidget {
public:
    Separator() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(themeOf(this).colors.divider, kSeparatorWidth));
        // The line lies in the middle of the 1 px row; the full pixel of height is what showState
        // counts for each separator.
        p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    }
};

} // namespace

const QString SearchSelectList::noResultsText = QStringLiteral("无结果");

SearchSelectList::SearchSelectList(int maxListHeight, std::function<void(const DropdownItemModel&)> onChoose,
                                   QWidget* parent)
    : QWidget(parent), maxListHeight_(maxListHeight), onChoose_(std::move(onChoose))
{
    setObjectName(QStringLiteral("searchSelectList"));
    auto* layout = new QVBoxLayout(this);
    // Inside the border on the left, right and bottom.
    layout->setContentsMargins(kBorderWidth, 0, kBorderWidth, kBorderWidth);
    layout->setSpacing(0);
    scroll_ = plainScrollArea(nullptr);
    layout->addWidget(scroll_);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(kShadowBlur);
    shadow->setOffset(0, 2);
    shadow->setColor(themeOf(this).colorScheme().shadow);
    setGraphicsEffect(shadow);
}

bool SearchSelectList::showsNoResults() const
{
    // items_ is empty while loading too, so both conditions are needed to tell the states apart.
    return !loading_ && items_.isEmpty();
}

void SearchSelectList::showState(bool loading, const QList<DropdownItemModel>& results, const QString& query,
                                 const std::optional<Json>& selectedId)
{
    loading_ = loading;
    // Forgets the old row pointers before setWidget deletes the rows they point to.
    items_.clear();
    rows_ = new QWidget;
    rowsLayout_ = new QVBoxLayout(rows_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    int contentHeight = kStatusRowHeight;
    if (loading) {
        auto* row = new QWidget;
        row->setFixedHeight(kStatusRowHeight);
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(new LoadingSpinner(kSpinnerSize, QColor(), kSpinnerStroke), 0, Qt::AlignCenter);
        rowsLayout_->addWidget(row);
    } else if (results.isEmpty()) {
        auto* text = new GeneralText({.text = noResultsText,
                                      .fontSize = kNoResultsFontSize,
                                      .textAlign = Qt::AlignCenter,
                                      .maxLines = 1});
        text->setFixedHeight(kStatusRowHeight);
        text->setObjectName(QStringLiteral("noResults"));
        rowsLayout_->addWidget(text);
    } else {
        // Adds up the rows and the separators between them: three results give 3 * 40 + 2 = 122,
        // five give 5 * 40 + 4 = 204.
        contentHeight = 0;
        for (int i = 0; i < results.size(); ++i) {
            if (i > 0) {
                rowsLayout_->addWidget(new Separator);
                contentHeight += 1;
            }
            const DropdownItemModel& result = results[i];
            // Without a selectedId no row is selected; results that share the id are all marked.
            const bool selected = selectedId && jsonEqual(*selectedId, result.id);
            // The handler keeps its own copy of the result, because the list passed in may be
            // replaced before the click comes.
            auto* item = new SearchSelectItem(result, query, selected, [this, result] {
                if (onChoose_)
                    onChoose_(result);
            });
            rowsLayout_->addWidget(item);
            items_.append(item);
            contentHeight += SearchSelectItem::kHeight;
        }
    }
    rowsLayout_->addStretch(1);
    rows_->setAutoFillBackground(false);
    scroll_->setWidget(rows_); // deletes the previous rows
    // With a maximum of 200, a content height of 122 is kept, while 204 is cut to 200 and the rest
    // is reached by scrolling. The border is added on top, since the layout reserves that much at
    // the bottom.
    setFixedHeight(std::min(contentHeight, maxListHeight_) + kBorderWidth);
}

void SearchSelectList::paintFrame(QWidget* list)
{
    const AppTheme& theme = themeOf(list);
    QPainter p(list);
    p.setRenderHint(QPainter::Antialiasing);
    // The sides and bottom move in by half a pixel to keep the line inside the widget. The top
    // moves 1 px out, so the side lines run off the upper edge without a visible end.
    const QRectF box = QRectF(list->rect()).adjusted(0.5, -1, -0.5, -0.5);
    QPainterPath path;
    path.moveTo(box.topLeft());
    path.lineTo(box.left(), box.bottom() - kBottomRadius);
    path.quadTo(box.bottomLeft(), QPointF(box.left() + kBottomRadius, box.bottom()));
    path.lineTo(box.right() - kBottomRadius, box.bottom());
    path.quadTo(box.bottomRight(), QPointF(box.right(), box.bottom() - kBottomRadius));
    path.lineTo(box.topRight());
    // Filling closes the path by itself, but the stroke below does not, so no line is drawn along
    // the top. The fill comes first to leave the full border width visible.
    p.fillPath(path, theme.colorScheme().surface);
    p.setPen(QPen(theme.colorScheme().primary, kBorderWidth));
    p.drawPath(path);
}

void SearchSelectList::paintEvent(QPaintEvent*)
{
    paintFrame(this);
}

} // namespace mofan
