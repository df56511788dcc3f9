/*
 * Shows sources as a sideways row of clickable cards under a fixed header. SourceCardList owns the
 * list and builds the frame once; each change of the list goes through rebuild(), which throws
 * away the cards and makes new ones. Scrolling is done by the scroll area, whose own bar stays
 * hidden while a separate bar below the cards mirrors it in both directions. Both card types share
 * one painted face and differ in what a tap does: a source card opens its address, the last card
 * runs the callback given to the list.
 */
#include "instant_creation/result/views/source_card_list.h"

#include "instant_creation/result/models/source_address.h"
#include "instant_creation/result/views/side_view_parts.h"

#include "core/state/run_detached.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/links/open_link.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace mofan {

namespace {

constexpr int kSourceCardLineGap = spaceStep::kXs;
constexpr double kSourceCardPressedShade = 0.06;

// The card face shared by the source cards and the more-card: a grey rounded
// box whose edge turns to the accent under the pointer.
void paintSourceCardFace(QPainter& p, const TapArea& card)
{
    const AppTheme& theme = themeOf(&card);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(card.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // At rest there is no outline, only the fill; the outline appears on hover in the same box, so
    // nothing moves.
    p.setPen(card.isHovered() ? QPen(theme.colors.primary, 1) : QPen(Qt::NoPen));
    p.setBrush(theme.appColors.hoverBG3);
    p.drawRoundedRect(box, SourceCard::kRadius, SourceCard::kRadius);
    // The pressed shade is a second, nearly transparent layer over the face, so the grey and the
    // hover edge still show through.
    if (card.isPressed()) {
        QColor shade = theme.fixedColors.ink;
        shade.setAlphaF(kSourceCardPressedShade);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(box, SourceCard::kRadius, SourceCard::kRadius);
    }
}

} // namespace

SourceCard::SourceCard(SearchContext source, int position, QWidget* parent)
    : TapArea({}, parent), source_(std::move(source)), position_(position)
{
    setObjectName(QStringLiteral("sourceCard"));
    setFixedSize(kWidth, kHeight);
    // The card itself prints only a short position line, so the full address is offered as a
    // tooltip.
    setToolTip(source_.url);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSourceCardLineGap);
    title_ = sideViewText(source_.name, kTitleSize, kTitleLines, SideViewTextTone::title);
    title_->setObjectName(QStringLiteral("sourceTitle"));
    column->addWidget(title_, 0, Qt::AlignTop);
    // Pushes the position line to the bottom edge, however many lines the title takes.
    column->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(kSourceCardLineGap);
    positionLine_ = sideViewText(sourcePositionLine(position_, source_.url), kPositionSize, 1,
                                 SideViewTextTone::secondary);
    positionLine_->setObjectName(QStringLiteral("sourcePosition"));
    // The line takes what the icon leaves and is cut there, not wrapped.
    positionLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottom->addWidget(positionLine_, 1, Qt::AlignVCenter);
    auto* link = materialIcon(material::kLink, kLinkIconSize);
    link->setAttribute(Qt::WA_TransparentForMouseEvents);
    bottom->addWidget(link, 0, Qt::AlignVCenter);
    column->addLayout(bottom);
}

// Overrides the tap itself, which is why the constructor hands TapArea an empty callback.
void SourceCard::tap()
{
    runDetached(openLinkInBrowser(source_.url));
}

void SourceCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintSourceCardFace(p, *this);
}

MoreSourcesCard::MoreSourcesCard(qsizetype count, std::function<void()> onShowAll, QWidget* parent)
    : TapArea(std::move(onShowAll), parent)
{
    setObjectName(QStringLiteral("moreSourcesCard"));
    setFixedSize(SourceCard::kWidth, SourceCard::kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(SourceCard::kPadding, SourceCard::kPadding, SourceCard::kPadding, SourceCard::kPadding);
    text_ = new GeneralText({.text = kPrefix + QString::number(count),
                             .fontSize = kTextSize,
                             .fontWeight = 500,
                             .textAlign = Qt::AlignHCenter,
                             .maxLines = 1,
                             .colorOf = [](const AppTheme& theme) { return theme.colors.primary; }});
    text_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Equal stretches above and below keep the text in the middle of the card's height.
    column->addStretch(1);
    column->addWidget(text_);
    column->addStretch(1);
}

QString MoreSourcesCard::text() const
{
    return text_->text();
}

void MoreSourcesCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintSourceCardFace(p, *this);
}

SourceCardList::SourceCardList(QList<SearchContext> sources, std::function<void()> onShowAll, QWidget* parent)
    : QWidget(parent), sources_(std::move(sources)), onShowAll_(std::move(onShowAll))
{
    setObjectName(QStringLiteral("sourceCardList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kHeaderGap);
    // The header sits outside rowArea_, so it stays when an empty list hides the row.
    column->addWidget(resultSectionHeader(material::kLanguage, kHeaderText));

    rowArea_ = new QWidget;
    auto* rowColumn = new QVBoxLayout(rowArea_);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(kScrollbarGap);
    content_ = new QWidget;
    row_ = new QHBoxLayout(content_);
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(kCardGap);
    scroll_ = plainScrollArea(content_, Qt::Horizontal);
    // The bar lies below the cards, a gap away, rather than inside the row.
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setFixedHeight(SourceCard::kHeight);
    rowColumn->addWidget(scroll_);
    // A plain scroll bar, so the app's style draws it as every other one: a
    // thin thumb in the theme's colours on what lies behind (the fading bar
    // paints a strip in the thumb colour, a light band in the dark theme).
    scrollbar_ = new QScrollBar(Qt::Horizontal);
    scrollbar_->setObjectName(QStringLiteral("sourceCardScrollbar"));
    scrollbar_->setFixedHeight(scrollbar_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollbar_));
    // The hidden bar keeps its height in the layout. Without this the list would change height
    // whenever the cards start or stop fitting the width.
    QSizePolicy keepRoom = scrollbar_->sizePolicy();
    keepRoom.setRetainSizeWhenHidden(true);
    scrollbar_->setSizePolicy(keepRoom);
    scrollbar_->hide();
    rowColumn->addWidget(scrollbar_);
    QScrollBar* own = scroll_->horizontalScrollBar();
    // The area sets the page step after the range: copy both once it is done.
    connect(own, &QScrollBar::rangeChanged, scrollbar_, [this, own] {
        // The range goes first because setValue clamps to the range in force: a value of 300
        // copied into a bar still at 0 to 100 would end up as 100.
        scrollbar_->setRange(own->minimum(), own->maximum());
        scrollbar_->setPageStep(own->pageStep());
        scrollbar_->setSingleStep(own->singleStep());
        scrollbar_->setValue(own->value());
        // Minimum and maximum are equal when all cards fit, and then there is nothing to scroll.
        scrollbar_->setVisible(own->maximum() > own->minimum());
    }, Qt::QueuedConnection);
    // The two connections do not loop: setValue emits valueChanged only when the value really
    // changes, so the echo from the other bar ends there.
    connect(own, &QScrollBar::valueChanged, scrollbar_, &QScrollBar::setValue);
    connect(scrollbar_, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
    column->addWidget(rowArea_);
    // Must come last, since it fills row_, content_ and rowArea_ made above.
    rebuild();
}

SourceCardList::~SourceCardList() = default;

// Replaces every card, even for sources that were there before, so pointers taken earlier from
// cards() or moreCard() must not be kept across this call.
void SourceCardList::setSources(QList<SearchContext> sources)
{
    sources_ = std::move(sources);
    rebuild();
}

void SourceCardList::rebuild()
{
    // Empties the row, including the trailing stretch, which is an item without a widget. Deleting
    // a layout item does not delete its widget, so the two are disposed of separately.
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, so a card whose handler led here is not destroyed
            // under its own call; hiding it keeps it off the screen until then.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    cards_.clear();
    more_ = nullptr;
    const qsizetype shown = std::min<qsizetype>(sources_.size(), kMaxCards);
    for (qsizetype i = 0; i < shown; ++i) {
        cards_.append(new SourceCard(sources_[i], int(i + 1), content_));
        row_->addWidget(cards_.last());
    }
    // The test looks at the number of sources, not at the cards left out. Three sources give three
    // cards alone, five give five cards and a last one saying 5, and twelve give eight cards and a
    // last one saying 12.
    if (sources_.size() > kCardsBeforeMore) {
        // The callback is copied, not moved, because the next rebuild needs it again.
        more_ = new MoreSourcesCard(sources_.size(), onShowAll_, content_);
        row_->addWidget(more_);
    }
    // Keeps a short row at the left instead of spreading it over the width.
    row_->addStretch(1);
    rowArea_->setVisible(!sources_.isEmpty());
}

} // namespace mofan
