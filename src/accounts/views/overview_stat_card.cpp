/*
 * Builds and paints a card for one figure. The constructor makes the labels from its parameters
 * and picks the lower line by kind; later palette changes recolour the same labels, while the
 * card's face takes its colours from the theme at each paint. Layout and painting share the shadow
 * room, which keeps the text on the painted face.
 */
#include "accounts/views/overview_stat_card.h"

#include "core/format/format_count.h"
#include "kit/i18n/count_units.h"
#include "kit/painters/paint_raised_card.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kOverviewStatCardPadding = spaceStep::kLg;
constexpr int kOverviewStatCardGap = spaceStep::kSm;
constexpr int kOverviewStatCardDetailGap = spaceStep::kMd;
constexpr double kOverviewStatCardRadius = 12;
constexpr int kOverviewStatCardElevation = 2;
// The shadow needs room around the card's face.
constexpr int kOverviewStatCardShadowRoom = 4;
constexpr double kOverviewStatCardTitleSize = typeStep::kBody;
constexpr double kOverviewStatCardValueSize = typeStep::kHeadline;
constexpr double kOverviewStatCardDetailSize = typeStep::kCaption;

// A count as the server sent it: whole numbers and texts as they are.
QString overviewStatCountText(const Json& extra, const char* key)
{
    // An extra that is not an object ends like a missing key: both give "--".
    const auto found = extra.is_object() ? extra.find(key) : extra.end();
    if (!extra.is_object() || found == extra.end())
        return QStringLiteral("--");
    // An integer is written out in full, 12345 as "12345"; what is neither integer nor text, such
    // as 1.5 or null, goes through formatStatValue.
    if (found->is_number_integer())
        return QString::number(found->get<std::int64_t>());
    if (found->is_string())
        return QString::fromStdString(found->get<std::string>());
    return formatStatValue(*found, translatedCountUnits());
}

GeneralText* overviewStatLine(const QString& text, double size, int weight = 400)
{
    return new GeneralText(
        {.text = text, .fontSize = size, .fontWeight = weight, .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis});
}

} // namespace

// The base class is built before params_, so it starts without an action and receives it in the
// body, once params_ holds it.
OverviewStatCard::OverviewStatCard(Params params, QWidget* parent) : TapArea({}, parent), params_(std::move(params))
{
    setObjectName(QStringLiteral("overviewStatCard"));
    setOnTap(params_.onTap);
    auto* column = new QVBoxLayout(this);
    // The layout spans the whole widget, so its margin must cover the shadow room as well as the
    // padding inside the face.
    const int inset = kOverviewStatCardShadowRoom + kOverviewStatCardPadding;
    column->setContentsMargins(inset, inset, inset, inset);
    column->setSpacing(kOverviewStatCardGap);
    title_ = overviewStatLine(params_.title, kOverviewStatCardTitleSize);
    value_ = overviewStatLine(params_.value, kOverviewStatCardValueSize, 700);
    column->addWidget(title_);
    column->addWidget(value_);

    auto* details = new QHBoxLayout;
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(kOverviewStatCardDetailGap);
    // Both branches must set detail_, which applyColours uses without a null check.
    if (params_.kind == OverviewStatCardKind::account) {
        detail_ = overviewStatLine(QStringLiteral("登录 ") + overviewStatCountText(params_.extra, "activeCount"),
                                   kOverviewStatCardDetailSize);
        invalid_ = overviewStatLine(QStringLiteral("失效 ") + overviewStatCountText(params_.extra, "inactiveCount"),
                                    kOverviewStatCardDetailSize);
        details->addWidget(detail_);
        details->addWidget(invalid_);
        details->addStretch(1);
    } else {
        // value() throws on Json that is not an object, hence the test first; a missing key gives
        // null, which is formatted like any other value.
        const Json yesterday = params_.extra.is_object() ? params_.extra.value("yesterday", Json()) : Json();
        detail_ = overviewStatLine(QStringLiteral("昨日新增 ") + formatStatValue(yesterday, translatedCountUnits()),
                                   kOverviewStatCardDetailSize);
        details->addWidget(detail_, 1);
    }
    // The labels were made without a parent; adding their layout to the column makes them children
    // of the card.
    column->addLayout(details);
    applyColours();
}

// Needs title_ and detail_ to exist, so the constructor calls it last.
void OverviewStatCard::applyColours()
{
    const AppThemeColors& colours = themeColorsOf(this);
    title_->setColor(colours.hint);
    detail_->setColor(colours.hint);
    if (invalid_)
        invalid_->setColor(colours.red);
}

void OverviewStatCard::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColours();
}

void OverviewStatCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The face leaves 4 pixels free on each side: a widget of 200 by 100 gets a face of 192 by 92.
    // Hovering doubles the elevation from 2 to 4.
    const QRectF face = QRectF(rect()).adjusted(kOverviewStatCardShadowRoom, kOverviewStatCardShadowRoom,
                                                -kOverviewStatCardShadowRoom, -kOverviewStatCardShadowRoom);
    const AppTheme& theme = themeOf(this);
    const AppThemeColors& colours = themeColorsOf(this);
    // The pointer over the card lifts it a little.
    paintRaisedCard(painter, face, kOverviewStatCardRadius, isHovered() ? kOverviewStatCardElevation * 2 : kOverviewStatCardElevation,
                    theme, isHovered() ? colours.divider : QColor());
}

} // namespace mofan
