/*
 * Builds one card from a source summary in the constructor: a header row, a scrolling list of
 * ranked items and a footer. Taps on an item and on the footer button both end in the one stored
 * action, so the card itself knows nothing of navigation. The age text and the two grey colours
 * are set by separate methods that can be called again. The constructor runs them once at its end,
 * and palette or parent changes repeat the colouring. The card's background is painted by the card
 * itself, under its child widgets.
 */
#include "topics/views/hot_topic_card.h"

#include "topics/models/updated_ago_text.h"
#include "topics/views/hot_rank_badge.h"
#include "topics/views/hot_source_logo.h"

#include "core/clock/clock.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kCornerRadius = 12;
constexpr QMargins kPadding(spaceStep::kLg, spaceStep::kLg, spaceStep::kLg, spaceStep::kSm);
constexpr int kLogoSize = 24;
constexpr int kHeaderGap = spaceStep::kSm;
constexpr double kHotTopicCardTitleFontSize = typeStep::kSubtitle;
constexpr int kHotTopicCardTitleWeight = 700;
constexpr double kTypeFontSize = typeStep::kCaption;
constexpr int kTypeMaxWidth = 110;
constexpr int kHeaderBottom = spaceStep::kMd;
constexpr double kItemFontSize = typeStep::kBody;
constexpr int kItemGap = spaceStep::kSmMd;
constexpr int kRankGap = spaceStep::kSmMd;
constexpr double kAgeFontSize = typeStep::kCaption;
constexpr int kMoreButtonSize = 28;
constexpr int kMoreIconSize = 20;

// An item's title: a tap runs the card's action.
class ItemTitle : public GeneralText {
public:
    ItemTitle(const QString& text, std::function<void()> onTap)
        : GeneralText({.text = text,
                       .fontSize = kItemFontSize,
                       .maxLines = 2,
                       .overflow = GeneralText::Overflow::ellipsis}),
          onTap_(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // Qt sends the release to the widget that accepted the press. An ignored press would pass on
    // to the parent, and this title would never see the release that runs the action.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        // The action runs only for a left-button release that is still inside the title, so
        // dragging off it before letting go cancels the tap. The position and rect() are both in
        // the title's own coordinates.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onTap_)
            onTap_();
    }

private:
    std::function<void()> onTap_;
};

} // namespace

// The summary argument is moved into summary_ before the body runs, so the body has to read
// summary_; the parameter no longer holds the data.
HotTopicCard::HotTopicCard(HotSourceSummary summary, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), summary_(std::move(summary)), onTap_(std::move(onTap))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(kHeaderGap);
    header->addWidget(new HotSourceLogo(summary_.name, kLogoSize), 0, Qt::AlignTop);
    auto* title = new GeneralText({.text = summary_.title,
                                   .fontSize = kHotTopicCardTitleFontSize,
                                   .fontWeight = kHotTopicCardTitleWeight,
                                   .maxLines = 2,
                                   .overflow = GeneralText::Overflow::ellipsis});
    title->setObjectName(QStringLiteral("cardTitle"));
    // With stretch 1 the title takes the width left by the logo and the type caption, whose own
    // width is capped below.
    header->addWidget(title, 1, Qt::AlignTop);
    type_ = new GeneralText({.text = summary_.type,
                             .fontSize = kTypeFontSize,
                             .textAlign = Qt::AlignRight,
                             .maxLines = 2,
                             .overflow = GeneralText::Overflow::ellipsis});
    type_->setMaximumWidth(kTypeMaxWidth);
    header->addWidget(type_, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(kHeaderBottom);

    auto* items = new QWidget;
    auto* rows = new QVBoxLayout(items);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(kItemGap);
    // The rank comes from the position in the list: the item at index 0 gets badge 1, the one at
    // index 9 gets badge 10. No items leaves only the stretch in the list.
    for (qsizetype i = 0; i < summary_.items.size(); ++i) {
        auto* line = new QHBoxLayout;
        line->setSpacing(kRankGap);
        line->addWidget(new HotRankBadge(int(i + 1)), 0, Qt::AlignTop);
        // The lambda reads the card's onTap_ at the moment of the tap, so all titles share one
        // action and an empty action makes a tap do nothing.
        auto* itemTitle = new ItemTitle(summary_.items[i].title, [this] {
            if (onTap_)
                onTap_();
        });
        // Appended in item order, which is the order itemTitles() reports.
        titles_.append(itemTitle);
        line->addWidget(itemTitle, 1);
        rows->addLayout(line);
    }
    // The trailing stretch takes up spare height, so a short list stays at the top instead of its
    // rows being spread apart.
    rows->addStretch(1);
    // The scroll area is the only part of the column with a stretch, so header and footer keep
    // their height and the list gets the rest.
    column->addWidget(plainScrollArea(items), 1);

    auto* footer = new QHBoxLayout;
    // Created without text; refreshAge() fills it at the end of the constructor.
    age_ = new GeneralText({.fontSize = kAgeFontSize, .maxLines = 1});
    age_->setObjectName(QStringLiteral("ageText"));
    footer->addWidget(age_, 1, Qt::AlignVCenter);
    TooltipIconButton::Params more;
    more.width = kMoreButtonSize;
    more.icon = new SvgIcon(QStringLiteral("assets/icons/24x/chevron_right.svg"), QSize(kMoreIconSize, kMoreIconSize));
    more.onPressed = [this] {
        if (onTap_)
            onTap_();
    };
    auto* moreButton = new TooltipIconButton(std::move(more));
    moreButton->setObjectName(QStringLiteral("moreButton"));
    footer->addWidget(moreButton);
    column->addLayout(footer);
    // These two calls come last because they write to age_ and type_, which are null until the
    // rows above are built.
    refreshAge();
    restyle();
}

// Compares the batch value with a single reading of the clock, so the text stays as it is until
// this is called again. When no age text can be given, the label is set to an empty string rather
// than keeping its old text.
void HotTopicCard::refreshAge()
{
    age_->setText(updatedAgoText(summary_.batchValue, Clock::instance().nowMs()).value_or(QString()));
}

QString HotTopicCard::ageText() const
{
    return age_->text();
}

// Reads the texts back from the title widgets, not from summary_.
QStringList HotTopicCard::itemTitles() const
{
    QStringList out;
    for (const GeneralText* title : titles_)
        out << title->text();
    return out;
}

// Gives the age and the type caption the theme's hint colour. The labels store the colour, so it
// has to be set again whenever the theme may have changed.
void HotTopicCard::restyle()
{
    const QColor grey = themeColorsOf(this).hint;
    age_->setColor(grey);
    type_->setColor(grey);
}

void HotTopicCard::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new parent counts as well as a new palette, because the colours are looked up through this
    // widget.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        restyle();
}

// Fetches the surface colour on each paint, so unlike the label colours it needs no part in
// restyle(). Without NoPen the default pen would draw an outline round the card.
void HotTopicCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(themeOf(this).colorScheme().surface);
    p.drawRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
}

} // namespace mofan
