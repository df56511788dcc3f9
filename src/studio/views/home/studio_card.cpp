#include "studio/views/home/studio_card.h"

#include "studio/views/entrance_animation.h"
#include "studio/views/letter_avatar.h"
#include "studio/views/member_avatar_stack.h"
#include "studio/views/studio_text.h"
#include "studio/views/studio_themes.h"

#include "core/clock/clock.h"
#include "kit/animation/clock_animation.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/spacing_steps.h"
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
constexpr int kStudioCardBadgeIcon = 14;
constexpr int kStudioCardBadgeRadius = 12;
constexpr int kStudioCardShadow = 4;
constexpr qint64 kMsPerMinute = 60 * 1000;

class StudioStatusDot : public QWidget {
public:
    StudioStatusDot(StudioStatus status, QWidget* parent) : QWidget(parent), status_(status)
    {
        setFixedSize(kStudioCardDot + 8, kStudioCardDot + 8);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QColor colour = studioPaletteOf(this).studioStatus[std::size_t(status_)];
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF dot(4, 4, kStudioCardDot, kStudioCardDot);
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

// An enabled system capability: its icon on a light blue badge.
class CapabilityBadge : public QWidget {
public:
    CapabilityBadge(const Nullable<SystemCapability>& capability, QWidget* parent) : QWidget(parent)
    {
        setFixedSize(spaceStep::k2xl + spaceStep::kXs, spaceStep::k2xl);
        if (!capability)
            return;
        shows_ = true;
        setToolTip(QStringLiteral("已启用") + capability->displayName);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        const int icon = capability->type == SystemCapabilityType::webCrawl ? material::kLanguage : material::kSearch;
        layout->addWidget(materialIcon(icon, kStudioCardBadgeIcon, StudioPalette::light().accent, this), 0,
                          Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!shows_)
            return;
        QColor fill = studioPaletteOf(this).accent;
        QColor border = fill;
        fill.setAlphaF(0.1f);
        border.setAlphaF(0.3f);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(border, 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kStudioCardBadgeRadius, kStudioCardBadgeRadius);
    }

private:
    bool shows_ = false;
};

} // namespace

QString formatStudioUpdateTime(const QDateTime& t)
{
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
    const QDate date = t.toLocalTime().date();
    return QString::number(date.month()) + QStringLiteral("/") + QString::number(date.day());
}

StudioCard::StudioCard(AIStudio studio, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), studio_(std::move(studio)), hover_(std::make_unique<ClockAnimation>(kHoverMs))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spaceStep::kXl, spaceStep::kXl, spaceStep::kXl, spaceStep::kXl);
    column->setSpacing(0);

    auto* top = new QHBoxLayout;
    top->setSpacing(spaceStep::kMd - LetterAvatar::kShadowMargin);
    auto* avatar = new LetterAvatar(studio_.name, kStudioCardAvatar, kStudioCardAvatarRadius, this);
    top->addWidget(avatar, 0, Qt::AlignTop);
    auto* naming = new QVBoxLayout;
    naming->setContentsMargins(0, LetterAvatar::kShadowMargin, 0, 0);
    naming->setSpacing(spaceStep::kXs);
    naming->addWidget(studioText(studio_.name, typeStep::kTitle, 700, &StudioPalette::text, this, 2));
    time_ = studioText(formatStudioUpdateTime(studio_.updatedAt), typeStep::kCaption, 400, &StudioPalette::secondaryText,
                     this);
    naming->addWidget(time_);
    top->addLayout(naming, 1);
    top->addWidget(new StudioStatusDot(studio_.status, this), 0, Qt::AlignTop);
    column->addLayout(top);

    if (!studio_.description.isEmpty()) {
        column->addSpacing(spaceStep::kLg - LetterAvatar::kShadowMargin);
        column->addWidget(studioText(studio_.description, typeStep::kBody, 400, &StudioPalette::secondaryText, this, 4, Qt::AlignLeft, 1.5));
        column->addSpacing(spaceStep::kLg);
    }
    column->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(spaceStep::kMd);
    if (!studio_.members.empty()) {
        stack_ = new MemberAvatarStack(QList<AIStudioMember>(studio_.members.begin(), studio_.members.end()), 40, 0.33,
                                       this);
        bottom->addWidget(stack_, 0, Qt::AlignVCenter);
    }
    auto* counts = new QVBoxLayout;
    counts->setSpacing(spaceStep::k2xs);
    members_ = studioText(QString::number(studio_.members.size()) + QStringLiteral(" 成员"), typeStep::kCaption, 500,
                        &StudioPalette::text, this);
    tasks_ = studioText(QString::number(studio_.completedTasksCount) + QStringLiteral(" 个任务完成"),
                      typeStep::kCaptionSmall, 400, &StudioPalette::secondaryText, this, 1, Qt::AlignLeft, std::nullopt, 0.7);
    counts->addWidget(members_);
    counts->addWidget(tasks_);
    bottom->addLayout(counts);
    bottom->addStretch(1);
    for (const StudioSystemCapability& enable : studio_.systemCapabilityEnables) {
        if (!enable.isEnabled)
            continue;
        auto* badge = new CapabilityBadge(enable.systemCapability, this);
        badges_.append(badge);
        bottom->addSpacing(spaceStep::kSm - bottom->spacing());
        bottom->addWidget(badge, 0, Qt::AlignVCenter);
    }
    column->addLayout(bottom);

    hover_->setOnTick([this] { update(); });
    entrance_ = new EntranceAnimation(this);
}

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
    const StudioPalette& colours = studioPaletteOf(this);
    const double t = hover_->value();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1 - kStudioCardShadow);
    p.setPen(Qt::NoPen);
    for (int i = kStudioCardShadow; i >= 1 && t > 0; --i) {
        QColor ring = colours.shadow;
        ring.setAlphaF(float(0.08 * t / i));
        p.setBrush(ring);
        p.drawRoundedRect(card.adjusted(-i / 2.0, 0, i / 2.0, i), kStudioCardRadius, kStudioCardRadius);
    }
    const QColor rest = colours.studioCard, lifted = colours.studioCardHover;
    const QColor fill = QColor::fromRgbF(rest.redF() + (lifted.redF() - rest.redF()) * float(t),
                                         rest.greenF() + (lifted.greenF() - rest.greenF()) * float(t),
                                         rest.blueF() + (lifted.blueF() - rest.blueF()) * float(t));
    QColor border = colours.text;
    border.setAlphaF(float(0.1 + 0.2 * t));
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(card, kStudioCardRadius, kStudioCardRadius);
}

} // namespace mofan
