/*
 * Draws one studio as a tappable card and words the age of its last change. The constructor takes
 * the studio over, lays out labels, status dot, avatar stack and badges once, and keeps pointers
 * to the widgets the getters hand out or read; Qt's parent ownership deletes them with the card.
 * Hover runs one way: hoverChanged sends the clock forward or back, its ticks ask for a repaint,
 * and paintEvent works out shadow, fill and border from the clock's current value. The card paints
 * just its own surface, and the child widgets draw on top of it.
 */
#include "studio/views/home/studio_card.h"

#include "studio/views/entrance_animation.h"
#include "studio/views/letter_avatar.h"
#include "studio/views/member_avatar_stack.h"
#include "studio/views/studio_roles.h"
#include "kit/theme/palettes/studio_palette.h"

#include "core/clock/clock.h"
#include "kit/animation/clock_animation.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>

#include <algorithm>
#include <QPainter>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kStudioCardRadius = 16;
constexpr int kStudioCardAvatar = 48;
constexpr int kStudioCardAvatarRadius = 12;
constexpr int kStudioCardDot = 12;
// The dot with room for its halo.
constexpr int kStudioCardDotBox = kStudioCardDot + spaceStep::kSm;
constexpr int kStudioCardBadgeIcon = 14;
constexpr int kStudioCardBadgeRadius = 12;
constexpr int kStudioCardBadgeWidth = spaceStep::k2xl + spaceStep::kXs;
constexpr int kStudioCardBadgeHeight = spaceStep::k2xl;
constexpr double kStudioCardBadgeTint = 0.1;
constexpr double kStudioCardBadgeBorder = 0.3;
constexpr int kStudioCardShadow = 4;
constexpr qint64 kMsPerMinute = 60 * 1000;
constexpr GeneralText::Overflow kStudioCardCut = GeneralText::Overflow::ellipsis;
constexpr TextFormat kStudioCardBodySecondary{studioRole::secondaryText, typeStep::kBody, 400};
constexpr TextFormat kStudioCardCaptionMedium{studioRole::text, typeStep::kCaption, 500};
constexpr TextFormat kStudioCardCaptionSecondary{studioRole::secondaryText, typeStep::kCaption, 400};
// The secondary text at 70 % of its opacity: the task count under the member count.
QColor studioCardFaintText(const AppTheme& theme)
{
    // Scales the alpha the palette colour already has instead of replacing it: 0.8 becomes 0.56,
    // an opaque colour 0.7.
    QColor colour = StudioPalette::of(theme).secondaryText;
    colour.setAlphaF(float(colour.alphaF() * 0.7));
    return colour;
}

// Holds the function, not a colour, so the format stays constexpr while the faint tone still
// depends on the theme passed in.
constexpr TextFormat kStudioCardTasks{studioCardFaintText, typeStep::kCaptionSmall, 400};
constexpr TextFormat kStudioCardTitleBold{studioRole::text, typeStep::kTitle, 700};

class StudioStatusDot : public QWidget {
public:
    StudioStatusDot(StudioStatus status, QWidget* parent) : QWidget(parent), status_(status)
    {
        setFixedSize(kStudioCardDotBox, kStudioCardDotBox);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The enum's value is the index, so the palette's studioStatus entries must stand in the
        // order of StudioStatus and cover its values.
        const QColor colour = StudioPalette::of(this).studioStatus[std::size_t(status_)];
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // Starts 4 px in because the widest halo ring grows 4 px to each side and so spans 0 to 20
        // in both directions.
        const QRectF dot(4, 4, kStudioCardDot, kStudioCardDot);
        // Goes from the widest ring to the narrowest with alphas 0.03, 0.04, 0.06 and 0.12. The
        // rings overlap, so the glow gathers towards the dot, which is painted last to cover the
        // middle.
        for (int i = 4; i >= 1; --i) {
            QColor glow = colour;
            glow.setAlphaF(float(0.12 / i));
            p.setBrush(glow);
            p.drawEllipse(dot.adjusted(-i, -i, i, i));
        }
        p.setBrush(colour);
        p.drawEllipse(dot);
    }

private:
    StudioStatus status_;
};

// An enabled system capability: its icon on a light blue chip; an empty box
// of the same size for an entry without its capability record.
QWidget* capabilityBadge(const Nullable<SystemCapability>& capability, QWidget* parent)
{
    // The blank widget keeps badges_ at one entry per enabled capability and holds the place in
    // the row.
    if (!capability) {
        auto* empty = new QWidget(parent);
        empty->setFixedSize(kStudioCardBadgeWidth, kStudioCardBadgeHeight);
        return empty;
    }
    // Types other than webCrawl get the search icon, so a new type shows that one until it has a
    // case here.
    const int icon = capability->type == SystemCapabilityType::webCrawl ? material::kLanguage : material::kSearch;
    // Halves what the fixed size leaves around the icon; the integer division drops an odd pixel,
    // so 19 px left over gives 9 a side.
    const int padX = (kStudioCardBadgeWidth - kStudioCardBadgeIcon) / 2;
    const int padY = (kStudioCardBadgeHeight - kStudioCardBadgeIcon) / 2;
    auto* badge = new TintedChip({.padding = QMargins(padX, padY, padX, padY),
                                  .radius = kStudioCardBadgeRadius,
                                  .opacity = kStudioCardBadgeTint,
                                  .role = studioChip::accent,
                                  .borderWidth = 1,
                                  .borderOpacity = kStudioCardBadgeBorder},
                                 {materialIcon(icon, kStudioCardBadgeIcon, StudioPalette::of(parent).accent)}, parent);
    badge->setFixedSize(kStudioCardBadgeWidth, kStudioCardBadgeHeight);
    badge->setToolTip(QStringLiteral("已启用") + capability->displayName);
    return badge;
}

} // namespace

QString formatStudioUpdateTime(const QDateTime& t)
{
    // Each unit is cut down from the smaller one, never rounded up: 59 s gives 0 minutes, 90
    // minutes give 1 hour, 47 hours give 1 day.
    const qint64 ms = elapsedMsSince(t, Clock::instance().now());
    const qint64 minutes = ms / kMsPerMinute;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    if (days < 1) {
        if (hours != 0)
            return QString::number(hours) + QStringLiteral("小时前");
        return QString::number(minutes) + QStringLiteral("分钟前");
    }
    if (days < 30)
        return QString::number(days) + QStringLiteral("天前");
    // Converted to local time first, since the same instant can fall on another day elsewhere. The
    // year is not part of the text.
    const QDate date = t.toLocalTime().date();
    return QString::number(date.month()) + QStringLiteral("/") + QString::number(date.day());
}

StudioCard::StudioCard(AIStudio studio, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), studio_(std::move(studio)), hover_(std::make_unique<ClockAnimation>(kHoverMs))
{
    // From here on the studio is read through studio_, because the parameter has been moved from.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spaceStep::kXl, spaceStep::kXl, spaceStep::kXl, spaceStep::kXl);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    // The avatar widget carries a shadow margin of its own, so that margin is taken off the gap
    // here and off the one below the row, and added above the name to line it up with the visible
    // tile.
    top->setSpacing(spaceStep::kMd - LetterAvatar::kShadowMargin);
    auto* avatar = new LetterAvatar(studio_.name, kStudioCardAvatar, kStudioCardAvatarRadius, this);
    top->addWidget(avatar, 0, Qt::AlignTop);
    auto* naming = new QVBoxLayout;
    naming->setContentsMargins(0, LetterAvatar::kShadowMargin, 0, 0);
    naming->setSpacing(spaceStep::kXs);
    naming->addWidget(
        new GeneralText({.text = studio_.name, .maxLines = 2, .overflow = kStudioCardCut}, kStudioCardTitleBold, this));
    time_ =
        new GeneralText({.text = formatStudioUpdateTime(studio_.updatedAt), .maxLines = 1, .overflow = kStudioCardCut},
                        kStudioCardCaptionSecondary, this);
    naming->addWidget(time_);
    top->addLayout(naming, 1);
    top->addWidget(new StudioStatusDot(studio_.status, this), 0, Qt::AlignTop);
    column->addLayout(top);

    // Without a description its two gaps go as well, and the stretch below is what separates the
    // rows.
    if (!studio_.description.isEmpty()) {
        column->addSpacing(spaceStep::kLg - LetterAvatar::kShadowMargin);
        column->addWidget(
            new GeneralText({.text = studio_.description, .maxLines = 4, .overflow = kStudioCardCut, .lineHeight = 1.5},
                            kStudioCardBodySecondary, this));
        column->addSpacing(spaceStep::kLg);
    }
    // Takes up spare height, so the bottom row stays at the card's lower edge however short the
    // description is.
    column->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(spaceStep::kMd);
    // With no members stack_ stays null, which callers of avatarStack() must expect; the count
    // still reads 0.
    if (!studio_.members.empty()) {
        stack_ = new MemberAvatarStack(QList<AIStudioMember>(studio_.members.begin(), studio_.members.end()), 40, 0.33,
                                       this);
        bottom->addWidget(stack_, 0, Qt::AlignVCenter);
    }
    auto* counts = new QVBoxLayout;
    counts->setSpacing(spaceStep::k2xs);
    members_ = new GeneralText({.text = QString::number(studio_.members.size()) + QStringLiteral(" 成员"),
                                .maxLines = 1,
                                .overflow = kStudioCardCut},
                               kStudioCardCaptionMedium, this);
    tasks_ = new GeneralText({.text = QString::number(studio_.completedTasksCount) + QStringLiteral(" 个任务完成"),
                              .maxLines = 1,
                              .overflow = kStudioCardCut},
                             kStudioCardTasks, this);
    counts->addWidget(members_);
    counts->addWidget(tasks_);
    bottom->addLayout(counts);
    bottom->addStretch(1);
    for (const StudioSystemCapability& enable : studio_.systemCapabilityEnables) {
        if (!enable.isEnabled)
            continue;
        QWidget* badge = capabilityBadge(enable.systemCapability, this);
        badges_.append(badge);
        // The spacer holds the difference between the wanted kSm and the row's own kMd, since the
        // row spacing is added before the badge anyway.
        bottom->addSpacing(spaceStep::kSm - bottom->spacing());
        bottom->addWidget(badge, 0, Qt::AlignVCenter);
    }
    column->addLayout(bottom);

    hover_->setOnTick([this] { update(); });
    entrance_ = new EntranceAnimation(this);
}

// Defined here, where ClockAnimation is complete: the header just forward-declares it, and the
// unique_ptr needs the full type to delete it.
StudioCard::~StudioCard() = default;

QString StudioCard::timeText() const
{
    return time_->text();
}

QString StudioCard::memberCountText() const
{
    return members_->text();
}

QString StudioCard::tasksText() const
{
    return tasks_->text();
}

void StudioCard::hoverChanged(bool hovered)
{
    if (hovered)
        hover_->forward();
    else
        hover_->reverse();
    TapArea::hoverChanged(hovered);
}

void StudioCard::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    const double t = hover_->value();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Keeps 1 px free around the card and the shadow's 4 px below it, so the lowest ring ends
    // inside the widget.
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1 - kStudioCardShadow);
    p.setPen(Qt::NoPen);
    // Ring i reaches i px down and i / 2 px to each side. At full hover the alphas run 0.02,
    // 0.027, 0.04, 0.08 from the outside in; at rest the loop is skipped.
    for (int i = kStudioCardShadow; i >= 1 && t > 0; --i) {
        QColor ring = colours.shadow;
        ring.setAlphaF(float(0.08 * t / i));
        p.setBrush(ring);
        p.drawRoundedRect(card.adjusted(-i / 2.0, 0, i / 2.0, i), kStudioCardRadius, kStudioCardRadius);
    }
    const QColor rest = colours.studioCard, lifted = colours.studioCardHover;
    // Blends channel by channel from rest to lifted; fromRgbF without an alpha gives an opaque
    // fill, whatever alpha the two palette colours have.
    const QColor fill = QColor::fromRgbF(rest.redF() + (lifted.redF() - rest.redF()) * float(t),
                                         rest.greenF() + (lifted.greenF() - rest.greenF()) * float(t),
                                         rest.blueF() + (lifted.blueF() - rest.blueF()) * float(t));
    QColor border = colours.text;
    // The border's alpha climbs from 0.1 at rest to 0.3 at full hover.
    border.setAlphaF(float(0.1 + 0.2 * t));
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(card, kStudioCardRadius, kStudioCardRadius);
}

} // namespace mofan
