/*
 * Builds a tappable card from one topic and paints its two looks, at rest and hovered. The
 * constructor lays out icon, title and optional description once from the card's own copy of the
 * topic; there is no setter, so another topic needs another card. sizeHint() derives the height
 * from the fixed width through that layout, and paintEvent() chooses the look from the hover state
 * each time it runs.
 */
#include "instant_creation/topic_assistant/views/recommended_topic_card.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kTopicCardPadding = spaceStep::kMd;
constexpr int kTopicCardIconBox = 20;
constexpr int kTopicCardIconSize = 14;
constexpr int kTopicCardIconGap = spaceStep::kXsPlus + 1; // the description starts under the title: 20 + 6 = 26
constexpr int kTopicCardDescriptionIndent = kTopicCardIconBox + kTopicCardIconGap;
constexpr int kTopicCardDescriptionGap = spaceStep::kSm;
constexpr int kTopicCardTitleSize = typeStep::kBodyLarge;
constexpr int kTopicCardDescriptionSize = typeStep::kBodySmall;
constexpr int kTopicCardMaxLines = 2;
constexpr double kTopicCardRadius = 12;
constexpr int kTopicCardHoverElevation = 4;
constexpr double kTopicCardHoverFill = 0.08;
constexpr double kTopicCardRestFill = 0.03;

// The icon in its tinted square.
class TopicCardIcon : public QWidget {
public:
    explicit TopicCardIcon(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(kTopicCardIconBox, kTopicCardIconBox);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(materialIcon(material::kLightbulbOutline, kTopicCardIconSize, {}, this), 0,
                          Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The tint is read from the theme at each paint, so no colour has to be stored or
        // refreshed here.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintTintedChip(painter, QRectF(rect()), themeOf(this).colors.primary, spaceStep::kXsPlus + 1);
    }
};

} // namespace

RecommendedTopicCard::RecommendedTopicCard(RecommendedTopic topic, std::function<void(const RecommendedTopic&)> onTap,
                                           QWidget* parent)
    : TapArea({}, parent), topic_(std::move(topic))
{
    setObjectName(QStringLiteral("recommendedTopicCard"));
    setFixedWidth(kWidth);
    // The full title, even where the visible one is cut off after two lines.
    setAccessibleName(topic_.content);
    // The callback receives a reference to the card's own topic_, valid only as long as the card
    // lives; a receiver that keeps the topic longer needs a copy. With an empty callback a tap
    // does nothing.
    setOnTap([this, onTap = std::move(onTap)] {
        if (onTap)
            onTap(topic_);
    });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kTopicCardPadding, kTopicCardPadding, kTopicCardPadding, kTopicCardPadding);
    column->setSpacing(kTopicCardDescriptionGap);
    auto* row = new QHBoxLayout;
    row->setSpacing(kTopicCardIconGap);
    // Aligned to the top so that the icon stays beside the first line when the title wraps to two.
    row->addWidget(new TopicCardIcon(this), 0, Qt::AlignTop);
    title_ = new GeneralText(GeneralText::Params{.text = topic_.content,
                                                 .fontSize = double(kTopicCardTitleSize),
                                                 .fontWeight = QFont::DemiBold,
                                                 .maxLines = kTopicCardMaxLines,
                                                 .overflow = GeneralText::Overflow::ellipsis},
                             this);
    title_->setObjectName(QStringLiteral("recommendedTopicTitle"));
    // The title takes the width left over: 220 less both paddings and the 26 px of icon and gap.
    row->addWidget(title_, 1);
    column->addLayout(row);
    // A missing description and an empty one are treated alike: no widget and no extra gap, and
    // description_ stays null.
    if (topic_.description && !topic_.description->isEmpty()) {
        description_ = new GeneralText(GeneralText::Params{.text = *topic_.description,
                                                           .fontSize = double(kTopicCardDescriptionSize),
                                                           .maxLines = kTopicCardMaxLines,
                                                           .overflow = GeneralText::Overflow::ellipsis,
                                                           .colorOf = secondaryTextColor},
                                       this);
        description_->setObjectName(QStringLiteral("recommendedTopicDescription"));
        auto* indented = new QHBoxLayout;
        indented->setContentsMargins(kTopicCardDescriptionIndent, 0, 0, 0);
        indented->addWidget(description_);
        column->addLayout(indented);
    }
}

QSize RecommendedTopicCard::sizeHint() const
{
    QLayout* column = layout();
    // Wrapped text has a height only for a given width, so the layout is asked with the card's
    // real one. The full 220 is passed because the layout takes off its own margins. The plain
    // hint serves when nothing in the layout depends on width.
    const int height = column->hasHeightForWidth() ? column->heightForWidth(kWidth) : column->sizeHint().height();
    return {kWidth, height};
}

void RecommendedTopicCard::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor primary = theme.colors.primary;
    if (isHovered()) {
        // The tint mixed into the surface, so the shadow stays under an opaque card.
        const QColor blended = lerpColor(theme.colors.surface, primary, kTopicCardHoverFill);
        // Painting is clipped to the widget, so the card is drawn smaller to leave room for its
        // edge and shadow, with more at the bottom. A 220 x 80 widget gets a card of 218 x 77 at
        // (1, 1).
        paintRaisedCard(painter, QRectF(rect()).adjusted(1, 1, -1, -2), kTopicCardRadius, kTopicCardHoverElevation,
                        theme, primary, blended);
        return;
    }
    // A 1 px pen is centred on its path; the half-pixel inset puts the line exactly on the
    // outermost pixels instead of cutting half of it off.
    painter.setPen(QPen(theme.colors.shader5, 1));
    // At rest the fill is only 3 % primary and lets the background through, unlike the hovered
    // card.
    painter.setBrush(withOpacity(primary, kTopicCardRestFill));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kTopicCardRadius, kTopicCardRadius);
}

} // namespace mofan
