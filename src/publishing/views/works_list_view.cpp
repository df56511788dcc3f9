/*
 * Shows the views of a view list as date groups of fixed-size cards in a scroll area. Each new
 * list state, and each resize that changes the column count, throws the whole content away and
 * builds it again, so cards hold plain copies of their views and are not updated in place. A click
 * runs from the card through select to the callback, while the button at the end sends its request
 * to the list and the answer comes back as a new state. The query methods read the built widgets
 * by object name.
 */
#include "publishing/views/works_list_view.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/hover/tap_area.h"
#include "kit/i18n/localization.h"
#include "kit/images/cached_network_image.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "workspace/models/document_text.h"
#include "workspace/models/view_date_groups.h"
#include "workspace/state/view_list_bloc.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kCardRadius = 10;
constexpr int kCardPadding = spaceStep::kLg;
constexpr int kNameSize = typeStep::kBody;
constexpr int kTextSize = typeStep::kCaption;
// An upper limit: a cover or a tall name line leaves room for fewer.
constexpr int kTextLines = 5;
constexpr int kCoverHeight = 72;
constexpr int kGap = spaceStep::kXsSm;

const QString kLoadMoreText = QStringLiteral("加载更多");

// The first cover image of a view, "" without one.
QString coverUrl(const ViewEntity& view)
{
    if (!view.viewMedia)
        return {};
    // An image entry with an empty URL is passed over, so a later image can still become the
    // cover.
    for (const ViewMedia& media : *view.viewMedia)
        if (media.mediaType == QLatin1String("image") && !media.mediaURL.isEmpty())
            return media.mediaURL;
    return {};
}

// One view in the grid: name, text, cover and date in a rounded box.
class GridCard : public TapArea {
public:
    GridCard(ViewEntity view, std::function<void()> onClick)
        : TapArea(std::move(onClick)), view_(std::move(view)),
          text_(documentPlainText(view_.content.valueOr(QString())).replace(QLatin1Char('\n'), QLatin1Char(' ')))
    {
        // namesUnder finds cards by this name and casts on the strength of it, so no other widget
        // inside a date group may carry it.
        setObjectName(QStringLiteral("viewGridCard"));
        setFixedSize(WorksListView::kCardWidth, WorksListView::kCardHeight);
        const QString url = coverUrl(view_);
        if (!url.isEmpty())
            runDetached(loadCover(QPointer<GridCard>(this), url));
    }
    const ViewEntity& view() const { return view_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const AppTheme& theme = themeOf(this);
        const bool selected = view_.isSelected.valueOr(false);
        QPainterPath box;
        // One pixel in on each side, so that the outer half of the 2-pixel selection pen still
        // falls inside the widget.
        const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
        box.addRoundedRect(frame, kCardRadius, kCardRadius);
        if (!selected) {
            QColor fill = theme.appColors.input;
            if (!isHovered())
                fill.setAlphaF(fill.alphaF() / 2);
            p.fillPath(box, fill);
            p.setPen(QPen(theme.fixedColors.viewGridBorder, 1));
        } else {
            p.setPen(QPen(theme.appColors.primary, 2));
        }
        p.drawPath(box);

        const int width = this->width() - 2 * kCardPadding;
        int y = kCardPadding;
        QFont nameFont = theme.textTheme.bodyMedium.font(font());
        nameFont.setPixelSize(kNameSize);
        nameFont.setWeight(QFont::DemiBold);
        const QFontMetrics nameMetrics(nameFont);
        p.setFont(nameFont);
        p.setPen(theme.appColors.text);
        p.drawText(QRect(kCardPadding, y, width, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   nameMetrics.elidedText(view_.name, Qt::ElideRight, width));
        y += nameMetrics.height() + kGap;

        // Copied from the name's font, so the weight has to be set back as well as the size.
        QFont textFont = nameFont;
        textFont.setWeight(QFont::Normal);
        textFont.setPixelSize(kTextSize);
        const QFontMetrics textMetrics(textFont);
        const int lineHeight = kTextSize * 3 / 2;
        // From here the card is laid out from the bottom up: the date first, the cover above it,
        // and the body text gets what remains below the name.
        const int dateTop = height() - kCardPadding - textMetrics.height();
        int textBottom = dateTop - kGap;
        if (!cover_.isNull()) {
            const QRect coverBox(kCardPadding, dateTop - kGap - kCoverHeight, width, kCoverHeight);
            QPainterPath clip;
            clip.addRoundedRect(QRectF(coverBox), 6, 6);
            p.save();
            p.setClipPath(clip);
            // Expanding fills the box in both directions, and the middle is cut out of the
            // overhang. A square image becomes width by width, and (width - 72) / 2 rows are
            // dropped above and below.
            const QImage scaled = cover_.scaled(coverBox.size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p.drawImage(coverBox, scaled,
                        QRect((scaled.width() - coverBox.width()) / 2, (scaled.height() - coverBox.height()) / 2,
                              coverBox.width(), coverBox.height()));
            p.restore();
            textBottom = coverBox.top() - kGap;
        }
        p.setFont(textFont);
        p.setPen(theme.appColors.hint);
        // Whole lines only: at a line height of 18, a room of 70 gives 3. A negative room counts
        // as none.
        const int lines = std::min(kTextLines, std::max(0, (textBottom - y) / lineHeight));
        QString rest = text_;
        for (int i = 0; i < lines && !rest.isEmpty(); ++i) {
            // Lines break at any character, not at word ends, which suits text without spaces.
            int fit = 0;
            while (fit < rest.size() && textMetrics.horizontalAdvance(rest.left(fit + 1)) <= width)
                ++fit;
            // At least one character is taken even if none fits, else the rest would never shrink
            // and the lines would stay blank.
            QString line = rest.left(std::max(fit, 1));
            rest = rest.mid(line.size());
            // The last line gets back all the remaining text, so that eliding sees it is too wide
            // and adds the "…".
            if (i == lines - 1 && !rest.isEmpty())
                line = textMetrics.elidedText(line + rest, Qt::ElideRight, width);
            p.drawText(QRect(kCardPadding, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineHeight;
        }
        p.drawText(QRect(kCardPadding, dateTop, width, textMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   displayDateOfView(view_.createTime));
    }

private:
    // Static, with its arguments by value: a rebuild can delete the card while the image loads,
    // and the guarded pointer is then null on resuming. A failed load leaves the card as it was,
    // with the text using the cover's space.
    static QCoro::Task<> loadCover(QPointer<GridCard> self, QString url)
    {
        const QImage image = co_await loadCachedNetworkImage(url);
        if (!self || image.isNull())
            co_return;
        self->cover_ = image;
        self->update();
    }

    // Must stay declared before text_, whose initialiser reads the content from it.
    ViewEntity view_;
    QString text_;
    QImage cover_;
};

} // namespace

WorksListView::WorksListView(OnSelect onSelect, std::shared_ptr<ViewListBloc> viewList, QWidget* parent)
    : QWidget(parent), onSelect_(std::move(onSelect)), viewList_(std::move(viewList))
{
    setObjectName(QStringLiteral("worksListView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea;
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->viewport()->setAutoFillBackground(false);
    outer->addWidget(scroll_);
    if (!viewList_)
        return;
    QPointer<WorksListView> self(this);
    subscription_ = viewList_->listen([self](const ViewsState& state) {
        if (self)
            self->rebuild(state);
    });
    // The present state is shown at once instead of waiting for the next one. The width may not be
    // final yet; resizeEvent corrects the columns.
    rebuild(viewList_->state());
}

WorksListView::~WorksListView()
{
    subscription_.cancel();
}

// Only reports the pick. The selection frame is painted from the card's copy of the view, so it
// moves when a new list state brings the change.
void WorksListView::select(const ViewEntity& work)
{
    if (onSelect_)
        onSelect_(work);
}

QStringList WorksListView::headings() const
{
    QStringList out;
    if (QWidget* content = scroll_->widget())
        for (QLabel* label : content->findChildren<QLabel*>(QStringLiteral("dateHeading")))
            out << label->text();
    return out;
}

QStringList WorksListView::namesUnder(const QString& heading) const
{
    QStringList out;
    QWidget* content = scroll_->widget();
    if (!content)
        return out;
    for (QWidget* group : content->findChildren<QWidget*>(QStringLiteral("dateGroup"))) {
        if (group->property("heading").toString() != heading)
            continue;
        for (QWidget* card : group->findChildren<QWidget*>(QStringLiteral("viewGridCard")))
            out << static_cast<GridCard*>(card)->view().name;
    }
    return out;
}

void WorksListView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // n cards take n * kCardWidth + (n - 1) * kSpacing, so one spacing is added to the free width
    // before dividing. The minimum of 1 also keeps the row and column division in rebuild from
    // dividing by zero.
    const int columns = std::max(1, (width() - 2 * kMargin + kSpacing) / (kCardWidth + kSpacing));
    if (columns != columns_ && viewList_)
        rebuild(viewList_->state());
}

void WorksListView::rebuild(const ViewsState& state)
{
    columns_ = std::max(1, (width() - 2 * kMargin + kSpacing) / (kCardWidth + kSpacing));
    // takeWidget hands over ownership. Deletion waits for the event loop because a state may
    // arrive while a click on one of these cards or on the button is still being handled.
    if (QWidget* old = scroll_->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // The button goes with the old content; the pointer stays null unless this state has more to
    // load.
    loadMore_ = nullptr;
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kSpacing);

    if (state.views.isEmpty()) {
        auto* empty = new QLabel(i18n(QStringLiteral("views.empty")));
        empty->setObjectName(QStringLiteral("worksEmpty"));
        empty->setAlignment(Qt::AlignCenter);
        column->addStretch();
        column->addWidget(empty);
        column->addStretch();
        scroll_->setWidget(content);
        return;
    }

    QPointer<WorksListView> self(this);
    // Groups are relative to the moment of the rebuild, so headings do not move on at midnight by
    // themselves.
    const ViewDateGroups groups = groupViewsByDate(state.views, Clock::instance().now());
    for (const auto& [heading, views] : groups) {
        auto* label = new QLabel(heading);
        label->setObjectName(QStringLiteral("dateHeading"));
        QFont font = label->font();
        font.setPixelSize(kHeadingSize);
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
        column->addWidget(label);
        auto* group = new QWidget;
        group->setObjectName(QStringLiteral("dateGroup"));
        // Lets namesUnder match a group to its heading without relying on the label beside it.
        group->setProperty("heading", heading);
        auto* grid = new QGridLayout(group);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(kSpacing);
        for (qsizetype i = 0; i < views.size(); ++i) {
            const ViewEntity view = views[i];
            auto* card = new GridCard(view, [self, view] {
                if (self)
                    self->select(view);
            });
            // With 3 columns, the card at index 5 lands in row 1, column 2.
            grid->addWidget(card, int(i / columns_), int(i % columns_), Qt::AlignLeft | Qt::AlignTop);
        }
        // The empty column after the last card takes the spare width, so a short row stays at the
        // left with its normal spacing.
        grid->setColumnStretch(columns_, 1);
        column->addWidget(group);
    }
    if (state.hasMore) {
        GeneralButton::Params params;
        params.size = ButtonSize::small;
        params.type = ButtonType::text;
        params.text = kLoadMoreText;
        auto viewList = viewList_;
        // Holds the list itself, not this widget, so the request needs no check that the view
        // still exists.
        params.onPressed = [viewList] { viewList->add(ViewsEventLoadViews{}); };
        auto* more = new GeneralButton(std::move(params));
        more->setObjectName(QStringLiteral("worksLoadMore"));
        loadMore_ = more;
        column->addWidget(more, 0, Qt::AlignHCenter);
    }
    // The content is stretched to the viewport's height; this keeps a few groups at the top
    // instead of spreading them.
    column->addStretch();
    scroll_->setWidget(content);
}

} // namespace mofan
