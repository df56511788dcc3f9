#include "studio/views/detail/studio_overview_tab.h"

#include "studio/views/detail/detail_parts.h"
#include "studio/views/letter_avatar.h"
#include "studio/views/member_avatar_stack.h"
#include "kit/theme/palettes/studio_palette.h"

#include "core/clock/clock.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace mofan {

namespace {

constexpr int kOverviewGap = 24;
constexpr int kOverviewBottom = 32;
constexpr int kOverviewCardGap = 16;
constexpr int kOverviewRowGap = 20;
constexpr int kOverviewCardPad = 20;
constexpr int kOverviewAvatar = 60;
constexpr int kOverviewAvatarRadius = 16;
constexpr int kOverviewMemberAvatar = 44;
// The avatar with its 2 px status ring on each side.
constexpr int kOverviewMemberAvatarBox = kOverviewMemberAvatar + spaceStep::kXs;
constexpr int kOverviewStatusDot = 12;
constexpr qint64 kOverviewMsPerDay = 24LL * 3600 * 1000;

constexpr int kOverviewStatTile = 36;
constexpr int kOverviewStatIcon = 20;
constexpr int kOverviewFactTile = 32;
constexpr int kOverviewMoreTile = 28;
constexpr int kOverviewSmallIcon = 16;
constexpr int kOverviewEmptyIcon = 40;
constexpr double kOverviewMoreTint = 0.15;
constexpr int kOverviewMoreRadius = 8;
constexpr GeneralText::Overflow kOverviewCut = GeneralText::Overflow::ellipsis;
constexpr TextFormat kOverviewBodyLargeSemibold{colourRole::text, typeStep::kBodyLarge, 600};
constexpr TextFormat kOverviewBodyMedium{colourRole::text, typeStep::kBody, 500};
constexpr TextFormat kOverviewBodySmallMediumMuted{detailRole::muted, typeStep::kBodySmall, 500};
constexpr TextFormat kOverviewBodySmallMuted{detailRole::muted, typeStep::kBodySmall, 400};
constexpr TextFormat kOverviewCaptionMuted{detailRole::muted, typeStep::kCaption, 400};
constexpr TextFormat kOverviewHeadlineBold{colourRole::text, typeStep::kHeadline, 700};
constexpr TextFormat kOverviewSubtitleMuted{detailRole::muted, typeStep::kSubtitle, 400};
constexpr TextFormat kOverviewTitleBold{colourRole::text, typeStep::kTitle, 700};
constexpr TextFormat kOverviewMoreText{detailRole::accent, typeStep::kCaption, 600};
constexpr ChipRole kOverviewCountChip{detailRole::accent, detailRole::accent};
// A member status's chip, in AIStudioMemberStatus's order: all, online, offline.
constexpr ChipRole kOverviewStatusChips[] = {chipRole::info, chipRole::success, chipRole::neutral};

QColor overviewMemberStatusColour(const QWidget* widget, AIStudioMemberStatus status)
{
    return StudioPalette::of(widget).memberStatus.at(std::size_t(status));
}

QString overviewOr(const Nullable<QString>& text, const QString& fallback)
{
    return text && !text->isEmpty() ? *text : fallback;
}

class OverviewMemberAvatar : public QWidget {
public:
    OverviewMemberAvatar(const AIStudioMember& member, QWidget* parent)
        : QWidget(parent), status_(member.status), picture_(memberPicture(member))
    {
        setFixedSize(kOverviewMemberAvatarBox, kOverviewMemberAvatarBox);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette fixed = StudioPalette::of(this);
        const QColor status = overviewMemberStatusColour(this, status_);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(2, 2, kOverviewMemberAvatar, kOverviewMemberAvatar);
        QLinearGradient gradient(circle.topLeft(), circle.bottomRight());
        gradient.setColorAt(0, fixed.avatarFrom);
        gradient.setColorAt(1, fixed.avatarTo);
        QColor ring = status;
        ring.setAlphaF(0.3f);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(gradient);
        painter.drawEllipse(circle);
        if (!picture_.isNull()) {
            QPainterPath clip;
            clip.addEllipse(circle.adjusted(1, 1, -1, -1));
            painter.save();
            painter.setClipPath(clip);
            const QImage scaled = picture_.scaled(circle.size().toSize(), Qt::KeepAspectRatioByExpanding,
                                                  Qt::SmoothTransformation);
            painter.drawImage(circle.topLeft(), scaled);
            painter.restore();
        } else {
            const int glyph = 22;
            painter.drawPixmap(QPointF(circle.center().x() - glyph / 2.0, circle.center().y() - glyph / 2.0),
                               personGlyph(glyph, fixed.onAccent, devicePixelRatioF()));
        }
        const QRectF dot(circle.right() - kOverviewStatusDot - 2, circle.bottom() - kOverviewStatusDot - 2,
                         kOverviewStatusDot, kOverviewStatusDot);
        painter.setPen(QPen(StudioPalette::of(this).card, 1.5));
        painter.setBrush(status);
        painter.drawEllipse(dot);
    }

private:
    AIStudioMemberStatus status_;
    QImage picture_;
};

// The "还有 N 个成员" row, light blue under the pointer.
class OverviewMoreRow : public TapArea {
public:
    using TapArea::TapArea;

protected:
    void hoverChanged(bool) override { update(); }
    void paintEvent(QPaintEvent*) override
    {
        if (!underMouse())
            return;
        QColor tint = StudioPalette::of(this).accent;
        tint.setAlphaF(0.08f);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), kOverviewMoreRadius, kOverviewMoreRadius);
    }
};

QWidget* overviewStatCard(int icon, const QString& label, const QString& value, const QString& subtitle,
                          ColourRole colour, QWidget* parent)
{
    auto* card = new DetailCard(parent);
    card->setObjectName(QStringLiteral("StudioStatCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kOverviewCardPad, kOverviewCardPad, kOverviewCardPad, kOverviewCardPad);
    column->setSpacing(spaceStep::kSm);
    auto* top = new QHBoxLayout;
    top->setSpacing(spaceStep::kSmMd);
    top->addWidget(new DetailIconSquare(icon, kOverviewStatTile, kOverviewStatIcon, colour, card));
    top->addWidget(new GeneralText({.text = label, .maxLines = 1, .overflow = kOverviewCut}, kOverviewBodyMedium, card),
                   1);
    column->addLayout(top);
    column->addWidget(new GeneralText({.text = value, .maxLines = 1, .overflow = kOverviewCut},
                                      TextFormat{colour, typeStep::kHeadline, 700}, card));
    column->addWidget(
        new GeneralText({.text = subtitle, .maxLines = 1, .overflow = kOverviewCut}, kOverviewCaptionMuted, card));
    return card;
}

QWidget* overviewFactRow(int icon, const QString& label, const QString& value, ColourRole colour, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spaceStep::kMd);
    line->addWidget(new DetailIconSquare(icon, kOverviewFactTile, kOverviewSmallIcon, colour, row), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(spaceStep::k2xs);
    texts->addWidget(
        new GeneralText({.text = label, .maxLines = 1, .overflow = kOverviewCut}, kOverviewBodyMedium, row));
    texts->addWidget(
        new GeneralText({.text = value, .maxLines = 1, .overflow = kOverviewCut}, kOverviewBodySmallMediumMuted, row));
    line->addLayout(texts, 1);
    return row;
}

} // namespace

QString formatStudioAge(const QDateTime& time)
{
    const qint64 days = (Clock::instance().nowMs() - time.toMSecsSinceEpoch()) / kOverviewMsPerDay;
    if (days <= 0)
        return QStringLiteral("今天");
    if (days < 7)
        return QStringLiteral("%1天前").arg(days);
    if (days < 30)
        return QStringLiteral("%1周前").arg(days / 7);
    const QDate date = time.toLocalTime().date();
    return QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QString formatTimeAgo(const QDateTime& time)
{
    const qint64 ms = Clock::instance().nowMs() - time.toMSecsSinceEpoch();
    const qint64 minutes = ms / 60000;
    if (minutes >= 24 * 60)
        return QStringLiteral("%1天前").arg(minutes / (24 * 60));
    if (minutes >= 60)
        return QStringLiteral("%1小时前").arg(minutes / 60);
    if (minutes < 1)
        return QStringLiteral("刚刚");
    return QStringLiteral("%1分钟前").arg(minutes);
}

int countOnlineMembers(const AIStudio& studio)
{
    return int(std::count_if(studio.members.begin(), studio.members.end(),
                             [](const AIStudioMember& m) { return m.status != AIStudioMemberStatus::offline; }));
}

StudioOverviewTab::StudioOverviewTab(AIStudio studio, std::function<void()> onViewMembers, QWidget* parent)
    : QWidget(parent), studio_(std::move(studio)), onViewMembers_(std::move(onViewMembers))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kOverviewGap, kOverviewGap, kOverviewGap, kOverviewBottom);
    column->setSpacing(kOverviewGap);

    column->addWidget(buildHeaderCard(content));

    addStatistics(column, content);

    // Members preview and facts.
    auto* lower = new QHBoxLayout;
    lower->setSpacing(kOverviewRowGap);
    lower->addWidget(buildMembersCard(), 2, Qt::AlignTop);
    lower->addWidget(buildFactsCard(content), 1, Qt::AlignTop);
    column->addLayout(lower);
    column->addStretch(1);

    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    outer->addWidget(scroll);
}

QWidget* StudioOverviewTab::buildHeaderCard(QWidget* content)
{
    auto* header = new DetailCard(content);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(kOverviewGap, kOverviewGap, kOverviewGap, kOverviewGap);
    headerRow->setSpacing(spaceStep::kXl);
    headerRow->addWidget(new LetterAvatar(studio_.name, kOverviewAvatar, kOverviewAvatarRadius, header), 0,
                         Qt::AlignTop);
    auto* headerTexts = new QVBoxLayout;
    headerTexts->setSpacing(spaceStep::kSm);
    headerTexts->addWidget(new GeneralText({.text = studio_.name, .maxLines = 2, .overflow = kOverviewCut},
                                           kOverviewHeadlineBold, header));
    headerTexts->addWidget(
        new GeneralText({.text = studio_.description, .maxLines = 3, .overflow = kOverviewCut, .lineHeight = 1.5},
                        kOverviewSubtitleMuted, header));
    headerTexts->addWidget(
        detailBadge(QStringLiteral("智能协作"), detailChip::collaboration, material::kAutoAwesome, header), 0,
        Qt::AlignLeft);
    headerRow->addLayout(headerTexts, 1);
    return header;
}

void StudioOverviewTab::addStatistics(QVBoxLayout* column, QWidget* content)
{
    const bool active = studio_.status == StudioStatus::active;
    auto* first = new QHBoxLayout;
    first->setSpacing(kOverviewCardGap);
    first->addWidget(
        overviewStatCard(material::kGroups, QStringLiteral("团队成员"), QString::number(studio_.members.size()),
                         QStringLiteral("%1人在线").arg(countOnlineMembers(studio_)), detailRole::accent, content),
        1);
    first->addWidget(overviewStatCard(material::kTaskCompleted, QStringLiteral("完成任务"),
                                      QString::number(studio_.completedTasksCount), QStringLiteral("累计完成"),
                                      detailRole::completed, content),
                     1);
    first->addWidget(overviewStatCard(material::kPsychology, QStringLiteral("协作模式"), QStringLiteral("智能协作"),
                                      QStringLiteral("智能协作"), detailRole::collaboration, content),
                     1);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(kOverviewCardGap);
    const ColourRole runColour = active ? detailRole::completed : detailRole::outline;
    auto* running = overviewStatCard(active ? material::kPlayCircle : material::kPauseCircle,
                                     QStringLiteral("运行状态"), active ? QStringLiteral("在线") : QStringLiteral("离线"),
                                     formatTimeAgo(studio_.updatedAt), runColour, content);
    running->setObjectName(QStringLiteral("StudioRunningCard"));
    second->addWidget(running, 1);
    second->addWidget(overviewStatCard(material::kToday, QStringLiteral("创建时间"), formatStudioAge(studio_.createdAt),
                                       QStringLiteral("工作室历史"), detailRole::created, content),
                      1);
    column->addLayout(second);
}

QWidget* StudioOverviewTab::buildFactsCard(QWidget* content)
{
    auto* facts = new DetailCard(content);
    auto* factColumn = new QVBoxLayout(facts);
    factColumn->setContentsMargins(kOverviewCardPad, kOverviewCardPad, kOverviewCardPad, kOverviewCardPad);
    factColumn->setSpacing(spaceStep::kLg);
    factColumn->addWidget(new GeneralText(
        {.text = QStringLiteral("工作室设置"), .maxLines = 1, .overflow = kOverviewCut}, kOverviewTitleBold, facts));
    factColumn->addWidget(overviewFactRow(material::kPsychology, QStringLiteral("协作模式"), QStringLiteral("智能协作"),
                                          detailRole::collaboration, facts));
    factColumn->addWidget(overviewFactRow(material::kGroups, QStringLiteral("最大成员数"),
                                          QStringLiteral("%1 人").arg(studio_.settings.maxMembers), detailRole::accent,
                                          facts));
    return facts;
}

QWidget* StudioOverviewTab::buildMembersCard()
{
    auto* card = new DetailCard(this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kOverviewCardPad, kOverviewCardPad, kOverviewCardPad, kOverviewCardPad);
    column->setSpacing(spaceStep::kSm);
    auto* title = new QHBoxLayout;
    title->addWidget(new GeneralText({.text = QStringLiteral("团队成员概览"), .maxLines = 1, .overflow = kOverviewCut},
                                     kOverviewTitleBold, card),
                     1);
    countBadge_ = detailBadge(QStringLiteral("%1 人").arg(studio_.members.size()), kOverviewCountChip, 0, card);
    title->addWidget(countBadge_);
    column->addLayout(title);
    column->addSpacing(spaceStep::kSm);

    if (studio_.members.empty()) {
        auto* empty = new QVBoxLayout;
        empty->setSpacing(spaceStep::kXsSm);
        empty->setContentsMargins(0, spaceStep::k2xl, 0, spaceStep::k2xl);
        empty->addWidget(materialIcon(material::kGroups, kOverviewEmptyIcon,
                                      StudioPalette::of(AppTheme::defaultLight()).muted, card),
                         0, Qt::AlignHCenter);
        empty->addWidget(
            new GeneralText({.text = QStringLiteral("还没有团队成员"), .maxLines = 1, .overflow = kOverviewCut},
                            kOverviewBodyMedium, card),
            0, Qt::AlignHCenter);
        empty->addWidget(
            new GeneralText({.text = QStringLiteral("添加虚拟人开始协作"), .maxLines = 1, .overflow = kOverviewCut},
                            kOverviewCaptionMuted, card),
            0, Qt::AlignHCenter);
        column->addLayout(empty);
        return card;
    }
    const int shown = std::min<int>(kPreviewRows, int(studio_.members.size()));
    for (int i = 0; i < shown; ++i) {
        const AIStudioMember& member = studio_.members.at(std::size_t(i));
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("StudioOverviewMemberRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(spaceStep::kMd);
        line->addWidget(new OverviewMemberAvatar(member, row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(spaceStep::k2xs);
        texts->addWidget(new GeneralText(
            {.text = overviewOr(member.nickname, QStringLiteral("虚拟成员")), .maxLines = 1, .overflow = kOverviewCut},
            kOverviewBodyLargeSemibold, row));
        texts->addWidget(new GeneralText({.text = overviewOr(member.customRole, QStringLiteral("未设置角色")),
                                          .maxLines = 1,
                                          .overflow = kOverviewCut},
                                         kOverviewBodySmallMuted, row));
        line->addLayout(texts, 1);
        line->addWidget(
            detailBadge(memberStatusLabel(member.status), kOverviewStatusChips[std::size_t(member.status)], 0, row));
        column->addWidget(row);
        ++memberRows_;
    }
    const int others = int(studio_.members.size()) - kPreviewRows;
    if (others > 0) {
        more_ = new OverviewMoreRow(onViewMembers_, card);
        more_->setObjectName(QStringLiteral("StudioOverviewMoreRow"));
        auto* line = new QHBoxLayout(more_);
        line->setContentsMargins(spaceStep::kSm, spaceStep::kSm, spaceStep::kSm, spaceStep::kSm);
        line->setSpacing(spaceStep::kSmMd);
        line->addWidget(new DetailIconSquare(material::kMoreHoriz, kOverviewMoreTile, kOverviewSmallIcon,
                                             detailRole::accent, more_, kOverviewMoreTint));
        line->addWidget(
            new GeneralText(
                {.text = QStringLiteral("还有 %1 个成员").arg(others), .maxLines = 1, .overflow = kOverviewCut},
                kOverviewMoreText, more_),
            1);
        column->addWidget(more_);
    }
    return card;
}

} // namespace mofan
