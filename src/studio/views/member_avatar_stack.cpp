/*
 * Draws a few overlapping member avatars with a count badge, and holds the member helpers (name,
 * picture, glyph, status colour) they paint with. The stack builds its avatars and badge once in
 * its constructor; from then on its spread animation calls place(), which moves them and resizes
 * the stack on each tick. Each avatar runs its own hover animation, which only repaints it at
 * another scale. The margin handed from the stack to its avatars ties the two together, since
 * positions and sizes on both sides count on it.
 */
#include "studio/views/member_avatar_stack.h"

#include "kit/theme/palettes/studio_palette.h"

#include "core/config/asset_path.h"
#include "kit/animation/clock_animation.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/type_steps.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <memory>
#include <optional>

namespace mofan {

namespace {

constexpr double kMemberAvatarIconShare = 0.5;
constexpr double kMemberAvatarDotShare = 0.25;
constexpr double kMemberAvatarDotBorder = 1.5;
constexpr double kMemberAvatarPictureHover = 1.05;
constexpr int kMemberAvatarBadgeText = 8; // smaller than any type step: it sits in a 20 px circle
// How far the badge sticks out past the box's right and bottom edges; the stack's margin is kept
// larger than this so the badge isn't cut off.
constexpr int kMemberAvatarBadgeBeyond = 2;

class MemberStackBadge : public QWidget {
public:
    MemberStackBadge(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text))
    {
        setFixedSize(MemberAvatarStack::kBadgeSize, MemberAvatarStack::kBadgeSize);
    }
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette colours = StudioPalette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colours.border, 1));
        p.setBrush(colours.cardRaised);
        // The half-pixel inset keeps the 1 px outline, which is centred on its path, inside the
        // widget.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        QFont font = this->font();
        font.setPixelSize(kMemberAvatarBadgeText);
        font.setWeight(QFont::DemiBold);
        p.setFont(font);
        p.setPen(colours.text);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, text_);
    }

private:
    QString text_;
};

} // namespace

QString memberDisplayName(const AIStudioMember& member, const QString& fallback)
{
    // An empty nickname counts as a missing one, so the search goes on to the virtual human's
    // name.
    if (member.nickname && !member.nickname->isEmpty())
        return *member.nickname;
    if (member.virtualHuman && !member.virtualHuman->name.isEmpty())
        return member.virtualHuman->name;
    return fallback;
}

QImage memberPicture(const AIStudioMember& member)
{
    if (!member.virtualHuman || !member.virtualHuman->animation || member.virtualHuman->animation->isEmpty())
        return {};
    // The text comes from the server: only a picture we ship is read.
    const std::optional<QString> file = bundledAssetFilePath(*member.virtualHuman->animation);
    // A file that can't be decoded gives a null image as well, so callers need only test isNull()
    // to choose the person icon.
    return file ? QImage(*file) : QImage();
}

QPixmap personGlyph(int size, const QColor& colour, qreal devicePixelRatio)
{
    // The icon is a widget without a parent, used only to render into the picture, so the
    // unique_ptr has to delete it.
    std::unique_ptr<SvgIcon> icon(materialIcon(material::kPerson, size, colour));
    icon->resize(size, size);
    // A size of 20 at ratio 2 makes 40 x 40 device pixels; with the ratio set on the picture it
    // still measures 20 logical pixels when drawn.
    QPixmap picture(QSize(size, size) * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    // A new QPixmap holds undefined pixels, so it is cleared before the icon is rendered.
    // DrawChildren alone leaves out the widget background, which would fill the see-through parts.
    picture.fill(Qt::transparent);
    icon->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

QColor memberStatusColour(AIStudioMemberStatus status, const QWidget* widget)
{
    // The enum's value is the index, so the palette's memberStatus entries must stay in the order
    // of AIStudioMemberStatus.
    return StudioPalette::of(widget).memberStatus[std::size_t(status)];
}

// The picture is read from member_, not from the parameter, which has been moved from by then;
// member_ must therefore stay declared before picture_.
MemberHoverAvatar::MemberHoverAvatar(AIStudioMember member, int size, int margin, QWidget* parent)
    : QWidget(parent), member_(std::move(member)), size_(size), margin_(margin),
      picture_(memberPicture(member_)), hover_(std::make_unique<ClockAnimation>(kHoverMs))
{
    setFixedSize(size_ + 2 * margin_, size_ + 2 * margin_);
    setAttribute(Qt::WA_TranslucentBackground);
    setToolTip(memberDisplayName(member_));
    hover_->setOnTick([this] { update(); });
}

MemberHoverAvatar::~MemberHoverAvatar() = default;

double MemberHoverAvatar::scale() const
{
    return 1.0 + (kHoverScale - 1.0) * ClockAnimation::easeInOut().valueForProgress(hover_->value());
}

void MemberHoverAvatar::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    hover_->forward();
    update();
    QWidget::enterEvent(event);
}

void MemberHoverAvatar::leaveEvent(QEvent* event)
{
    hovered_ = false;
    hover_->reverse();
    update();
    QWidget::leaveEvent(event);
}

void MemberHoverAvatar::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    const QColor status = memberStatusColour(member_.status, this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // Moving to the centre, scaling and moving back makes the avatar grow evenly on all sides; the
    // widget keeps its size and the growth goes into the margin.
    p.translate(centre);
    p.scale(scale(), scale());
    p.translate(-centre);
    const QRectF circle(margin_, margin_, size_, size_);

    p.setPen(Qt::NoPen);
    for (int i = margin_; i >= 1; --i) {
        QColor ring = status;
        // The outer rings are the faintest: 0.12 / 3 = 0.04 for the third, 0.12 for the innermost.
        // They overlap, so the glow thickens towards the circle.
        ring.setAlphaF(float(0.12 / i));
        p.setBrush(ring);
        p.drawEllipse(circle.adjusted(-i, -i + 1, i, i + 1));
    }
    QLinearGradient gradient(circle.topLeft(), circle.bottomRight());
    gradient.setColorAt(0, colours.accent);
    gradient.setColorAt(1, colours.accentDeep);
    p.setBrush(gradient);
    p.drawEllipse(circle);

    p.save();
    QPainterPath clip;
    clip.addEllipse(circle);
    p.setClipPath(clip);
    if (!picture_.isNull()) {
        const double zoom = hovered_ ? kMemberAvatarPictureHover : 1.0;
        // The picture covers the whole circle and the clip cuts the rest: unhovered, 200 x 100 in
        // a 40 px circle becomes 80 x 40, centred, losing 20 px at the left and right.
        const QSizeF cover = QSizeF(picture_.size()).scaled(circle.size() * zoom, Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(circle.center() - QPointF(cover.width() / 2, cover.height() / 2), cover), picture_);
    }
    // The clip must be gone before the status dot is drawn, since the dot sits in the corner of
    // the bounding square and reaches past the circle.
    p.restore();
    if (picture_.isNull()) {
        if (glyph_.isNull()) {
            // The person icon's picture, drawn once.
            glyph_ = personGlyph(int(size_ * kMemberAvatarIconShare), colours.onAccent, devicePixelRatioF());
        }
        const QPixmap& glyph = glyph_;
        p.drawPixmap(QPointF(circle.center().x() - glyph.deviceIndependentSize().width() / 2,
                             circle.center().y() - glyph.deviceIndependentSize().height() / 2),
                     glyph);
    }

    const double dot = size_ * kMemberAvatarDotShare;
    const QRectF dotRect(circle.right() - dot, circle.bottom() - dot, dot, dot);
    p.setPen(QPen(colours.card, kMemberAvatarDotBorder));
    p.setBrush(status);
    p.drawEllipse(dotRect);
}

// The margin takes the larger of two needs, each with a spare pixel: half the growth of a hovered
// avatar and the badge's overhang. At 50 px the growth is 2.5 a side, rounded up to 3, so the
// margin is 4; at 10 px the badge decides and it is 3.
MemberAvatarStack::MemberAvatarStack(QList<AIStudioMember> members, int avatarSize, double overlap, QWidget* parent)
    : QWidget(parent), members_(std::move(members)), size_(avatarSize), step_(1.0 - overlap),
      margin_(std::max(int(std::ceil(avatarSize * (MemberHoverAvatar::kHoverScale - 1.0) / 2)) + 1,
                       kMemberAvatarBadgeBeyond + 1)),
      spread_(std::make_unique<ClockAnimation>(kSpreadMs))
{
    setAttribute(Qt::WA_TranslucentBackground);
    const qsizetype shown = std::min<qsizetype>(kMaxShown, members_.size());
    // Later children lie above earlier ones, so each avatar overlaps the one to its left.
    for (qsizetype i = 0; i < shown; ++i)
        avatars_.append(new MemberHoverAvatar(members_[i], size_, margin_, this));
    // Five members leave 2 for the badge; with three or fewer no badge is made and badge_ stays
    // null.
    rest_ = int(members_.size() - shown);
    if (rest_ > 0) {
        auto* badge = new MemberStackBadge(QStringLiteral("+") + QString::number(rest_), this);
        badge->setToolTip(QStringLiteral("还有 ") + QString::number(rest_) + QStringLiteral(" 个成员"));
        badge_ = badge;
    }
    spread_->setOnTick([this] { place(); });
    // No tick has come yet, so the first placing is done by hand, after the avatars, badge and
    // animation it reads exist.
    place();
}

MemberAvatarStack::~MemberAvatarStack() = default;

double MemberAvatarStack::hoverValue() const
{
    return 1.0 + (kSpread - 1.0) * ClockAnimation::easeInOut().valueForProgress(spread_->value());
}

double MemberAvatarStack::stackWidth() const
{
    // An empty stack still takes one avatar's width. Three avatars of 40 px at the default overlap
    // need (40 + 2 x 0.67 x 40) = 93.6 px at rest and 112.32 px fully spread.
    const qsizetype shown = avatars_.size();
    if (shown <= 1)
        return size_ * hoverValue();
    return (size_ + double(shown - 1) * step_ * size_) * hoverValue();
}

QString MemberAvatarStack::badgeText() const
{
    return badge_ ? static_cast<MemberStackBadge*>(badge_)->text() : QString();
}

void MemberAvatarStack::place()
{
    const double h = hoverValue();
    // Each avatar widget carries the margin itself, so x = 0 puts the first circle at margin_. The
    // third of 40 px avatars moves from 54 to 64 as the stack spreads.
    for (qsizetype i = 0; i < avatars_.size(); ++i)
        avatars_[i]->move(int(std::lround(double(i) * step_ * size_ * h)), 0);
    const int boxRight = margin_ + int(std::ceil(stackWidth()));
    const int boxBottom = margin_ + size_;
    if (badge_) {
        badge_->move(boxRight + kMemberAvatarBadgeBeyond - kBadgeSize, boxBottom + kMemberAvatarBadgeBeyond - kBadgeSize);
        badge_->raise();
    }
    // The fixed size follows the spread, so a layout around the stack is asked to make room on
    // each tick that changes the width.
    setFixedSize(boxRight + margin_, boxBottom + margin_);
}

void MemberAvatarStack::enterEvent(QEnterEvent* event)
{
    // Qt sends the stack no leave event when the pointer passes onto a child avatar, so it stays
    // spread while single avatars grow and shrink.
    spread_->forward();
    QWidget::enterEvent(event);
}

void MemberAvatarStack::leaveEvent(QEvent* event)
{
    spread_->reverse();
    QWidget::leaveEvent(event);
}

} // namespace mofan
