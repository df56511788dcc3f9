/*
 * Builds and paints a tappable card that invites the user to start studio generation. The
 * constructor lays out the icon tile, the texts, the badge and the chip, and hands the tap
 * callback to the base class. Two animations drive redraws: hovering moves the lift, which
 * repaints the whole card, while the pulse repaints just the badge. The tile and the chip are
 * plain child widgets whose backgrounds the card paints itself, finding them by object name, so
 * the names set in the constructor and looked up in paintEvent must match.
 */
#include "studio/views/generation/studio_generation_entry_card.h"

#include "studio/views/studio_roles.h"
#include "kit/theme/palettes/studio_palette.h"

#include "kit/animation/clock_animation.h"
#include "kit/animation/repeat_while_shown.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kEntryCardRadius = 20;
constexpr int kEntryCardTile = 48;
constexpr int kEntryCardTileRadius = 14;
// Serves both as the inset of the painted card and as the number of shadow rings, so the two
// change together.
constexpr int kEntryCardLift = 6;
constexpr int kEntryCardMinHeight = 200;
constexpr double kEntryCardChipTint = 0.1;
constexpr GeneralText::Overflow kEntryCardCut = GeneralText::Overflow::ellipsis;
constexpr TextFormat kEntryCardBodySmallSecondary{studioRole::secondaryText, typeStep::kBodySmall, 400};
constexpr TextFormat kEntryCardBodySmallTertiary{studioRole::tertiaryText, typeStep::kBodySmall, 400};
constexpr TextFormat kEntryCardCaptionSemiboldAccent{studioRole::accent, typeStep::kCaption, 600};
constexpr TextFormat kEntryCardTitleBold{studioRole::text, typeStep::kTitle, 700};

} // namespace

// "NEW" on the accent, at the pulse's opacity.
class StudioGenerationEntryCard::Badge : public QWidget {
public:
    Badge(const ClockAnimation& pulse, QWidget* parent) : QWidget(parent), pulse_(pulse)
    {
        QFont f = font();
        f.setPixelSize(typeStep::kMicro);
        f.setWeight(QFont::Bold);
        setFont(f);
        // Measured with the bold font set just above, so the text fits with equal padding on both
        // sides.
        setFixedSize(QFontMetrics(f).horizontalAdvance(QStringLiteral("NEW")) + 2 * spaceStep::kXsSm,
                     typeStep::kMicro + 2 * spaceStep::kXs);
    }
    // Maps the pulse onto the upper half of the range, so the badge fades without vanishing: a
    // pulse of 0 gives 0.5, 0.4 gives 0.7 and 1 gives 1.
    double opacity() const { return 0.5 + 0.5 * pulse_.value(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette colours = StudioPalette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Set on the painter rather than on a colour, so the pill and its text fade together.
        p.setOpacity(opacity());
        p.setPen(Qt::NoPen);
        p.setBrush(colours.warning);
        p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        p.setPen(colours.onAccent);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("NEW"));
    }

private:
    // Borrowed from the card, which owns the animation and passes it in when it creates the badge.
    const ClockAnimation& pulse_;
};

StudioGenerationEntryCard::StudioGenerationEntryCard(std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), lift_(std::make_unique<ClockAnimation>(kLiftMs)),
      pulse_(std::make_unique<ClockAnimation>(kPulseMs))
{
    setMinimumHeight(kEntryCardMinHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl, spaceStep::k2xl);
    column->setSpacing(spaceStep::kMd);

    auto* top = new QHBoxLayout;
    top->setSpacing(spaceStep::kMd);
    auto* tile = new QWidget(this);
    tile->setObjectName(QStringLiteral("entryTile"));
    tile->setFixedSize(kEntryCardTile, kEntryCardTile);
    auto* tileLayout = new QHBoxLayout(tile);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    tileLayout->addWidget(materialIcon(material::kAutoAwesome, spaceStep::k2xl, StudioPalette::of(tile).onAccent, tile),
                          0, Qt::AlignCenter);
    top->addWidget(tile, 0, Qt::AlignTop);
    auto* heads = new QVBoxLayout;
    heads->setSpacing(spaceStep::kXs);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(spaceStep::kSm);
    titleRow->addWidget(
        new GeneralText({.text = QStringLiteral("AI 一键生成工作室"), .maxLines = 1, .overflow = kEntryCardCut},
                        kEntryCardTitleBold, this));
    badge_ = new Badge(*pulse_, this);
    titleRow->addWidget(badge_, 0, Qt::AlignVCenter);
    // Takes the spare width, which keeps the badge right beside the title.
    titleRow->addStretch(1);
    heads->addLayout(titleRow);
    heads->addWidget(new GeneralText(
        {.text = QStringLiteral("描述您的需求，AI 自动创建工作室"), .maxLines = 1, .overflow = kEntryCardCut},
        kEntryCardBodySmallSecondary, this));
    top->addLayout(heads, 1);
    column->addLayout(top);
    column->addWidget(new GeneralText(
        {.text = QStringLiteral("只需简单描述您的需求，AI 将自动为您创建完整的工作室配置，包括成员、能力和协作模式。"),
         .maxLines = 2,
         .overflow = kEntryCardCut},
        kEntryCardBodySmallTertiary, this));
    // Pushes the chip to the bottom edge when the card is taller than its contents.
    column->addStretch(1);
    auto* chip = new QWidget(this);
    chip->setObjectName(QStringLiteral("entryChip"));
    auto* chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(spaceStep::kMd, spaceStep::kXsSm, spaceStep::kMd, spaceStep::kXsSm);
    chipRow->addWidget(
        new GeneralText({.text = QStringLiteral("点击开始创建"), .maxLines = 1, .overflow = kEntryCardCut},
                        kEntryCardCaptionSemiboldAccent, chip));
    // Left alignment keeps the chip as narrow as its text; otherwise the pill would span the
    // column.
    column->addWidget(chip, 0, Qt::AlignLeft);

    lift_->setOnTick([this] { update(); });
    pulse_->setOnTick([this] { badge_->update(); });
    // Made last, once the badge and the tick callback that the pulse relies on are in place.
    pulsing_ = std::make_unique<RepeatWhileShown>(this, *pulse_);
}

// Defined here, where the animation types are complete, as unique_ptr needs in order to delete
// them.
StudioGenerationEntryCard::~StudioGenerationEntryCard() = default;

double StudioGenerationEntryCard::badgeOpacity() const
{
    return badge_->opacity();
}

// Gives the progress before easing; paintEvent applies the ease-out curve to it.
double StudioGenerationEntryCard::lift() const
{
    return lift_->value();
}

void StudioGenerationEntryCard::hoverChanged(bool hovered)
{
    if (hovered)
        lift_->forward();
    else
        lift_->reverse();
    TapArea::hoverChanged(hovered);
}

void StudioGenerationEntryCard::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    const double t = ClockAnimation::easeOut().valueForProgress(lift_->value());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves 6 px free at the left, right and bottom and 3 px at the top, the margin in which the
    // shadow rings show.
    const QRectF card = QRectF(rect()).adjusted(kEntryCardLift, kEntryCardLift / 2.0, -kEntryCardLift, -kEntryCardLift);
    p.setPen(Qt::NoPen);
    // Paints the shadow from the widest ring inwards. The fills overlap, so the shade deepens
    // towards the card: at full lift the ring at 6 has alpha of about 0.008 and the ring at 1 has
    // 0.05. At rest t is 0 and the loop is skipped.
    for (int i = kEntryCardLift; i >= 1 && t > 0; --i) {
        QColor ring = colours.accent;
        ring.setAlphaF(float(0.05 * t / i));
        p.setBrush(ring);
        // Each ring is shifted 2 px down, so the widest reaches 4 px above the card and 8 px below
        // it. The radius grows with the ring to keep the corners parallel.
        p.drawRoundedRect(card.adjusted(-i, -i + 2, i, i + 2), kEntryCardRadius + i, kEntryCardRadius + i);
    }
    QLinearGradient fill(card.topLeft(), card.bottomRight());
    QColor tint = colours.accent;
    tint.setAlphaF(colours.isDark ? 0.14f : 0.06f);
    fill.setColorAt(0, colours.card);
    fill.setColorAt(1, tint);
    // The gradient ends in a translucent tint, so the card colour goes underneath first; without
    // it the shadow rings would show through.
    p.setBrush(colours.card);
    p.drawRoundedRect(card, kEntryCardRadius, kEntryCardRadius);
    p.setBrush(fill);
    QColor border = colours.accent;
    border.setAlphaF(float(0.2 + 0.4 * t));
    // The border strengthens with the lift: alpha 0.2 and 1 px at rest, 0.4 and 1.5 px halfway,
    // 0.6 and 2 px at full lift.
    p.setPen(QPen(border, 1 + t));
    p.drawRoundedRect(card, kEntryCardRadius, kEntryCardRadius);

    // The tile is a direct child, so its geometry is already in the card's coordinates. Children
    // paint after their parent, which puts the icon on top of this gradient.
    if (auto* tile = findChild<QWidget*>(QStringLiteral("entryTile"))) {
        QLinearGradient g(tile->geometry().topLeft(), tile->geometry().bottomRight());
        g.setColorAt(0, colours.accent);
        g.setColorAt(1, colours.accentDeep);
        // Drops the border pen set for the card, which would otherwise outline the tile.
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(tile->geometry()), kEntryCardTileRadius, kEntryCardTileRadius);
    }
    if (auto* chip = findChild<QWidget*>(QStringLiteral("entryChip"))) {
        // A pill, round at the height of its text.
        const QRectF box(chip->geometry());
        paintTintedChip(p, box, colours.accent, box.height() / 2, kEntryCardChipTint);
    }
}

} // namespace mofan
