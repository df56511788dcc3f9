/*
 * Builds and paints the top of the studio home: title, studio and member counts, action buttons
 * and the segment tabs. The counts follow the list cubit, through a subscription and one first
 * call with its current state. Taps leave through the callbacks in actions_, and the tabs change
 * their look when setActiveSegment is called, not by being tapped. On each resize fitTopRow
 * chooses what the top row can show, which relies on labels that refuse to shrink. The helper
 * widgets paint their own backgrounds, while the header paints its gradient and the panel behind
 * the counts.
 */
#include "studio/views/home/studio_home_header.h"

#include "studio/views/studio_roles.h"
#include "kit/theme/palettes/studio_palette.h"

#include "studio/state/ai_studio_cubit.h"
#include "studio/state/quick_create_task.h"

#include "notifications/state/notification_cubit.h"
#include "notifications/views/notification_header_item.h"

#include "kit/animation/clock_animation.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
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

constexpr int kHeaderBadge = 48;
constexpr int kHeaderBadgeRadius = 14;
constexpr int kHeaderButton = 40;
constexpr qint64 kHeaderHoverMs = 200;
constexpr int kHeaderTitleSize = 26;
// Room after the title's advance for the bold face's overhang.
constexpr int kHeaderTitleSlack = spaceStep::kXs;
constexpr GeneralText::Overflow kHeaderCut = GeneralText::Overflow::ellipsis;
constexpr TextFormat kHeaderBodyBoldOnAccent{studioRole::onAccent, typeStep::kBody, 700};
constexpr TextFormat kHeaderCaptionSemiboldTertiary{studioRole::tertiaryText, typeStep::kCaption, 600};
constexpr TextFormat kHeaderHeadlineSmallExtraBold{studioRole::text, typeStep::kHeadlineSmall, 800};

// The title badge and "AI Studio" in gradient ink over "Control Center".
class StudioHeaderTitle : public QWidget {
public:
    explicit StudioHeaderTitle(QWidget* parent) : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(spaceStep::kXl);
        // badge_ and title_ are placeholders that reserve space in the layout. This widget paints
        // the tile and the title text at their geometry, and since a parent paints before its
        // children, the icon lands on top of the tile.
        badge_ = new QWidget(this);
        badge_->setFixedSize(kHeaderBadge, kHeaderBadge);
        auto* badgeLayout = new QHBoxLayout(badge_);
        badgeLayout->setContentsMargins(0, 0, 0, 0);
        badgeLayout->addWidget(materialIcon(material::kStudioHub, 28, StudioPalette::of(badge_).onAccent, badge_), 0,
                               Qt::AlignCenter);
        row->addWidget(badge_);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(spaceStep::kXs);
        title_ = new QWidget(this);
        QFont f = font();
        f.setPixelSize(kHeaderTitleSize);
        f.setWeight(QFont::ExtraBold);
        title_->setFont(f);
        // The title is painted, not held by a label, so the layout can't know its size; it is
        // measured with the same font that paintEvent reads back from title_.
        title_->setFixedSize(QFontMetrics(f).horizontalAdvance(QStringLiteral("AI Studio")) + kHeaderTitleSlack,
                             QFontMetrics(f).height());
        texts->addWidget(title_);
        auto* sub = new GeneralText({.text = QStringLiteral("Control Center"), .maxLines = 1, .overflow = kHeaderCut},
                                    kHeaderCaptionSemiboldTertiary, this);
        // Starts from the label's own font so that size and weight survive and just the letter
        // spacing changes.
        QFont spaced = sub->font();
        spaced.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        sub->setFont(spaced);
        texts->addWidget(sub);
        row->addLayout(texts);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette colours = StudioPalette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // geometry() is in this widget's coordinates, so the gradient runs corner to corner across
        // the tile, from the full accent to 80 % of it.
        QLinearGradient blue(badge_->geometry().topLeft(), badge_->geometry().bottomRight());
        QColor faded = colours.accent;
        faded.setAlphaF(0.8f);
        blue.setColorAt(0, colours.accent);
        blue.setColorAt(1, faded);
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawRoundedRect(QRectF(badge_->geometry()), kHeaderBadgeRadius, kHeaderBadgeRadius);
        const QRect box = title_->geometry();
        QLinearGradient ink(box.topLeft(), box.topRight());
        // The ink fades from left to right: on dark from onAccent to 80 % of it, on light from the
        // text colour to the secondary one.
        if (colours.isDark) {
            QColor soft = colours.onAccent;
            soft.setAlphaF(0.8f);
            ink.setColorAt(0, colours.onAccent);
            ink.setColorAt(1, soft);
        } else {
            ink.setColorAt(0, colours.text);
            ink.setColorAt(1, colours.secondaryText);
        }
        p.setFont(title_->font());
        // A pen made from the gradient brush is what lets drawText fill the letters with it;
        // TextDontClip keeps glyph parts that reach past the box.
        p.setPen(QPen(QBrush(ink), 1));
        p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, QStringLiteral("AI Studio"));
    }

private:
    QWidget* badge_ = nullptr;
    QWidget* title_ = nullptr;
};

// A count with its icon tile and label.
QWidget* statChip(int icon, GeneralText*& value, const QString& label, QColor StudioPalette::*accent, QWidget* parent)
{
    // The number label is handed back through the value reference, so the header can set its text
    // later; it starts out empty. The accent comes as a pointer to a palette member and is looked
    // up for the chip's own palette.
    auto* chip = new QWidget(parent);
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spaceStep::kMd);
    row->addWidget(materialIcon(icon, spaceStep::kLg, StudioPalette::of(chip).*accent, chip));
    value = new GeneralText({.maxLines = 1, .overflow = kHeaderCut}, kHeaderHeadlineSmallExtraBold, chip);
    // Minimum makes the size hint the lower bound. The layout then can't squeeze the label into an
    // ellipsis, and the row's minimum width, which fitTopRow compares with the room, counts the
    // full text.
    value->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    row->addWidget(value, 0, Qt::AlignVCenter);
    // Brings the gap between number and caption down from the row's kMd to kXs, while the icon
    // keeps the wider one.
    row->addSpacing(spaceStep::kXs - spaceStep::kMd);
    auto* caption =
        new GeneralText({.text = label, .maxLines = 1, .overflow = kHeaderCut}, kHeaderCaptionSemiboldTertiary, chip);
    caption->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    row->addWidget(caption, 0, Qt::AlignVCenter);
    return chip;
}

} // namespace

// "查看功能引导" (an icon square) or a gradient action with its label.
class StudioHeaderButton : public TapArea {
public:
    StudioHeaderButton(int icon, QString label, bool gradient, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), label_(std::move(label)), gradient_(gradient), hover_(kHeaderHoverMs)
    {
        // The gradient flag picks between two shapes: a button as wide as its label, or a fixed
        // square with the label as tooltip. In the square text_ stays null.
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(gradient ? spaceStep::kLg : 0, 0, gradient ? spaceStep::kLg : 0, 0);
        row->setSpacing(spaceStep::kSm);
        // The plain button's glyph gets an invalid colour here and its real ink in paintEvent; the
        // gradient one is given onAccent at once.
        glyph_ = materialIcon(icon, spaceStep::kXl, gradient ? StudioPalette::of(this).onAccent : QColor(), this);
        row->addWidget(glyph_, 0, Qt::AlignCenter);
        if (gradient) {
            text_ =
                new GeneralText({.text = label_, .maxLines = 1, .overflow = kHeaderCut}, kHeaderBodyBoldOnAccent, this);
            text_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
            row->addWidget(text_, 0, Qt::AlignVCenter);
        } else {
            setToolTip(label_);
            setFixedWidth(kHeaderButton);
        }
        setFixedHeight(kHeaderButton);
        hover_.setOnTick([this] { update(); });
    }
    QString label() const { return label_; }
    // Compact: the icon alone, the label as its tooltip (a narrow window).
    void setCompact(bool compact)
    {
        // Does nothing for the icon square or when the button already is in the wanted form: with
        // the label showing, setCompact(false) compares false with false and returns. isHidden()
        // reports the label's own flag, so this also works before the window is shown, when
        // isVisible() would be false.
        if (!text_ || compact == text_->isHidden())
            return;
        text_->setVisible(!compact);
        // The tooltip stands in for the hidden label and is cleared again once the label is back.
        setToolTip(compact ? label_ : QString());
        layout()->setContentsMargins(compact ? spaceStep::kMd : spaceStep::kLg, 0,
                                     compact ? spaceStep::kMd : spaceStep::kLg, 0);
    }

protected:
    void hoverChanged(bool hovered) override
    {
        if (hovered)
            hover_.forward();
        else
            hover_.reverse();
        TapArea::hoverChanged(hovered);
    }
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette colours = StudioPalette::of(this);
        const double t = hover_.value();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!gradient_) {
            glyph_->setColor(colours.text);
            // The hover fill's own alpha is scaled by t, so it fades in from nothing; the border
            // has no fade and appears as soon as t leaves 0.
            QColor fill = colours.hoverFill;
            fill.setAlphaF(float(fill.alphaF() * t));
            p.setPen(QPen(t > 0 ? colours.border : Qt::transparent, 1));
            p.setBrush(fill);
            // Half a pixel in on each side puts the 1 px pen on whole pixels and inside the
            // widget.
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
            return;
        }
        QLinearGradient g(rect().topLeft(), rect().bottomRight());
        QColor from = colours.accent, to = colours.accent;
        // Hovering takes 0.1 off both ends: the alphas go from 1.0 and 0.85 at rest to 0.9 and
        // 0.75.
        from.setAlphaF(float(1.0 - 0.1 * t));
        to.setAlphaF(float(0.85 - 0.1 * t));
        g.setColorAt(0, from);
        g.setColorAt(1, to);
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(rect()), 12, 12);
    }

private:
    QString label_;
    bool gradient_;
    SvgIcon* glyph_ = nullptr;
    GeneralText* text_ = nullptr;
    ClockAnimation hover_;
};

// One segment: icon, label and secondary label; blue when selected.
class StudioSegmentTab : public TapArea {
public:
    StudioSegmentTab(QString key, int icon, const QString& label, const QString& english, std::function<void()> onTap,
                     QWidget* parent)
        : TapArea(std::move(onTap), parent), key_(std::move(key))
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(spaceStep::kLg, spaceStep::kSmMd, spaceStep::kXl, spaceStep::kSmMd);
        row->setSpacing(spaceStep::kSmMd);
        glyph_ = materialIcon(icon, 22, QColor(), this);
        row->addWidget(glyph_);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        label_ = new GeneralText(GeneralText::Params{.text = label, .fontSize = 15, .fontWeight = 700}, this);
        english_ = new GeneralText(GeneralText::Params{.text = english, .fontSize = typeStep::kMicro}, this);
        texts->addWidget(label_);
        texts->addWidget(english_);
        row->addLayout(texts);
        // Gives glyph and texts their first colours, so it must come after the three are created:
        // setSelected uses them unchecked.
        setSelected(false);
    }
    const QString& key() const { return key_; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected)
    {
        selected_ = selected;
        // The colours are copied into the icon and labels as values, taken from the palette in
        // force at this moment.
        const StudioPalette colours = StudioPalette::of(this);
        const QColor ink = selected ? colours.onAccent : colours.text;
        glyph_->setColor(ink);
        label_->setColor(ink);
        label_->setFontWeight(selected ? 800 : 700);
        QColor second = selected ? colours.onAccent : colours.tertiaryText;
        english_->setColor(second);
        update();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        // Runs the unchanged state through setSelected again, because the colours stored in the
        // children would otherwise stay those of the old palette.
        if (event->type() == QEvent::PaletteChange)
            setSelected(selected_);
        TapArea::changeEvent(event);
    }
    void paintEvent(QPaintEvent*) override
    {
        const StudioPalette colours = StudioPalette::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset is half of the 1.5 px pen of the selected state, which keeps the outline
        // inside the widget. Both states share the box, so the shape stays put when the selection
        // changes.
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        if (selected_) {
            QLinearGradient g(box.topLeft(), box.bottomRight());
            g.setColorAt(0, colours.accent);
            g.setColorAt(1, colours.accentDeep);
            p.setPen(QPen(colours.accent, 1.5));
            p.setBrush(g);
        } else {
            // An unselected tab shows a border and fill just while hovered; otherwise neither pen
            // nor brush leaves a mark.
            p.setPen(isHovered() ? QPen(colours.border, 1) : Qt::NoPen);
            p.setBrush(isHovered() ? colours.hoverFill : Qt::transparent);
        }
        p.drawRoundedRect(box, 14, 14);
    }

private:
    QString key_;
    bool selected_ = false;
    SvgIcon* glyph_ = nullptr;
    GeneralText* label_ = nullptr;
    GeneralText* english_ = nullptr;
};

StudioHomeHeader::StudioHomeHeader(std::shared_ptr<AIStudioCubit> cubit, std::shared_ptr<NotificationCubit> notifications,
                                   std::shared_ptr<QuickCreateTaskController> quickTask, Actions actions,
                                   QWidget* parent)
    : QWidget(parent), cubit_(std::move(cubit)), quickTask_(std::move(quickTask)), actions_(std::move(actions))
{
    // The header fits itself to the width it gets (fitTopRow) instead of
    // holding the page, and so the window, at the width of its widest row.
    setMinimumWidth(1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(spaceStep::k2xl, spaceStep::kXl, spaceStep::k2xl, spaceStep::kXl);
    column->setSpacing(spaceStep::k2xl);
    auto* top = new QHBoxLayout;
    // Kept as a member because fitTopRow measures this row again on each resize.
    top_ = top;
    top->setSpacing(spaceStep::k3xl);
    top->addWidget(new StudioHeaderTitle(this));
    auto* stats = new QWidget(this);
    stats_ = stats;
    // paintEvent finds the panel by this name, so the two strings must stay the same.
    stats->setObjectName(QStringLiteral("studioStats"));
    auto* statRow = new QHBoxLayout(stats);
    statRow->setContentsMargins(spaceStep::kLg, spaceStep::kSmMd, spaceStep::kLg, spaceStep::kSmMd);
    statRow->setSpacing(spaceStep::kXl);
    // These calls also set studios_ and members_, which the count lambda further down uses without
    // a check.
    statRow->addWidget(statChip(material::kStudioWorkspaces, studios_, QStringLiteral("工作室"), &StudioPalette::accent, stats));
    statRow->addWidget(statChip(material::kStudioPeople, members_, QStringLiteral("成员"), &StudioPalette::warning, stats));
    top->addWidget(stats, 0, Qt::AlignVCenter);
    top->addStretch(1);

    auto* actionsRow = new QHBoxLayout;
    actionsRow->setSpacing(spaceStep::kSm);
    // The bell is given a function that returns the cubit; the lambda holds its own shared pointer
    // and so keeps the cubit alive as long as it exists.
    bell_ = new NotificationHeaderItem([notifications]() { return notifications; }, this);
    actionsRow->addWidget(bell_, 0, Qt::AlignVCenter);
    guide_ = new StudioHeaderButton(material::kLightbulbOutline, QStringLiteral("查看功能引导"), false, [this] {
        // Tested at the tap, so an action left empty makes the button do nothing instead of
        // throwing.
        if (actions_.showGuide)
            actions_.showGuide();
    }, this);
    actionsRow->addWidget(guide_, 0, Qt::AlignVCenter);
    create_ = new StudioHeaderButton(material::kAdd, QStringLiteral("创建工作室"), true, [this] {
        if (actions_.createStudio)
            actions_.createStudio();
    }, this);
    actionsRow->addWidget(create_, 0, Qt::AlignVCenter);
    task_ = new StudioHeaderButton(material::kStudioTasks, QStringLiteral("创建任务"), true, [this] { createTask(); }, this);
    actionsRow->addWidget(task_, 0, Qt::AlignVCenter);
    top->addLayout(actionsRow);
    column->addLayout(top);

    auto* tabsRow = new QHBoxLayout;
    tabsRow->setSpacing(spaceStep::kLg);
    // The key is what switchSegment receives and setActiveSegment compares. createTask spells out
    // "tasks" as well, so renaming that key means changing both places.
    const struct {
        const char* key;
        int icon;
        const char* label;
        const char* english;
    } segments[] = {{"studios", material::kStudioWorkspaces, "工作室", "Workspaces"},
                    {"tasks", material::kStudioTasks, "任务", "Tasks"}};
    for (const auto& segment : segments) {
        const QString key = QString::fromLatin1(segment.key);
        auto* tab = new StudioSegmentTab(key, segment.icon, QString::fromUtf8(segment.label),
                                         QString::fromLatin1(segment.english), [this, key] {
                                             // Reports the key and leaves the tab's look alone;
                                             // the highlight follows when setActiveSegment is
                                             // called with it.
                                             if (actions_.switchSegment)
                                                 actions_.switchSegment(key);
                                         }, this);
        tabs_.append(tab);
        tabsRow->addWidget(tab);
    }
    tabsRow->addStretch(1);
    column->addLayout(tabsRow);

    // The studio figure is the state's totalCount, while the member figure adds up the sizes of
    // the member lists: studios with 3 and 4 members give 7, even if somebody belongs to both.
    const auto count = [this](const StudioListState& state) {
        studios_->setText(QString::number(state.totalCount));
        qsizetype members = 0;
        for (const AIStudio& studio : state.studios())
            members += qsizetype(studio.members.size());
        members_->setText(QString::number(members));
    };
    subscription_ = cubit_->listCubit()->listen(count);
    // Fills the labels from the state as it is now, so they don't have to wait for the next
    // change.
    count(cubit_->listCubit()->state());
}

StudioHomeHeader::~StudioHomeHeader() = default;

void StudioHomeHeader::resizeEvent(QResizeEvent* event)
{
    // Hides or shows parts before the base class handles the event, with width() already at its
    // new value.
    fitTopRow();
    QWidget::resizeEvent(event);
}

void StudioHomeHeader::fitTopRow()
{
    // Everything when it fits; else the counts go, then the actions' labels.
    const int room = width() - layout()->contentsMargins().left() - layout()->contentsMargins().right();
    // Layouts cache their size, so the row is invalidated before it is measured; otherwise a check
    // could return the width from before something was hidden.
    const auto needed = [this] {
        top_->invalidate();
        return top_->minimumSize().width();
    };
    // Starts again from the full form each time, so the result depends on the width alone and
    // parts come back when the window grows. With 700 px of room and a row needing 900, then 760
    // without the counts, both steps are taken.
    stats_->setVisible(true);
    create_->setCompact(false);
    task_->setCompact(false);
    if (needed() <= room)
        return;
    stats_->setVisible(false);
    if (needed() <= room)
        return;
    // The last step, so nothing is measured after it. Both labels go together, which keeps the two
    // buttons in the same form.
    create_->setCompact(true);
    task_->setCompact(true);
}

void StudioHomeHeader::setActiveSegment(const QString& segment)
{
    // Remembered for createTask, which skips the switch when the tasks segment is already active.
    // A key that no tab has leaves all tabs unselected.
    segment_ = segment;
    for (StudioSegmentTab* tab : tabs_)
        tab->setSelected(tab->key() == segment);
}

bool StudioHomeHeader::showsCounts() const
{
    // Reads the panel's own hidden flag, which fitTopRow sets, so the answer doesn't depend on the
    // header being on screen.
    return !stats_->isHidden();
}

QString StudioHomeHeader::studioCountText() const
{
    return studios_->text();
}

QString StudioHomeHeader::memberCountText() const
{
    return members_->text();
}

QList<QWidget*> StudioHomeHeader::actionButtons() const
{
    // Left to right as in the row; the bell is not among them.
    return {guide_, create_, task_};
}

void StudioHomeHeader::createTask()
{
    // The switch comes first, so its callback has returned before the request to open is set on
    // the shared controller. Without a controller the tap still switches the segment.
    if (segment_ != QStringLiteral("tasks") && actions_.switchSegment)
        actions_.switchSegment(QStringLiteral("tasks"));
    if (quickTask_)
        quickTask_->setValue(QuickCreateTaskData::open());
}

void StudioHomeHeader::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Opaque ends: a gradient into a see-through tint bands on the dark ground.
    const double share = colours.isDark ? 0.12 : 0.05;
    const QColor from = colours.card, to = colours.accent;
    // Mixes a share of the accent into the card colour: on dark, a channel at 0.1 with an accent
    // at 0.5 becomes 0.1 + 0.4 × 0.12 = 0.148.
    const QColor tinted = QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * float(share),
                                           from.greenF() + (to.greenF() - from.greenF()) * float(share),
                                           from.blueF() + (to.blueF() - from.blueF()) * float(share));
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, from);
    g.setColorAt(1, tinted);
    p.fillRect(rect(), g);
    // The panel behind the counts is painted here, below the chips, since its widget is a plain
    // container. The hidden check keeps an empty frame from being drawn once fitTopRow has taken
    // the counts away.
    if (auto* stats = findChild<QWidget*>(QStringLiteral("studioStats")); stats && !stats->isHidden()) {
        p.setPen(QPen(colours.border, 1));
        p.setBrush(colours.cardRaised);
        p.drawRoundedRect(QRectF(stats->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
}

} // namespace mofan
