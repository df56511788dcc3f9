/*
 * Lays a header over a stack of four pages and lets the owner's state pick the page. The owner
 * pushes the whole collection and its flags in through setData, which chooses the page, brings the
 * cards in line through syncCards and sets the small spinner. Control goes back out through the
 * two callbacks in Params: scrolling near the end calls onLoadMore, and every card is given
 * onDelete. The panel does not edit its list itself, so a card comes or goes only with a later
 * setData.
 */
#include "topics/views/hot_collections_panel.h"

#include "topics/views/hot_collection_card.h"

#include "kit/feedback/loading_spinner.h"
#include "kit/icons/svg_icon.h"
#include "kit/layout/centred_box.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr QMargins kHotCollectionsPanelPadding(spaceStep::kLg, spaceStep::kLg, spaceStep::kLg, spaceStep::kSm);
constexpr int kHeaderIconSize = 20;
constexpr int kHeaderGap = spaceStep::kSm;
constexpr double kHeaderFontSize = typeStep::kSubtitle;
constexpr int kHeaderWeight = 700;
constexpr int kHeaderBottom = spaceStep::kSm;
constexpr int kHotCollectionsPanelSpinnerSize = 32;
constexpr double kHotCollectionsPanelSpinnerStroke = 3;
constexpr int kMoreSpinnerSize = 18;
constexpr double kMoreSpinnerStroke = 2;
constexpr int kMoreSpinnerRow = 32;
constexpr double kHotCollectionsPanelMessageFontSize = typeStep::kBody;
constexpr int kEmptyIconSize = 80;
constexpr int kEmptyGap = spaceStep::kMd;
// One drawing serves both the header, at 20 px, and the empty page, at 80 px; each gets its own
// colour in restyle.
const QString kIcon = QStringLiteral("assets/icons/24x/favorite.svg");
} // namespace

HotCollectionsPanel::HotCollectionsPanel(Params params, QWidget* parent) : QWidget(parent), params_(std::move(params))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kHotCollectionsPanelPadding);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(kHeaderGap);
    headerIcon_ = new SvgIcon(kIcon, QSize(kHeaderIconSize, kHeaderIconSize));
    header->addWidget(headerIcon_);
    header->addWidget(new GeneralText(
        {.text = QStringLiteral("我的收藏"), .fontSize = kHeaderFontSize, .fontWeight = kHeaderWeight, .maxLines = 1}));
    header->addStretch(1);
    column->addLayout(header);
    column->addSpacing(kHeaderBottom);

    auto* stackBox = new QWidget;
    stack_ = new QStackedLayout(stackBox);
    column->addWidget(stackBox, 1);

    // The box from centredBox is kept as the page, not the spinner inside it, because
    // setCurrentWidget needs the very widget that was added to the stack. Being added first, it is
    // also the current page until setData is called, which agrees with the initial
    // Content::loading.
    spinner_ = centredBox(new LoadingSpinner(kHotCollectionsPanelSpinnerSize, QColor(), kHotCollectionsPanelSpinnerStroke));
    stack_->addWidget(spinner_);
    auto* failed = new GeneralText({.text = QStringLiteral("数据加载失败，请刷新页面重试"),
                                    .fontSize = kHotCollectionsPanelMessageFontSize,
                                    .textAlign = Qt::AlignHCenter});
    failed->setObjectName(QStringLiteral("collectionsError"));
    failed_ = centredBox(failed);
    stack_->addWidget(failed_);

    auto* emptyColumn = new QWidget;
    auto* emptyLayout = new QVBoxLayout(emptyColumn);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    emptyLayout->setSpacing(kEmptyGap);
    emptyIcon_ = new SvgIcon(kIcon, QSize(kEmptyIconSize, kEmptyIconSize));
    emptyLayout->addWidget(emptyIcon_, 0, Qt::AlignHCenter);
    emptyText_ = new GeneralText({.text = QStringLiteral("暂无收藏，快去收藏热点新闻吧！"),
                                  .fontSize = kHotCollectionsPanelMessageFontSize,
                                  .textAlign = Qt::AlignHCenter});
    emptyText_->setObjectName(QStringLiteral("collectionsEmpty"));
    emptyLayout->addWidget(emptyText_);
    empty_ = centredBox(emptyColumn);
    stack_->addWidget(empty_);

    listPage_ = new QWidget;
    auto* listColumn = new QVBoxLayout(listPage_);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    auto* cards = new QWidget;
    cardColumn_ = new QVBoxLayout(cards);
    cardColumn_->setContentsMargins(0, 0, 0, 0);
    cardColumn_->setSpacing(0);
    // The stretch takes up the spare height, so a few cards stay at the top. It has to remain the
    // last item, as syncCards inserts in front of it.
    cardColumn_->addStretch(1);
    list_ = plainScrollArea(cards);
    list_->setObjectName(QStringLiteral("collectionsList"));
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { maybeLoadMore(); });
    listColumn->addWidget(list_, 1);
    moreSpinner_ = centredBox(new LoadingSpinner(kMoreSpinnerSize, QColor(), kMoreSpinnerStroke));
    // The row is taller than its spinner and takes its 32 px only while shown; once hidden, the
    // layout gives that height back to the list.
    moreSpinner_->setFixedHeight(kMoreSpinnerRow);
    moreSpinner_->hide();
    listColumn->addWidget(moreSpinner_);
    stack_->addWidget(listPage_);
    // Has to come after both icons and the empty text are made, since it colours them without null
    // checks.
    restyle();
}

bool HotCollectionsPanel::showsMoreSpinner() const
{
    // isHidden tells whether the spinner itself was hidden, so the answer holds even while the
    // panel is not on the screen, where isVisible would be false.
    return content_ == Content::list && !moreSpinner_->isHidden();
}

void HotCollectionsPanel::setData(const QList<Ref<HotCollectionItem>>& collections, bool isLoading, bool hasError,
                                  bool hasMore)
{
    // The flags are stored before the cards change, so a scroll bar move that follows from new
    // cards is judged in maybeLoadMore by the new state.
    isLoading_ = isLoading;
    hasMore_ = hasMore;
    // Loading and failure take the whole panel only when there is nothing to show. With 20 cards
    // and hasError set the list stays; with no cards and both flags set, loading wins over
    // failure.
    if (isLoading && collections.isEmpty())
        content_ = Content::loading;
    else if (hasError && collections.isEmpty())
        content_ = Content::failed;
    else if (collections.isEmpty())
        content_ = Content::empty;
    else
        content_ = Content::list;
    // Runs for every state, so an empty collection also clears the old cards while another page is
    // shown.
    syncCards(collections);
    moreSpinner_->setVisible(isLoading && !collections.isEmpty());
    switch (content_) {
    case Content::loading: stack_->setCurrentWidget(spinner_); break;
    case Content::failed: stack_->setCurrentWidget(failed_); break;
    case Content::empty: stack_->setCurrentWidget(empty_); break;
    case Content::list: stack_->setCurrentWidget(listPage_); break;
    }
}

void HotCollectionsPanel::syncCards(const QList<Ref<HotCollectionItem>>& collections)
{
    // Cards of the entries that stay in place are kept (with their hover and
    // the scroll position); from the first difference on they are made anew.
    qsizetype same = 0;
    while (same < shown_.size() && same < collections.size() && shown_[same] == collections[same])
        ++same;
    // cards_ and shown_ run in parallel, one card per entry at the same index. Going from A, B, C
    // to A, C gives same = 1: the cards of B and C both go, and C gets a new one. When a further
    // page is appended, nothing is removed and only the added entries get cards.
    while (cards_.size() > same) {
        HotCollectionCard* card = cards_.takeLast();
        // A press on the card's own delete button may have led here, so the card is hidden at once
        // but destroyed only when control is back in the event loop.
        card->hide();
        card->deleteLater();
    }
    for (qsizetype i = same; i < collections.size(); ++i) {
        auto* card = new HotCollectionCard(*collections[i], params_.onDelete);
        // The last item is the stretch, so count() - 1 places the card after the earlier cards and
        // before the stretch.
        cardColumn_->insertWidget(cardColumn_->count() - 1, card);
        cards_.append(card);
    }
    shown_ = collections;
}

void HotCollectionsPanel::maybeLoadMore()
{
    // With a maximum of 1000 the zone starts at 800: a value of 799 returns, 800 goes on. If the
    // maximum is below 200 the limit is negative and any position counts as near the end.
    // isLoading_ changes only in setData, so further scrolling inside the zone asks again until
    // the owner reports that a load is running.
    const QScrollBar* bar = list_->verticalScrollBar();
    if (bar->value() < bar->maximum() - kLoadMoreDistance || isLoading_ || !hasMore_)
        return;
    if (params_.onLoadMore)
        params_.onLoadMore();
}

void HotCollectionsPanel::restyle()
{
    const AppTheme& theme = themeOf(this);
    headerIcon_->setColor(theme.fixedColors.collectionsIcon);
    emptyIcon_->setColor(theme.fixedColors.collectionsEmpty);
    emptyText_->setColor(theme.fixedColors.collectionsEmpty);
}

void HotCollectionsPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The colours are set on the children by hand, so they have to be fetched again when the
    // palette changes or the panel moves to another parent.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        restyle();
}

} // namespace mofan
