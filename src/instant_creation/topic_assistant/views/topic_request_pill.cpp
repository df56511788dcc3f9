/*
 * Lays out the speed chip, a divider and the label in a row inside a tap area, and paints the card
 * behind them. The speed flag is kept only in the chip: a tap on the pill reads it at that moment
 * and hands it to the request callback. The layout leaves a margin around the pill for its shadow
 * and the painting takes the same margin off again, so both must use the same constant.
 */
#include "instant_creation/topic_assistant/views/topic_request_pill.h"

#include "instant_creation/topic_assistant/views/topic_speed_chip.h"

#include "kit/layout/vertical_divider.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace mofan {

namespace {

constexpr int kRequestPillHeight = 44;
constexpr int kRequestPillCompactHeight = 36;
constexpr int kRequestPillPaddingLeft = spaceStep::kXsPlus + 1;
constexpr int kRequestPillPaddingRight = spaceStep::kLgXl;
constexpr int kRequestPillGap = spaceStep::kSmMd;
constexpr int kRequestPillDividerHeight = 18;
// Free space on each side of the pill. A widget cannot paint outside its own rectangle, so without
// it the shadow would be cut off.
constexpr int kRequestPillShadowRoom = 4;
constexpr int kRequestPillElevation = 4;
constexpr double kRequestPillBorderOpacity = 0.5;

} // namespace

TopicRequestPill::TopicRequestPill(const QString& label, bool deep, bool compact,
                                   std::function<void(bool)> onRequest, std::function<void(bool)> onSpeedChanged,
                                   QWidget* parent)
    : FadingTapArea({}, parent)
{
    setObjectName(QStringLiteral("topicRequestPill"));
    setAccessibleName(label);
    // Runs only on a tap, when chip_ has long been set, although the chip is created further down.
    setOnTap([this, onRequest = std::move(onRequest)] {
        if (onRequest)
            onRequest(isDeep());
    });
    const int height = compact ? kRequestPillCompactHeight : kRequestPillHeight;
    // The widget is taller than the pill it shows: 44 + 2 * 4 = 52, or 36 + 2 * 4 = 44 when
    // compact.
    setFixedHeight(height + 2 * kRequestPillShadowRoom);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kRequestPillShadowRoom + kRequestPillPaddingLeft, kRequestPillShadowRoom,
                            kRequestPillShadowRoom + kRequestPillPaddingRight, kRequestPillShadowRoom);
    row->setSpacing(kRequestPillGap);
    chip_ = new TopicSpeedChip(deep, compact, std::move(onSpeedChanged), this);
    row->addWidget(chip_, 0, Qt::AlignVCenter);
    row->addWidget(new VerticalDivider(kRequestPillDividerHeight, this), 0, Qt::AlignVCenter);
    label_ = new GeneralText(GeneralText::Params{.text = label,
                                                 .fontSize = double(compact ? typeStep::kBodySmall : typeStep::kBody),
                                                 .fontWeight = QFont::DemiBold,
                                                 .colorOf = [](const AppTheme& theme) { return theme.colors.primary; }},
                             this);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

bool TopicRequestPill::isDeep() const
{
    return chip_->isDeep();
}

QString TopicRequestPill::label() const
{
    return label_->text();
}

void TopicRequestPill::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Back from the widget to the visible pill: a height of 52 leaves 44, and half of that, 22,
    // rounds the ends fully.
    const QRectF pill = QRectF(rect()).adjusted(kRequestPillShadowRoom, kRequestPillShadowRoom,
                                                -kRequestPillShadowRoom, -kRequestPillShadowRoom);
    const QColor border = withOpacity(theme.colors.primary, kRequestPillBorderOpacity);
    // Rounded to whole steps, so a hover amount of 0.5 gives an elevation of 2 and an amount of 0
    // gives none.
    const int elevation = int(std::lround(kRequestPillElevation * hoverAmount()));
    paintRaisedCard(painter, pill, pill.height() / 2, elevation, theme, border);
}

} // namespace mofan
