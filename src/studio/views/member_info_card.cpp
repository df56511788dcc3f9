/*
 * Builds a member's overview card from small painted widgets: a status chip, a capability chip, a
 * picture tile and the text rows. The card makes them once from its copy of the member and lays
 * them out; after that only its width changes the arrangement, by turning one box layout from a
 * row into a column. Free functions turn the join time and the capability counts into text, state
 * and colour, and the chip builds on them. Colours are mostly read from the palette while
 * painting, whereas the child icons and labels that store a colour are set again by restyle() when
 * the palette changes.
 */
#include "studio/views/member_info_card.h"

#include "studio/views/member_avatar_stack.h"
#include "kit/theme/palettes/studio_palette.h"

#include "core/clock/clock.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace mofan {

namespace {
constexpr TextFormat kMemberCardHeading{studioRole::text, typeStep::kHeadlineSmall, 700};
constexpr TextFormat kMemberCardName{studioRole::text, typeStep::kHeadline, 700};
constexpr TextFormat kMemberCardRole{studioRole::secondaryText, typeStep::kSubtitle, 400};
constexpr TextFormat kMemberCardJoined{studioRole::tertiaryText, typeStep::kBody, 400};

constexpr int kMemberCardRadius = 16;
constexpr int kMemberCardPadding = spaceStep::k2xl;
constexpr int kMemberCardTile = 40;
constexpr int kMemberCardTileRadius = 12;
constexpr int kMemberCardPictureRadius = 20;
constexpr int kMemberCardDot = 20;
constexpr int kMemberCardDotBorder = 2;
constexpr int kMemberCardPlaceholderIcon = 40;
constexpr int kMemberCardStatusDot = 8;
// What the name with its status, the role and the join time need beside the picture.
constexpr int kMemberCardFactsWidth = 200;
constexpr int kMemberChipIcon = 14;
constexpr int kMemberChipRadius = 12;
// The chips' tint and line; a count of no capabilities takes half of each.
constexpr double kMemberChipFill = 0.1;
constexpr double kMemberChipLine = 0.2;
constexpr double kMemberStatusChipLine = 0.3;

// Works on its own copy, so the palette colour passed in keeps its opacity.
QColor withAlpha(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}

// The 40 px accent tile with the member icon.
class MemberCardTile : public QWidget {
public:
    explicit MemberCardTile(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(kMemberCardTile, kMemberCardTile);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Made without a colour; restyle() below gives it the accent.
        icon_ = materialIcon(material::kGroups, spaceStep::kXl, QColor(), this);
        layout->addWidget(icon_, 0, Qt::AlignCenter);
        restyle();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        // The icon stores its colour and would keep the old theme's accent; the tile behind it
        // needs no such step, as paintEvent reads the palette afresh.
        if (event->type() == QEvent::PaletteChange)
            restyle();
        QWidget::changeEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        paintTintedChip(p, QRectF(rect()), StudioPalette::of(this).accent, kMemberCardTileRadius);
    }

private:
    void restyle() { icon_->setColor(StudioPalette::of(this).accent); }
    SvgIcon* icon_;
};

} // namespace

// The width is measured once from the label, which is enough because the status is fixed for the
// chip's life. The font is set on the widget first, so the painter later uses the same font that
// was measured.
MemberStatusChip::MemberStatusChip(AIStudioMemberStatus status, QWidget* parent) : QWidget(parent), status_(status)
{
    QFont f = font();
    f.setPixelSize(typeStep::kCaption);
    f.setWeight(QFont::DemiBold);
    setFont(f);
    const int textWidth = QFontMetrics(f).horizontalAdvance(label());
    // From left to right: padding, dot, gap, text, padding. paintEvent places the dot and the text
    // by the same sums, so a change here has to be made there too.
    setFixedSize(spaceStep::kSmMd + kMemberCardStatusDot + spaceStep::kXsSm + textWidth + spaceStep::kSmMd,
                 spaceStep::kXl + spaceStep::kXs);
}

QString MemberStatusChip::label() const
{
    return memberStatusLabel(status_);
}

void MemberStatusChip::paintEvent(QPaintEvent*)
{
    const QColor colour = memberStatusColour(status_, this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half the height as radius gives the chip fully round ends.
    paintTintedChip(p, QRectF(rect()), colour, (height() - 1) / 2.0, kMemberChipFill, 1, kMemberStatusChipLine);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double dotTop = (height() - kMemberCardStatusDot) / 2.0;
    p.drawEllipse(QRectF(spaceStep::kSmMd, dotTop, kMemberCardStatusDot, kMemberCardStatusDot));
    p.setPen(colour);
    const int textLeft = spaceStep::kSmMd + kMemberCardStatusDot + spaceStep::kXsSm;
    p.drawText(QRect(textLeft, 0, width() - textLeft, height()), Qt::AlignVCenter | Qt::TextDontClip, label());
}

QString formatMemberJoinTime(const QDateTime& t)
{
    // Calendar days where the user is: yesterday evening is "昨天" however
    // few hours ago it was; a time still to come reads as today.
    const QDateTime local = t.toLocalTime();
    // Dates are compared, not hours: joined on Monday at 23:50 and read on Tuesday at 00:10 gives
    // 1 day and "昨天 23:50". Two to six days read as "n天前"; from the seventh on the full date is
    // shown.
    const qint64 days = std::max<qint64>(0, local.date().daysTo(Clock::instance().now().toLocalTime().date()));
    if (days == 0)
        return QStringLiteral("今天 ") + local.toString(QStringLiteral("HH:mm"));
    if (days == 1)
        return QStringLiteral("昨天 ") + local.toString(QStringLiteral("HH:mm"));
    if (days < 7)
        return QString::number(days) + QStringLiteral("天前");
    return local.toString(QStringLiteral("yyyy/MM/dd"));
}

CapabilityCountState capabilityCountState(std::int64_t total, std::int64_t mounted)
{
    // The total is tested first, so without capabilities the state is none whatever the mounted
    // count says. With a total of 5, 0 mounted gives unmounted and 2 gives mounted.
    if (total <= 0)
        return CapabilityCountState::none;
    return mounted < 1 ? CapabilityCountState::unmounted : CapabilityCountState::mounted;
}

QString capabilityCountText(std::int64_t total, std::int64_t mounted)
{
    // A zero or negative total reads "0/0" under the same test that gives the state none, so text
    // and colour agree. Otherwise 2 of 5 reads "2/5 个能力".
    if (total <= 0)
        return QStringLiteral("0/0 个能力");
    return QString::number(mounted) + QStringLiteral("/") + QString::number(total) + QStringLiteral(" 个能力");
}

QColor capabilityCountColour(CapabilityCountState state, const StudioPalette& colours)
{
    switch (state) {
    case CapabilityCountState::none: return colours.neutral;
    case CapabilityCountState::unmounted: return colours.warning;
    case CapabilityCountState::mounted: return colours.success;
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets compilers
    // warn when a new state isn't handled above.
    return colours.neutral;
}

// state_ is worked out from total_ and mounted_, so both must be declared before it in the class.
MemberCapabilityChip::MemberCapabilityChip(const AIStudioMember& member, QWidget* parent)
    : QWidget(parent), total_(member.totalCapabilities), mounted_(member.mountedCapabilities),
      state_(capabilityCountState(total_, mounted_))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(spaceStep::kSmMd, spaceStep::kXsSm, spaceStep::kSmMd, spaceStep::kXsSm);
    row->setSpacing(spaceStep::kXsSm);
    icon_ = materialIcon(material::kBolt, kMemberChipIcon, QColor(), this);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    GeneralText::Params params;
    params.text = capabilityCountText(total_, mounted_);
    params.fontSize = typeStep::kCaption;
    params.fontWeight = 600;
    label_ = new GeneralText(std::move(params), this);
    // Starts from the label's own font, so the size and weight set through the params survive and
    // only the letter spacing is added.
    QFont spaced = label_->font();
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    label_->setFont(spaced);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    // The bar is painted, not a widget, so the layout must keep its place free. paintEvent puts it
    // at the right edge inside the padding, which is the space reserved here.
    if (hasBar())
        row->addSpacing(spaceStep::kSm + kBarWidth);
    // Maximum keeps the chip from growing beyond its contents in a wider row.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Gives the icon and label their first colours; the icon was made without one.
    restyle();
}

QString MemberCapabilityChip::text() const
{
    return label_->text();
}

QColor MemberCapabilityChip::colour() const
{
    return capabilityCountColour(state_, StudioPalette::of(this));
}

double MemberCapabilityChip::barShare() const
{
    // Guards the division. The clamp below keeps odd counts inside the track: 2 of 5 gives 0.4, 7
    // of 5 gives 1 and a negative count 0.
    if (total_ <= 0)
        return 0;
    return std::clamp(double(mounted_) / double(total_), 0.0, 1.0);
}

void MemberCapabilityChip::restyle()
{
    const QColor c = colour();
    label_->setColor(c);
    static_cast<SvgIcon*>(icon_)->setColor(c);
    update();
}

void MemberCapabilityChip::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        restyle();
    QWidget::changeEvent(event);
}

void MemberCapabilityChip::paintEvent(QPaintEvent*)
{
    const QColor c = colour();
    const bool neutral = state_ == CapabilityCountState::none;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without capabilities the chip steps back, with a fill of 0.05 and a line of 0.1 instead of
    // 0.1 and 0.2.
    paintTintedChip(p, QRectF(rect()), c, kMemberChipRadius, neutral ? kMemberChipFill / 2 : kMemberChipFill, 0.5,
                    neutral ? kMemberChipLine / 2 : kMemberChipLine);
    if (!hasBar())
        return;
    // Measured from the right edge, to fall in the spacing the constructor added after the label.
    const QRectF track(width() - spaceStep::kSmMd - kBarWidth, (height() - kBarHeight) / 2.0, kBarWidth, kBarHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(StudioPalette::of(this).neutral, 0.1));
    p.drawRoundedRect(track, kBarHeight / 2.0, kBarHeight / 2.0);
    // With nothing mounted only the pale track is seen; otherwise the filled part starts at the
    // track's left end and takes its share of the width.
    if (barShare() > 0) {
        p.setBrush(c);
        p.drawRoundedRect(QRectF(track.topLeft(), QSizeF(track.width() * barShare(), track.height())),
                          kBarHeight / 2.0, kBarHeight / 2.0);
    }
}

// Only the status and the picture are taken from the member, so the tile doesn't depend on the
// caller's record afterwards.
MemberPictureTile::MemberPictureTile(const AIStudioMember& member, int size, double radius, QWidget* parent)
    : QWidget(parent), status_(member.status), size_(size), radius_(radius), picture_(memberPicture(member))
{
    // Room for the status dot beyond the picture's corner.
    setFixedSize(size_ + kMemberCardDot / 4, size_ + kMemberCardDot / 4);
}

void MemberPictureTile::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, size_, size_);
    QPainterPath clip;
    clip.addRoundedRect(box, radius_, radius_);
    p.save();
    // Cuts the picture or the gradient to the rounded corners, as both are drawn larger than that
    // shape.
    p.setClipPath(clip);
    if (!picture_.isNull()) {
        // Scaled to cover the box with its proportions kept; what is too wide or too high is lost
        // evenly on both sides.
        const QSizeF cover = QSizeF(picture_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(box.center() - QPointF(cover.width() / 2, cover.height() / 2), cover), picture_);
    } else {
        QLinearGradient gradient(box.topLeft(), box.topRight());
        gradient.setColorAt(0, colours.accent);
        gradient.setColorAt(1, colours.accentDeep);
        p.fillRect(box, gradient);
        if (glyph_.isNull()) {
            glyph_ = personGlyph(kMemberCardPlaceholderIcon, colours.onAccent, devicePixelRatioF());
        }
        const QSizeF g = glyph_.deviceIndependentSize();
        p.drawPixmap(QPointF(box.center().x() - g.width() / 2, box.center().y() - g.height() / 2), glyph_);
    }
    // The dot reaches past the picture's corner, so the clip must be lifted before it is drawn.
    p.restore();
    // The spare pixel at the right and bottom holds the outer half of the 2 px border. For a 100
    // px picture the widget is 105 px and the dot runs from 84 to 104, 4 px beyond the picture.
    const QRectF dot(width() - kMemberCardDot - 1, height() - kMemberCardDot - 1, kMemberCardDot, kMemberCardDot);
    p.setPen(QPen(colours.card, kMemberCardDotBorder));
    p.setBrush(memberStatusColour(status_, this));
    p.drawEllipse(dot);
}

// The parameter is moved into member_, so the body has to read member_ from here on.
MemberInfoCard::MemberInfoCard(AIStudioMember member, std::function<void()> onChanged, QWidget* parent)
    : QWidget(parent), member_(std::move(member)), onChanged_(std::move(onChanged))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMemberCardPadding, kMemberCardPadding, kMemberCardPadding, kMemberCardPadding);
    column->setSpacing(spaceStep::kLg);

    auto* header = new QHBoxLayout;
    header->setSpacing(spaceStep::kMd);
    header->addWidget(new MemberCardTile(this), 0, Qt::AlignVCenter);
    header->addWidget(
        new GeneralText(
            {.text = QStringLiteral("成员概览"), .maxLines = 2, .overflow = GeneralText::Overflow::ellipsis},
            kMemberCardHeading, this),
        1, Qt::AlignVCenter);
    column->addLayout(header);
    // Only holds a 1 px row open in the column. The card's paintEvent finds it by this object name
    // and fills its place, so the name must be the same in both.
    auto* divider = new QWidget(this);
    divider->setObjectName(QStringLiteral("memberCardDivider"));
    divider->setFixedHeight(1);
    column->addWidget(divider);

    // A plain QBoxLayout, because setStacked later changes its direction, which QHBoxLayout is not
    // meant for.
    auto* body = new QBoxLayout(QBoxLayout::LeftToRight);
    body_ = body;
    body->setSpacing(spaceStep::k2xl);
    picture_ = new MemberPictureTile(member_, kPictureSize, kMemberCardPictureRadius, this);
    body->addWidget(picture_, 0, Qt::AlignTop | Qt::AlignLeft);
    auto* facts = new QVBoxLayout;
    facts->setSpacing(spaceStep::kSm);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(spaceStep::kMd);
    // The fallback here replaces the helper's default of "Unknown".
    name_ = new GeneralText({.text = memberDisplayName(member_, QStringLiteral("虚拟成员")),
                             .maxLines = 1,
                             .overflow = GeneralText::Overflow::ellipsis},
                            kMemberCardName, this);
    nameRow->addWidget(name_, 0, Qt::AlignVCenter);
    nameRow->addWidget(new MemberStatusChip(member_.status, this), 0, Qt::AlignVCenter);
    // Takes up the spare width, so the status chip stays right after the name.
    nameRow->addStretch(1);
    facts->addLayout(nameRow);
    // A role that is missing and one that is empty both show "未设置角色".
    const QString role = member_.customRole && !member_.customRole->isEmpty() ? *member_.customRole
                                                                               : QStringLiteral("未设置角色");
    role_ = new GeneralText({.text = role, .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis}, kMemberCardRole,
                            this);
    facts->addWidget(role_);
    auto* joinRow = new QHBoxLayout;
    joinRow->setSpacing(spaceStep::kXsSm);
    auto* joinIcon = materialIcon(material::kEvent, typeStep::kSubtitle, StudioPalette::of(this).tertiaryText, this);
    joinRow->addWidget(joinIcon, 0, Qt::AlignVCenter);
    join_ = new GeneralText({.text = QStringLiteral("加入时间：") + formatMemberJoinTime(member_.joinedAt),
                             .maxLines = 1,
                             .overflow = GeneralText::Overflow::ellipsis},
                            kMemberCardJoined, this);
    joinRow->addWidget(join_, 1, Qt::AlignVCenter);
    facts->addLayout(joinRow);
    chip_ = new MemberCapabilityChip(member_, this);
    // Aligned left so the chip keeps its own width instead of filling the column.
    facts->addWidget(chip_, 0, Qt::AlignLeft);
    facts->addStretch(1);
    body->addLayout(facts, 1);
    column->addLayout(body);
}

bool MemberInfoCard::isStacked() const
{
    // The layout's direction is the only record of the stacking, so there is no second flag to
    // keep in step.
    return body_->direction() == QBoxLayout::TopToBottom;
}

void MemberInfoCard::resizeEvent(QResizeEvent* event)
{
    // In a narrow pane (the minimum window) the facts beside the picture got
    // too little width to show even the name: they go under it instead.
    const int sideBySide = 2 * kMemberCardPadding + kPictureSize + spaceStep::k2xl + kMemberCardFactsWidth;
    setStacked(event->size().width() < sideBySide);
    QWidget::resizeEvent(event);
}

void MemberInfoCard::setStacked(bool stacked)
{
    // Called on each resize, so it leaves at once when nothing changes. Without this, the relayout
    // asked for below could lead to further resizes and signals without end.
    if (stacked == isStacked())
        return;
    body_->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Stacking changes the height the card needs, so the parent's layout is told before the signal
    // goes out; listeners that ask isStacked() already get the new answer.
    updateGeometry();
    Q_EMIT stackingChanged();
}

QString MemberInfoCard::nameText() const
{
    return name_->text();
}

QString MemberInfoCard::roleText() const
{
    return role_->text();
}

QString MemberInfoCard::joinText() const
{
    return join_->text();
}

void MemberInfoCard::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colours.border, 1));
    p.setBrush(colours.card);
    // The outline is centred on its path; the half-pixel inset keeps it whole and sharp at the
    // card's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kMemberCardRadius, kMemberCardRadius);
    // The divider is a direct child, so its geometry is already in the card's coordinates. It
    // paints nothing itself, which leaves the line drawn here visible and in the current theme's
    // border colour.
    if (auto* divider = findChild<QWidget*>(QStringLiteral("memberCardDivider")))
        p.fillRect(divider->geometry(), colours.border);
}

} // namespace mofan
