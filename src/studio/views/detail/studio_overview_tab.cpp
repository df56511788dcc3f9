/*
 * Builds the summary tab once, in its constructor, from the studio record it takes over: a
 * scrolling column with a header card, two rows of statistics and a lower row of member preview
 * beside facts. Control leaves the tab through one callback, handed to the row that stands for the
 * members beyond the preview. There is no setter for the record, so other data needs a new tab.
 * Ages are measured against the app clock while the cards are built, and their texts stay as they
 * were written. Colours come either from a function of the theme or from a value fixed at build
 * time.
 */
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
#include "kit/theme/theme_colors_of.h"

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
constexpr int kOverviewMemberAvatar = 44;
constexpr int kOverviewStatusDot = 12;
// One day is 86,400,000 ms, the divisor that turns a clock difference into whole days.
constexpr qint64 kOverviewMsPerDay = 24LL * 3600 * 1000;

using OverviewColour = std::function<QColor(const AppTheme&)>;

// Wraps a plain colour as a function of the theme that ignores its argument. Parts coloured this
// way keep the shade picked when the tab was built, while those given a real function of the theme
// can be asked again.
OverviewColour overviewFixed(QColor colour)
{
    return [colour](const AppTheme&) { return colour; };
}

// Muted where the modes differ: a light grey in the dark theme, a mid grey in the light one.
QColor overviewMuted(const AppTheme& theme)
{
    return StudioPalette::of(theme).muted;
}

// The status's enum value is the index into the palette's list, so that list must hold one colour
// for each status, in the order of the enum.
QColor overviewMemberStatusColour(const QWidget* widget, AIStudioMemberStatus status)
{
    return StudioPalette::of(widget).memberStatus.at(std::size_t(status));
}

// A null text and an empty one are treated alike, so a member saved with a blank nickname still
// gets a readable row.
QString overviewOr(const Nullable<QString>& text, const QString& fallback)
{
    return text && !text->isEmpty() ? *text : fallback;
}

// A member's round picture with a status ring and dot. It keeps just the status and the image,
// both taken at construction, so it does not follow later changes to the member.
class OverviewMemberAvatar : public QWidget {
public:
    OverviewMemberAvatar(const AIStudioMember& member, QWidget* parent)
        : QWidget(parent), status_(member.status), picture_(memberPicture(member))
    {
        // The 4 extra pixels leave 2 on each side of the 44-pixel circle. The ring's pen is 2 wide
        // and reaches 1 pixel outside the circle, so it is not cut off at the widget's edge.
        setFixedSize(kOverviewMemberAvatar + 4, kOverviewMemberAvatar + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The palette is asked on each paint, so the avatar takes the current theme's colours at
        // its next repaint.
        const StudioPalette fixed = StudioPalette::of(this);
        const QColor status = overviewMemberStatusColour(this, status_);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle(2, 2, kOverviewMemberAvatar, kOverviewMemberAvatar);
        QLinearGradient gradient(circle.topLeft(), circle.bottomRight());
        gradient.setColorAt(0, fixed.avatarFrom);
        gradient.setColorAt(1, fixed.avatarTo);
        // The ring uses the status colour at 30% and the dot further down uses it in full, so both
        // change together with the status.
        QColor ring = status;
        ring.setAlphaF(0.3f);
        painter.setPen(QPen(ring, 2));
        painter.setBrush(gradient);
        painter.drawEllipse(circle);
        // The gradient circle is painted first in both cases, so a picture with transparent parts
        // shows it through.
        if (!picture_.isNull()) {
            QPainterPath clip;
            // The ring covers 1 pixel on the inner side of the circle's edge. Shrinking the clip
            // by that pixel keeps the picture from painting over it.
            clip.addEllipse(circle.adjusted(1, 1, -1, -1));
            // The clip must end before the status dot is drawn, hence the save and restore around
            // the picture.
            painter.save();
            painter.setClipPath(clip);
            // Expanding keeps the proportions and fills the circle: a 200x100 picture becomes
            // 88x44, not 44x22, which would leave the gradient showing above or below.
            const QImage scaled = picture_.scaled(circle.size().toSize(), Qt::KeepAspectRatioByExpanding,
                                                  Qt::SmoothTransformation);
            painter.drawImage(circle.topLeft(), scaled);
            painter.restore();
        } else {
            const int glyph = 22;
            // The circle's centre is at 24, so the 22-pixel glyph starts at 24 - 11 = 13 on both
            // axes.
            painter.drawPixmap(QPointF(circle.center().x() - glyph / 2.0, circle.center().y() - glyph / 2.0),
                               personGlyph(glyph, fixed.onAccent, devicePixelRatioF()));
        }
        // The circle ends at 2 + 44 = 46, so the dot starts at 46 - 12 - 2 = 32 and ends at 44, on
        // both axes. That puts it in the lower right corner, over the ring.
        const QRectF dot(circle.right() - kOverviewStatusDot - 2, circle.bottom() - kOverviewStatusDot - 2,
                         kOverviewStatusDot, kOverviewStatusDot);
        // The outline in the card's colour sets the dot apart from the picture beneath it.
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
    // The tint depends on underMouse(), which is read while painting, so each hover change has to
    // ask for a repaint or the old look would stay.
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
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

// Makes one statistics tile: icon and label on top, then the large value, then a muted subtitle.
// The same colour function serves the icon and the value, so the two match.
QWidget* overviewStatCard(int icon, const QString& label, const QString& value, const QString& subtitle,
                          OverviewColour colour, QWidget* parent)
{
    auto* card = new DetailCard(parent);
    card->setObjectName(QStringLiteral("StudioStatCard"));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kOverviewCardPad, kOverviewCardPad, kOverviewCardPad, kOverviewCardPad);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    top->addWidget(new DetailIconSquare(icon, 36, 20, colour, card));
    top->addWidget(detailText(label, {.size = 14, .weight = 500}, card), 1);
    column->addLayout(top);
    column->addWidget(detailText(value, {.size = 24, .weight = 700, .colour = colour}, card));
    column->addWidget(detailText(subtitle, {.size = 12, .colour = overviewMuted}, card));
    return card;
}

// Makes one line of the facts card. The icon is aligned to the top, so it stays beside the label
// if the value grows taller.
QWidget* overviewFactRow(int icon, const QString& label, const QString& value, QColor colour, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(new DetailIconSquare(icon, 32, 16, overviewFixed(colour), row), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(detailText(label, {.size = 14, .weight = 500}, row));
    texts->addWidget(detailText(value, {.size = 13, .weight = 500, .colour = overviewMuted}, row));
    line->addLayout(texts, 1);
    return row;
}

} // namespace

QString formatStudioAge(const QDateTime& time)
{
    // Integer division drops the part day: 23 hours give 0 and read as today, even if midnight has
    // passed since. A time ahead of the clock gives 0 or less and reads as today too.
    const qint64 days = (Clock::instance().nowMs() - time.toMSecsSinceEpoch()) / kOverviewMsPerDay;
    if (days <= 0)
        return QStringLiteral("今天");
    if (days < 7)
        return QStringLiteral("%1天前").arg(days);
    // Weeks are cut down, not rounded: 13 days give 13 / 7 = 1 week and 29 days give 4.
    if (days < 30)
        return QStringLiteral("%1周前").arg(days / 7);
    // The calendar date is taken in local time, so near midnight it can differ from the date in
    // UTC. Month and day get no leading zeros.
    const QDate date = time.toLocalTime().date();
    return QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day());
}

QString formatTimeAgo(const QDateTime& time)
{
    const qint64 ms = Clock::instance().nowMs() - time.toMSecsSinceEpoch();
    // Whole minutes drive all the cases, tested from the largest unit down so that the first match
    // wins: 1500 minutes give 1500 / 1440 = 1 day, 90 minutes give 1 hour. There is no upper
    // limit, so 400 days still read as days.
    const qint64 minutes = ms / 60000;
    if (minutes >= 24 * 60)
        return QStringLiteral("%1天前").arg(minutes / (24 * 60));
    if (minutes >= 60)
        return QStringLiteral("%1小时前").arg(minutes / 60);
    // A time ahead of the clock gives zero or negative minutes and ends here as well, so no
    // negative number is shown.
    if (minutes < 1)
        return QStringLiteral("刚刚");
    return QStringLiteral("%1分钟前").arg(minutes);
}

int countOnlineMembers(const AIStudio& studio)
{
    // Each status other than offline counts as online, so a status added to the enum later would
    // count too.
    return int(std::count_if(studio.members.begin(), studio.members.end(),
                             [](const AIStudioMember& m) { return m.status != AIStudioMemberStatus::offline; }));
}

StudioOverviewTab::StudioOverviewTab(AIStudio studio, std::function<void()> onViewMembers, QWidget* parent)
    : QWidget(parent), studio_(std::move(studio)), onViewMembers_(std::move(onViewMembers))
{
    // The parameter has been moved from by now, so everything below reads studio_. The shades
    // taken from this palette are those of the theme in force during construction.
    const StudioPalette fixed = StudioPalette::of(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kOverviewGap, kOverviewGap, kOverviewGap, kOverviewBottom);
    column->setSpacing(kOverviewGap);

    // Header card.
    auto* header = new DetailCard(content);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(kOverviewGap, kOverviewGap, kOverviewGap, kOverviewGap);
    headerRow->setSpacing(20);
    headerRow->addWidget(new LetterAvatar(studio_.name, kOverviewAvatar, 16, header), 0, Qt::AlignTop);
    auto* headerTexts = new QVBoxLayout;
    headerTexts->setSpacing(8);
    headerTexts->addWidget(detailText(studio_.name, {.size = 24, .weight = 700, .maxLines = 2}, header));
    headerTexts->addWidget(detailText(studio_.description, {.size = 16, .maxLines = 3, .lineHeight = 1.5,
                                                            .colour = overviewMuted},
                                      header));
    headerTexts->addWidget(new DetailBadge(QStringLiteral("智能协作"), overviewFixed(fixed.collaboration),
                                           material::kAutoAwesome, header),
                           0, Qt::AlignLeft);
    headerRow->addLayout(headerTexts, 1);
    column->addWidget(header);

    // Statistics.
    const bool active = studio_.status == StudioStatus::active;
    auto* first = new QHBoxLayout;
    first->setSpacing(kOverviewCardGap);
    first->addWidget(overviewStatCard(material::kGroups, QStringLiteral("团队成员"),
                                      QString::number(studio_.members.size()),
                                      QStringLiteral("%1人在线").arg(countOnlineMembers(studio_)),
                                      overviewFixed(fixed.accent), content),
                     1);
    first->addWidget(overviewStatCard(
                         material::kTaskCompleted, QStringLiteral("完成任务"),
                         QString::number(studio_.completedTasksCount), QStringLiteral("累计完成"),
                         [](const AppTheme& t) { return StudioPalette::of(t).completed; }, content),
                     1);
    first->addWidget(overviewStatCard(material::kPsychology, QStringLiteral("协作模式"), QStringLiteral("智能协作"),
                                      QStringLiteral("智能协作"), overviewFixed(fixed.collaboration), content),
                     1);
    column->addLayout(first);
    auto* second = new QHBoxLayout;
    second->setSpacing(kOverviewCardGap);
    // A lambda and a function have different types, so both arms are wrapped in OverviewColour to
    // let the conditional compile.
    OverviewColour runColour = active ? OverviewColour([](const AppTheme& t) { return StudioPalette::of(t).completed; })
                                      : OverviewColour(detailMutedColour);
    auto* running = overviewStatCard(active ? material::kPlayCircle : material::kPauseCircle,
                                     QStringLiteral("运行状态"), active ? QStringLiteral("在线") : QStringLiteral("离线"),
                                     formatTimeAgo(studio_.updatedAt), runColour, content);
    // Replaces the name given by overviewStatCard, so this card is found under its own name and
    // not among the other statistics.
    running->setObjectName(QStringLiteral("StudioRunningCard"));
    second->addWidget(running, 1);
    second->addWidget(overviewStatCard(
                          material::kToday, QStringLiteral("创建时间"), formatStudioAge(studio_.createdAt),
                          QStringLiteral("工作室历史"), [](const AppTheme& t) { return StudioPalette::of(t).created; },
                          content),
                      1);
    column->addLayout(second);

    // Members preview and facts.
    auto* lower = new QHBoxLayout;
    lower->setSpacing(kOverviewRowGap);
    // The card is created as a child of the tab. Once this row joins the content column below, Qt
    // reparents it to the content, so it scrolls with the rest. The stretches 2 and 1 give the
    // preview twice the share of the facts.
    lower->addWidget(buildMembersCard(), 2, Qt::AlignTop);
    auto* facts = new DetailCard(content);
    auto* factColumn = new QVBoxLayout(facts);
    factColumn->setContentsMargins(kOverviewCardPad, kOverviewCardPad, kOverviewCardPad, kOverviewCardPad);
    factColumn->setSpacing(16);
    factColumn->addWidget(detailText(QStringLiteral("工作室设置"), {.size = 18, .weight = 700}, facts));
    factColumn->addWidget(overviewFactRow(material::kPsychology, QStringLiteral("协作模式"), QStringLiteral("智能协作"),
                                          fixed.collaboration, facts));
    factColumn->addWidget(overviewFactRow(material::kGroups, QStringLiteral("最大成员数"),
                                          QStringLiteral("%1 人").arg(studio_.settings.maxMembers), fixed.accent,
                                          facts));
    lower->addWidget(facts, 1, Qt::AlignTop);
    column->addLayout(lower);
    column->addStretch(1);

    // The order matters: QScrollArea::setWidget turns the content's background filling on, so
    // switching it off has to come afterwards for the page behind to show through. The scroll area
    // also takes ownership of the content here.
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    outer->addWidget(scroll);
}

// Fills countBadge_, memberRows_ and more_ while it builds the card. It is meant to run once per
// tab: memberRows_ is counted up from its present value, so a second call would add to the first.
QWidget* StudioOverviewTab::buildMembersCard()
{
    const StudioPalette fixed = StudioPalette::of(this);
    auto* card = new DetailCard(this);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kOverviewCardPad, kOverviewCardPad, kOverviewCardPad, kOverviewCardPad);
    column->setSpacing(8);
    auto* title = new QHBoxLayout;
    title->addWidget(detailText(QStringLiteral("团队成员概览"), {.size = 18, .weight = 700}, card), 1);
    countBadge_
        = new DetailBadge(QStringLiteral("%1 人").arg(studio_.members.size()), overviewFixed(fixed.accent), 0, card);
    title->addWidget(countBadge_);
    column->addLayout(title);
    column->addSpacing(8);

    // With no members the card ends here. The badge already reads 0, the row count stays 0 and
    // more_ stays null.
    if (studio_.members.empty()) {
        auto* empty = new QVBoxLayout;
        empty->setSpacing(6);
        empty->setContentsMargins(0, 24, 0, 24);
        empty->addWidget(materialIcon(material::kGroups, 40, StudioPalette::of(AppTheme::defaultLight()).muted, card),
                         0, Qt::AlignHCenter);
        empty->addWidget(detailText(QStringLiteral("还没有团队成员"), {.size = 14, .weight = 500}, card), 0,
                         Qt::AlignHCenter);
        empty->addWidget(detailText(QStringLiteral("添加虚拟人开始协作"), {.size = 12, .colour = overviewMuted}, card), 0,
                         Qt::AlignHCenter);
        column->addLayout(empty);
        return card;
    }
    // The smaller of the two keeps at() in range: 3 members give 3 rows and 8 give 5.
    const int shown = std::min<int>(kPreviewRows, int(studio_.members.size()));
    for (int i = 0; i < shown; ++i) {
        const AIStudioMember& member = studio_.members.at(std::size_t(i));
        auto* row = new QWidget(card);
        row->setObjectName(QStringLiteral("StudioOverviewMemberRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        line->addWidget(new OverviewMemberAvatar(member, row));
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(detailText(overviewOr(member.nickname, QStringLiteral("虚拟成员")), {.size = 15, .weight = 600},
                                    row));
        texts->addWidget(detailText(overviewOr(member.customRole, QStringLiteral("未设置角色")),
                                    {.size = 13, .colour = overviewMuted}, row));
        line->addLayout(texts, 1);
        const QColor status = overviewMemberStatusColour(this, member.status);
        line->addWidget(new DetailBadge(memberStatusLabel(member.status), overviewFixed(status), 0, row));
        column->addWidget(row);
        ++memberRows_;
    }
    // The row's number is what the preview leaves out: 8 members give 8 - 5 = 3, while 5 give 0
    // and 2 give -3, neither of which makes a row.
    const int others = int(studio_.members.size()) - kPreviewRows;
    if (others > 0) {
        // The tap goes straight to the callback given to the constructor. The tab itself does not
        // know how the members are shown.
        more_ = new OverviewMoreRow(onViewMembers_, card);
        more_->setObjectName(QStringLiteral("StudioOverviewMoreRow"));
        auto* line = new QHBoxLayout(more_);
        line->setContentsMargins(8, 8, 8, 8);
        line->setSpacing(10);
        line->addWidget(new DetailIconSquare(material::kMoreHoriz, 28, 16, overviewFixed(fixed.accent), more_, 0.15));
        line->addWidget(detailText(QStringLiteral("还有 %1 个成员").arg(others),
                                   {.size = 12, .weight = 600, .colour = overviewFixed(fixed.accent)}, more_),
                        1);
        column->addWidget(more_);
    }
    return card;
}

} // namespace mofan
