/*
 * Shows a two-step wizard in a sheet that slides up from the bottom: the task's texts and
 * settings, then the studio and a summary. An edit copies the held state, changes the form in the
 * copy and passes it through updateCreationState() to the cubit; the cubit's listener brings it
 * back to adopt(), which stores it and renders. The header and the studio step are rebuilt from
 * the state, while the first step's widgets live on and are updated in place. The shown page and
 * the state's step are kept apart: goToPage() slides first and writes the step when the slide
 * ends. Coroutines and callbacks check that the view still exists before they touch it.
 */
#include "studio_tasks/views/task_creation_view.h"

#include "studio/views/studio_grid_columns.h"
#include "studio_tasks/state/task_creation_cubit.h"
#include "studio_tasks/views/task_tinted_chip.h"

#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/dropdown/general_input_dropdown.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/feedback/toast.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/layout/wrap_layout.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/text/general_text.h"
#include "kit/text/tinted_chip.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_task_palette.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/text_format.h"
#include "kit/theme/type_steps.h"
#include "studio/state/ai_studio_cubit.h"
#include "studio/views/letter_avatar.h"
#include "studio/views/member_avatar_stack.h"

#include <QDebug>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

namespace mofan {

namespace {

// paintEvent code below repeats some of these sizes as plain numbers (the switch's 48, the type
// icon's 16), so a change here has to be made there too.
constexpr int kWizardPadding = spaceStep::k2xl;
constexpr int kWizardGap = spaceStep::kLg;
constexpr int kWizardRadius = 16;
constexpr int kWizardTypeChipRadius = 16;
constexpr int kWizardMinHeight = 500;
constexpr int kWizardCircle = 24;
constexpr int kWizardButtonHeight = 36;
constexpr int kWizardStudioGap = 16;
constexpr int kWizardAvatar = 36;
constexpr int kWizardButtonLeastWidth = 88;
constexpr int kWizardStepsRoom = 40; // under the circles, for the step names
constexpr int kWizardModelCardLeast = 64;
// Keeps the text of the model card clear of the switch, which is painted and so takes no room in
// the layout.
constexpr int kWizardSwitchWidth = 48;
constexpr int kWizardTypeChipHeight = 32;
constexpr int kWizardTypeIcon = 16;
constexpr int kWizardTypeChipSlack = 2; // the bold label runs a little wider than measured
constexpr int kWizardStudioCardLeast = 120;
constexpr double kWizardStudioCardRatio = 1.4; // width to height
constexpr int kWizardStudiosLeastWidth = 200;
constexpr int kWizardPagesFallbackWidth = 800; // before the pages are laid out
constexpr int kWizardSpinner = 24;
constexpr int kWizardEmptyIcon = 40;
constexpr qint64 kWizardSwitchMs = 200;
constexpr qint64 kWizardCardMs = 200;

// The wizard's texts.
constexpr TextFormat kWizardTitleText{studioTaskRole::title, typeStep::kTitle, QFont::DemiBold};
constexpr TextFormat kWizardCardTitleText{studioTaskRole::title, typeStep::kSubtitle, QFont::DemiBold};
constexpr TextFormat kWizardStrongText{studioTaskRole::title, typeStep::kBody, QFont::DemiBold};
constexpr TextFormat kWizardStrongOnText{studioTaskRole::accent, typeStep::kBody, QFont::DemiBold};
constexpr TextFormat kWizardFieldLabelText{studioTaskRole::title, typeStep::kBodySmall, QFont::DemiBold};
constexpr TextFormat kWizardSummaryLabelText{studioTaskRole::secondaryText, typeStep::kBodySmall, QFont::DemiBold};
constexpr TextFormat kWizardSummaryValueText{studioTaskRole::title, typeStep::kBodySmall, QFont::Normal};
constexpr TextFormat kWizardHintText{studioTaskRole::secondaryText, typeStep::kCaption, QFont::Normal};
constexpr TextFormat kWizardErrorText{studioTaskRole::danger, typeStep::kCaption, QFont::Normal};

QEasingCurve wizardCurve(double x1, double y1, double x2, double y2)
{
    // The segment starts at (0, 0) and ends at (1, 1), so the arguments are the two inner control
    // points, as in a CSS cubic-bezier.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
    return curve;
}

// The wizard's sheet: rounded at the top, a shadow above it.
class WizardSheet : public QWidget {
public:
    explicit WizardSheet(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const StudioTaskPalette palette = StudioTaskPalette::of(this);
        QPainterPath sheet;
        // The shape is one radius taller than the widget, so its lower rounded corners fall
        // outside and are clipped, and the sheet meets the bottom edge square.
        const QRectF r(0, 0, width(), height() + kWizardRadius);
        sheet.addRoundedRect(r, kWizardRadius, kWizardRadius);
        QColor shade = palette.cardShadow;
        for (int i = 1; i <= 3; ++i) {
            shade.setAlphaF(palette.cardShadow.alphaF() / (i + 1));
            p.fillPath(sheet.translated(0, -i), shade);
        }
        p.fillPath(sheet, palette.panelBackground);
    }
};

// A rounded card with a title, holding a section of a step.
class WizardCard : public QWidget {
public:
    WizardCard(const QString& title, QWidget* parent) : QWidget(parent)
    {
        column_ = new QVBoxLayout(this);
        column_->setContentsMargins(kWizardGap, kWizardGap, kWizardGap, kWizardGap);
        column_->setSpacing(spaceStep::kMd);
        // The title is already the first item, so sections added through column() come below it.
        column_->addWidget(new GeneralText({.text = title}, kWizardCardTitleText, this));
    }
    QVBoxLayout* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const StudioTaskPalette palette = StudioTaskPalette::of(this);
        p.setPen(QPen(palette.cardBorder, 1));
        p.setBrush(palette.cardBackground);
        // The half-pixel inset centres the 1 px border on the pixels at the edge; without it half
        // of the line would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }

private:
    QVBoxLayout* column_ = nullptr;
};

// A pill button: filled in the accent or outlined; disabled it is faint and
// does nothing; busy it shows a small white ring instead of its text.
class WizardButton : public TapArea {
public:
    WizardButton(const QString& label, bool filled, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), label_(label), filled_(filled)
    {
        setObjectName(QStringLiteral("wizardButton"));
        // The label is painted, not held by a child widget, so headerButton() and
        // studioStepTexts() read it from this property.
        setProperty("text", label);
        setFixedHeight(kWizardButtonHeight);
        const QFontMetrics metrics(font());
        // The label is measured in the widget's own font but painted at kBody in DemiBold, so the
        // advance is widened by a sixth: 120 px count as 140 before the side padding is added.
        setMinimumWidth(
            std::max(kWizardButtonLeastWidth, metrics.horizontalAdvance(label) * 14 / 12 + 2 * spaceStep::kLg));
        ring_ = new LoadingSpinner(14, QColor(), 2.0, this);
        ring_->setObjectName(QStringLiteral("wizardButtonRing"));
        ring_->hide();
    }
    // This flag is separate from QWidget's enabled state: the widget stays enabled for Qt, and
    // startsTap() is what refuses the tap.
    void setEnabledState(bool enabled)
    {
        enabled_ = enabled;
        setProperty("enabledState", enabled);
        setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    bool isEnabledState() const { return enabled_; }
    void setBusy(bool busy)
    {
        busy_ = busy;
        ring_->setVisible(busy);
        // The ring is made without a colour and gets it here, from the palette in force when the
        // button turns busy.
        ring_->setColor(StudioTaskPalette::of(this).onAccent);
        update();
    }

protected:
    // Busy blocks taps on its own, so a second tap cannot start the same work again while the ring
    // shows.
    bool startsTap(const QPoint& pos) const override { return enabled_ && !busy_ && TapArea::startsTap(pos); }
    void resizeEvent(QResizeEvent* event) override
    {
        TapArea::resizeEvent(event);
        ring_->move((width() - 14) / 2, (height() - 14) / 2);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const StudioTaskPalette palette = StudioTaskPalette::of(this);
        // A busy button keeps full strength even when it is disabled. The create button is both
        // during creation, and fading it would make the ring hard to see.
        p.setOpacity(enabled_ || busy_ ? 1.0 : 0.45);
        if (filled_) {
            p.setPen(Qt::NoPen);
            p.setBrush(isHovered() && enabled_ ? palette.accent.darker(108) : palette.accent);
        } else {
            p.setPen(QPen(palette.cardBorder, 1));
            p.setBrush(isHovered() && enabled_ ? palette.cardHover : palette.cardBackground);
        }
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        // The ring stands in the middle, where the text would be, so the label is left out.
        if (busy_)
            return;
        QFont font = this->font();
        font.setPixelSize(typeStep::kBody);
        font.setWeight(QFont::DemiBold);
        p.setFont(font);
        p.setPen(filled_ ? palette.onAccent : palette.title);
        p.drawText(rect(), Qt::AlignCenter | Qt::TextDontClip, label_);
    }

private:
    QString label_;
    bool filled_;
    bool enabled_ = true;
    bool busy_ = false;
    LoadingSpinner* ring_ = nullptr;
};

// The step indicator: two parts, each a circle over its label, and the line between.
class WizardSteps : public QWidget {
public:
    explicit WizardSteps(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("wizardSteps"));
        setFixedHeight(kWizardCircle + kWizardStepsRoom);
    }
    // The step counts from 0. At step 1 the first circle shows a check, the second shows "2" in
    // the accent, and the line between them is coloured.
    void setStep(int step)
    {
        step_ = step;
        setProperty("step", step);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const StudioTaskPalette palette = StudioTaskPalette::of(this);
        const QString labels[] = {QStringLiteral("任务信息和配置"), QStringLiteral("工作室选择和确认")};
        const double part = width() / 2.0;
        // A label gets at most a fifth of the window and stays 8 px narrower than its half, so the
        // two labels cannot run into each other.
        const double labelWidth = std::min(part - 8, window()->width() / 5.0);
        QColor neutral = palette.secondaryText;
        neutral.setAlphaF(0.25);
        p.setPen(QPen(step_ > 0 ? palette.accent : neutral, 2));
        // The line stops 12 px short of the edge of both circles. At a width of 800 the centres
        // are at 200 and 600 and the line runs from 224 to 576.
        p.drawLine(QPointF(part / 2 + kWizardCircle, kWizardCircle / 2.0), QPointF(part * 1.5 - kWizardCircle, kWizardCircle / 2.0));
        for (int i = 0; i < 2; ++i) {
            const QPointF centre(part * i + part / 2, kWizardCircle / 2.0);
            const QRectF circle(centre.x() - kWizardCircle / 2.0, 0, kWizardCircle, kWizardCircle);
            const bool done = i < step_;
            const bool current = i == step_;
            p.setPen(Qt::NoPen);
            p.setBrush(done || current ? palette.accent : neutral);
            p.drawEllipse(circle);
            QFont font = this->font();
            font.setPixelSize(typeStep::kCaption);
            font.setWeight(QFont::Bold);
            p.setFont(font);
            p.setPen(done || current ? palette.onAccent : palette.secondaryText);
            p.drawText(circle, Qt::AlignCenter | Qt::TextDontClip, done ? QStringLiteral("✓") : QString::number(i + 1));
            font.setWeight(done || current ? QFont::Bold : QFont::Normal);
            p.setFont(font);
            p.setPen(done || current ? palette.accent : palette.secondaryText);
            // Wraps long labels; the box of 34 px plus the gap of 4 fits into the 40 px kept under
            // the circles.
            p.drawText(QRectF(centre.x() - labelWidth / 2, kWizardCircle + 4, labelWidth, 34),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, labels[i]);
        }
    }

private:
    int step_ = 0;
};

// The switch card of the advanced model: tapping anywhere flips it; the
// knob moves over 200 ms.
class AdvancedModelCard : public TapArea {
public:
    // A tap does not flip the card itself. The callback changes the form, and the new state comes
    // back through renderInfoStep() to setOn().
    AdvancedModelCard(bool on, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), on_(on), knob_(std::make_unique<ClockAnimation>(kWizardSwitchMs))
    {
        setObjectName(QStringLiteral("advancedModelCard"));
        setMinimumHeight(kWizardModelCardLeast);
        // The knob is put at its end before the tick handler is set, so the card opens in its
        // state without a movement.
        knob_->setValue(on ? 1 : 0);
        QPointer<QWidget> self(this);
        knob_->setOnTick([self, this] {
            if (self) {
                setProperty("knobPosition", knob_->value());
                update();
            }
        });
        setProperty("knobPosition", knob_->value());
        auto* column = new QVBoxLayout(this);
        // The wide right margin holds the switch and a gap on both sides of it.
        column->setContentsMargins(kWizardGap, spaceStep::kMd, kWizardSwitchWidth + 2 * kWizardGap, spaceStep::kMd);
        title_ = new GeneralText({.text = QStringLiteral("启用高级模型")}, on ? kWizardStrongOnText : kWizardStrongText,
                                 this);
        column->addWidget(title_);
        column->addWidget(new GeneralText({.text = QStringLiteral("启用后积分消耗 x2，但可以获得更好的任务执行效果")},
                                          kWizardHintText, this));
    }
    void setOn(bool on)
    {
        // renderInfoStep() calls this for every adopted state, typing included, so an unchanged
        // value must leave the knob alone.
        if (on == on_)
            return;
        on_ = on;
        setProperty("on", on);
        title_->setFormat(on ? kWizardStrongOnText : kWizardStrongText);
        if (on)
            knob_->forward();
        else
            knob_->reverse();
        update();
    }
    double knobPosition() const { return knob_->value(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const StudioTaskPalette palette = StudioTaskPalette::of(this);
        QColor fill = on_ ? palette.accent : palette.cardBackground;
        // Switched on, the card has an 8% accent wash in place of the opaque card background.
        if (on_)
            fill.setAlphaF(0.08);
        p.setPen(QPen(on_ ? palette.accent : palette.cardBorder, 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const double v = knob_->value();
        const QRectF track(width() - kWizardGap - 48, (height() - 28) / 2.0, 48, 28);
        QColor off = palette.secondaryText;
        off.setAlphaF(0.3);
        p.setPen(Qt::NoPen);
        p.setBrush(lerpColor(off, palette.accent, v));
        p.drawRoundedRect(track, 14, 14);
        p.setBrush(palette.onAccent);
        // The knob is 20 px wide and travels 20 px in a track of 48, which leaves 4 px free at
        // either end.
        p.drawEllipse(QRectF(track.left() + 4 + v * 20, track.top() + 4, 20, 20));
    }

private:
    bool on_;
    std::unique_ptr<ClockAnimation> knob_;
    GeneralText* title_ = nullptr;
};

// A chip of a task type: its icon and label, in the type's colour once chosen.
// Not a TintedChip: it is a choice, outlined on the card's ground until
// chosen, and only then tinted.
class TypeChip : public TapArea {
public:
    TypeChip(TaskType type, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), type_(type)
    {
        // renderInfoStep() finds the chips by this name and casts them to TypeChip, so no other
        // widget under the same parent may carry it.
        setObjectName(QStringLiteral("taskTypeChip"));
        setProperty("text", taskTypeLabel(type));
        setFixedHeight(kWizardTypeChipHeight);
        icon_ = materialIcon(taskTypeIcon(type), kWizardTypeIcon, {}, this);
        icon_->move(spaceStep::kMd, (kWizardTypeChipHeight - kWizardTypeIcon) / 2);
        QFont font = this->font();
        font.setPixelSize(typeStep::kBodySmall);
        font.setWeight(QFont::Bold);
        // The width is fixed from the bold label although an unchosen chip paints it in normal
        // weight. Choosing a chip therefore does not change its width or make the row wrap
        // differently.
        setFixedWidth(QFontMetrics(font).horizontalAdvance(taskTypeLabel(type)) + kWizardTypeIcon + 2 * spaceStep::kMd
                      + spaceStep::kXsSm + kWizardTypeChipSlack);
        // Gives the icon its first colour; the chip that is really chosen is marked by
        // renderInfoStep().
        setChosen(false);
    }
    void setChosen(bool chosen)
    {
        chosen_ = chosen;
        setProperty("chosen", chosen);
        icon_->setColor(chosen ? taskTypeColor(type_) : StudioTaskPalette::of(this).secondaryText);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const StudioTaskPalette palette = StudioTaskPalette::of(this);
        const QColor c = taskTypeColor(type_);
        if (chosen_) {
            paintTintedChip(p, QRectF(rect()), c, kWizardTypeChipRadius, kTintedChipOpacity, 1);
        } else {
            p.setPen(QPen(palette.cardBorder, 1));
            p.setBrush(palette.cardBackground);
            p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kWizardTypeChipRadius,
                              kWizardTypeChipRadius);
        }
        QFont font = this->font();
        font.setPixelSize(typeStep::kBodySmall);
        font.setWeight(chosen_ ? QFont::Bold : QFont::Normal);
        p.setFont(font);
        p.setPen(chosen_ ? c : palette.title);
        // The text starts after the left padding, the icon and the gap, the same parts that the
        // fixed width was summed from.
        const int x = spaceStep::kMd + 16 + spaceStep::kXsSm;
        p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                   taskTypeLabel(type_));
    }

private:
    TaskType type_;
    bool chosen_ = false;
    SvgIcon* icon_ = nullptr;
};

// One studio to choose: its letter avatar, name and check, description, members and capabilities.
class StudioChoiceCard : public TapArea {
public:
    // The choice is fixed for the life of the card. A tap changes the form, and renderStudioStep()
    // then replaces all the cards with new ones that carry the new choice.
    StudioChoiceCard(const AIStudio& studio, bool chosen, std::function<void()> onTap, QWidget* parent)
        : TapArea(std::move(onTap), parent), chosen_(chosen), emphasis_(std::make_unique<ClockAnimation>(kWizardCardMs))
    {
        setObjectName(QStringLiteral("studioChoiceCard"));
        setProperty("studioId", studio.id);
        setProperty("text", studio.name);
        setProperty("chosen", chosen);
        // The emphasis starts at its end value, so a card rebuilt after a choice appears finished
        // at once.
        emphasis_->setValue(chosen ? 1 : 0);
        QPointer<QWidget> self(this);
        emphasis_->setOnTick([self] {
            if (self)
                self->update();
        });
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(spaceStep::kMd, spaceStep::kMd, spaceStep::kMd, spaceStep::kMd);
        column->setSpacing(spaceStep::kSm);
        auto* top = new QHBoxLayout;
        top->setSpacing(spaceStep::kSm);
        top->addWidget(new LetterAvatar(studio.name, kWizardAvatar, 12, this));
        top->addWidget(
            new GeneralText({.text = studio.name, .maxLines = 1, .overflow = GeneralText::Overflow::ellipsis},
                            kWizardStrongText, this),
            1);
        check_ = new QWidget(this);
        check_->setFixedSize(kWizardCircle, kWizardCircle);
        // The check is a plain widget without a class of its own; eventFilter() catches its paint
        // event and draws the circle.
        check_->installEventFilter(this);
        top->addWidget(check_, 0, Qt::AlignTop);
        column->addLayout(top);
        if (!studio.description.isEmpty())
            column->addWidget(new GeneralText(
                {.text = studio.description, .maxLines = 2, .overflow = GeneralText::Overflow::ellipsis},
                kWizardHintText, this));
        // The card has a fixed height, so the stretch pushes members and badges to its foot,
        // whether the description takes no line, one or two.
        column->addStretch();
        auto* bottom = new QHBoxLayout;
        bottom->setSpacing(spaceStep::kSm);
        if (!studio.members.empty()) {
            bottom->addWidget(new MemberAvatarStack(QList<AIStudioMember>(studio.members.begin(), studio.members.end()), 32, 1.0 / 3.0, this));
            bottom->addWidget(
                new GeneralText({.text = QStringLiteral("%1 成员").arg(studio.members.size())}, kWizardHintText, this));
        }
        bottom->addStretch();
        for (const StudioSystemCapability& capability : studio.systemCapabilityEnables) {
            // A capability gets a badge when it is switched on and its details are present; the
            // tooltip below reads those details.
            if (!capability.isEnabled || !capability.systemCapability)
                continue;
            // Web search has its own icon, and the other capability types share the language icon.
            const bool search = capability.systemCapability->type == SystemCapabilityType::webSearch;
            auto* badge = materialIcon(search ? material::kSearch : material::kLanguage, 16,
                                       StudioTaskPalette::of(parent).accent, this);
            badge->setObjectName(QStringLiteral("studioCapabilityBadge"));
            badge->setToolTip(QStringLiteral("已启用") + capability.systemCapability->displayName);
            bottom->addWidget(badge);
        }
        column->addLayout(bottom);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == check_ && event->type() == QEvent::Paint) {
            QPainter p(check_);
            p.setRenderHint(QPainter::Antialiasing);
            const StudioTaskPalette palette = StudioTaskPalette::of(this);
            const QRectF circle = QRectF(check_->rect()).adjusted(1, 1, -1, -1);
            if (chosen_) {
                p.setPen(Qt::NoPen);
                p.setBrush(palette.accent);
                p.drawEllipse(circle);
                p.setPen(QPen(palette.onAccent, 2));
                // The points of the tick are laid out for the 24 px box that check_ is fixed to;
                // they do not scale with kWizardCircle.
                p.drawPolyline(QPolygonF({QPointF(7, 12), QPointF(10.5, 15.5), QPointF(17, 9)}));
            } else {
                p.setPen(QPen(palette.cardBorder, 1.5));
                p.setBrush(Qt::NoBrush);
                p.drawEllipse(circle);
            }
            // Ends the paint event here, so the widget's own painting does not follow.
            return true;
        }
        return TapArea::eventFilter(watched, event);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const StudioTaskPalette palette = StudioTaskPalette::of(this);
        const double v = emphasis_->value();
        QColor tint = palette.accent;
        tint.setAlphaF(0.06 * v);
        QColor border = lerpColor(palette.cardBorder, palette.accent, 0.4 * v);
        // The inset of 2 px leaves room for the border, which grows from 1 to 2 px, and for the
        // shadow shifted down by 2.
        const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
        if (v > 0) {
            QColor shade = palette.cardShadow;
            shade.setAlphaF(shade.alphaF() * v);
            p.setPen(Qt::NoPen);
            p.setBrush(shade);
            p.drawRoundedRect(r.translated(0, 2), 12, 12);
        }
        // The order matters: the shadow lies under the opaque ground, and the translucent accent
        // tint goes over it. A tint painted first would be covered.
        p.setBrush(palette.cardBackground);
        p.setPen(QPen(border, 1 + v));
        p.drawRoundedRect(r, 12, 12);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawRoundedRect(r, 12, 12);
    }

private:
    bool chosen_;
    std::unique_ptr<ClockAnimation> emphasis_;
    QWidget* check_ = nullptr;
};

// Empties a layout and its nested layouts for a rebuild. It is often called from a tap on one of
// the widgets it removes: the tap changes the state and the state renders the header or the studio
// step again.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // Taking the widget out of the tree at once keeps findChildren() from returning it
            // beside its replacement.
            widget->setParent(nullptr);
            // Deletion waits for the event loop, because the tap handler of this very widget may
            // still be running further up the stack.
            widget->deleteLater();
        } else if (QLayout* inner = item->layout()) {
            // A nested layout is emptied before it is deleted. Its widgets belong to the
            // surrounding widget, so deleting the layout alone would leave them on screen.
            clearLayout(inner);
        }
        // For a nested layout the item is the layout itself, so this frees it as well; for a
        // spacer it is all there is to do.
        delete item;
    }
}

// One line of the summary. The label keeps its natural width and stays at the top, while the value
// takes the rest and ends in an ellipsis after `lines` lines.
QWidget* summaryRow(const QString& label, const QString& value, int lines, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* r = new QHBoxLayout(row);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(spaceStep::kSm);
    r->addWidget(new GeneralText({.text = label + QStringLiteral(":")}, kWizardSummaryLabelText, row), 0, Qt::AlignTop);
    r->addWidget(new GeneralText({.text = value, .maxLines = lines, .overflow = GeneralText::Overflow::ellipsis},
                                 kWizardSummaryValueText, row),
                 1);
    return row;
}

} // namespace

TaskCreationView::TaskCreationView(TaskCreationViewParams params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), slide_(std::make_unique<ClockAnimation>(kSlideMs)),
      fade_(std::make_unique<ClockAnimation>(kFadeMs)), pageMove_(std::make_unique<ClockAnimation>(kPageMs))
{
    setObjectName(QStringLiteral("taskCreationView"));
    // The state is read before any widget is built, since the fields, dropdowns and the model card
    // take their first values from it.
    state_ = params_.creation->state();
    qDebug().noquote() << QStringLiteral("TaskCreationView: Initial state - title: ") + state_.formData.title
            + QStringLiteral(", description: ") + state_.formData.description;

    panel_ = new WizardSheet(this);
    panel_->setObjectName(QStringLiteral("creationPanel"));
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(kWizardPadding, kWizardPadding, kWizardPadding, 0);
    column->setSpacing(kWizardGap);
    header_ = new QWidget(panel_);
    header_->setObjectName(QStringLiteral("CreationHeader"));
    column->addWidget(header_);
    pages_ = new QWidget(panel_);
    pages_->setObjectName(QStringLiteral("creationPages"));
    column->addWidget(pages_, 1);

    infoPage_ = new QWidget;
    infoPage_->setObjectName(QStringLiteral("TaskInfoStep"));
    buildInfoStep(infoPage_);
    QScrollArea* infoScroll = plainScrollArea(infoPage_);
    // The two scroll areas sit in pages_ without a layout, because placePages() moves them
    // sideways. For that it finds them by the object names set here.
    infoScroll->setParent(pages_);
    infoScroll->setObjectName(QStringLiteral("infoScroll"));
    studioPage_ = new QWidget;
    studioPage_->setObjectName(QStringLiteral("StudioChoiceStep"));
    auto* studioColumn = new QVBoxLayout(studioPage_);
    studioColumn->setContentsMargins(0, 0, spaceStep::kSm, kWizardPadding);
    studioContent_ = studioPage_;
    QScrollArea* studioScroll = plainScrollArea(studioPage_);
    studioScroll->setParent(pages_);
    studioScroll->setObjectName(QStringLiteral("studioScroll"));
    // With no layout in pages_, its resize events are the sign to place both steps again.
    pages_->installEventFilter(this);

    // Callbacks that may run late hold this guarded pointer, which turns null once the view is
    // gone.
    QPointer<TaskCreationView> self(this);
    const auto follow = [self] {
        if (self)
            self->placePanel();
    };
    // Slide and fade share one handler, as placePanel() reads both values.
    slide_->setOnTick(follow);
    fade_->setOnTick(follow);
    pageMove_->setOnTick([self] {
        if (self)
            self->placePages();
    });
    auto* effect = new QGraphicsOpacityEffect(panel_);
    effect->setOpacity(0);
    panel_->setGraphicsEffect(effect);
    slide_->forward();
    fade_->forward([self] {
        // Removing the effect also deletes it. From then on placePanel() finds none and skips the
        // opacity, and the panel is painted directly again.
        if (self)
            self->panel_->setGraphicsEffect(nullptr);
    });
    renderHeader();
    renderInfoStep();
    renderStudioStep();
    placePanel();
    // The view listens only after the first render, since adopt() uses the header, the fields and
    // the pages and needs them all in place.
    subscription_ = params_.creation->listen([self](const TaskCreationState& next) {
        if (self)
            self->adopt(next);
    });
    // Step 2 without studios loads them once the view has shown.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->state_.currentStep == 1)
                runDetached(self->loadStudios());
        },
        Qt::QueuedConnection);
}

TaskCreationView::~TaskCreationView()
{
    *alive_ = false;
    // The subscription ends before the cubit is closed, so a state emitted while it closes does
    // not reach a half-destroyed view. Coroutines still waiting see alive_ turned false.
    subscription_.cancel();
    // What the holder finishes later changes nothing.
    runDetached(params_.creation->close());
}

// Takes 85% of the window but at least 500 px, and never more than 90%. A window of 1000 gives
// 850, one of 580 gives 500 (85% would be 493), and one of 500 gives 450, where the upper limit
// beats the minimum.
int TaskCreationView::panelHeight(int windowHeight)
{
    const int most = int(windowHeight * 0.9);
    return std::min(most, std::max(kWizardMinHeight, int(windowHeight * 0.85)));
}

void TaskCreationView::buildInfoStep(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, spaceStep::kSm, kWizardPadding);
    column->setSpacing(kWizardGap);
    column->addWidget(buildBasicsCard(page));
    column->addWidget(buildExecutionCard(page));
    column->addStretch();
}

// "基本信息": the title, the description and the task type.
QWidget* TaskCreationView::buildBasicsCard(QWidget* page)
{
    QPointer<TaskCreationView> self(this);
    auto* basics = new WizardCard(QStringLiteral("基本信息"), page);
    basics->column()->addWidget(new GeneralText({.text = QStringLiteral("任务标题")}, kWizardFieldLabelText, basics));
    titleField_ = new AppTextField({.hint = QStringLiteral("请输入任务标题，简洁明确..."),
                                    .initialText = state_.formData.title,
                                    .maxLength = 255},
                                   basics);
    titleField_->setObjectName(QStringLiteral("taskTitleField"));
    basics->column()->addWidget(titleField_);
    // Starts empty; renderInfoStep() fills it from the field's text.
    titleError_ = new GeneralText({}, kWizardErrorText, basics);
    titleError_->setObjectName(QStringLiteral("taskTitleError"));
    basics->column()->addWidget(titleError_);
    basics->column()->addWidget(new GeneralText({.text = QStringLiteral("任务描述")}, kWizardFieldLabelText, basics));
    descriptionField_ = new AppTextField({.hint = QStringLiteral("详细描述任务内容、目标和要求..."),
                                          .initialText = state_.formData.description,
                                          .maxLength = 2000,
                                          .minLines = 6,
                                          .maxLines = 6},
                                         basics);
    descriptionField_->setObjectName(QStringLiteral("taskDescriptionField"));
    // Every change of a text, typed or set, reaches the form.
    const auto follow = [this](AppTextField* field, QString TaskCreationFormData::*member) {
        connect(field->controller(), &TextController::changed, this, [this, field, member] {
            // Stops the loop between field and form. When syncControllers() sets a text, adopt()
            // has already stored it in state_, so the change signal finds both equal and emits
            // nothing.
            if (field->text() == state_.formData.*member)
                return;
            TaskCreationFormData form = state_.formData;
            form.*member = field->text();
            // Both sync flags are off: the field already holds this text, and typing does not
            // change the page.
            updateCreationState(withForm(form), false, false);
        });
    };
    follow(titleField_, &TaskCreationFormData::title);
    follow(descriptionField_, &TaskCreationFormData::description);
    basics->column()->addWidget(descriptionField_);
    descriptionError_ = new GeneralText({}, kWizardErrorText, basics);
    descriptionError_->setObjectName(QStringLiteral("taskDescriptionError"));
    basics->column()->addWidget(descriptionError_);
    basics->column()->addWidget(new GeneralText({.text = QStringLiteral("任务类型")}, kWizardFieldLabelText, basics));
    typeChips_ = new QWidget(basics);
    auto* wrap = new WrapLayout(spaceStep::kSm, spaceStep::kSm, typeChips_);
    // The chips are made in the order of enumValues(), and renderInfoStep() relies on this order
    // to match a chip with its type.
    for (const TaskType type : enumValues<TaskType>())
        wrap->addWidget(new TypeChip(
            type,
            [self, type] {
                if (!self)
                    return;
                // The form is read at the moment of the tap, not when the chip was made, so edits
                // made in between are kept.
                TaskCreationFormData form = self->state_.formData;
                form.type = type;
                self->updateCreationState(self->withForm(form));
            },
            typeChips_));
    basics->column()->addWidget(typeChips_);
    return basics;
}

// "执行配置": priority, complexity and the model.
QWidget* TaskCreationView::buildExecutionCard(QWidget* page)
{
    QPointer<TaskCreationView> self(this);
    auto* execution = new WizardCard(QStringLiteral("执行配置"), page);
    auto* pair = new QHBoxLayout;
    pair->setSpacing(kWizardGap);
    // Puts a label over a field and takes the field over as a child, so the dropdowns below can be
    // created without a parent.
    const auto labelled = [execution](const QString& label, QWidget* field) {
        auto* box = new QWidget(execution);
        auto* c = new QVBoxLayout(box);
        c->setContentsMargins(0, 0, 0, 0);
        c->addWidget(new GeneralText({.text = label}, kWizardFieldLabelText, box));
        field->setParent(box);
        c->addWidget(field);
        return box;
    };
    // A dropdown over an enumeration whose choice goes into `field` of the form.
    const auto enumDropdown = [self]<class E>(E TaskCreationFormData::*field, QString (*label)(E), E current) {
        std::vector<DropdownOption<E>> options;
        for (const E value : enumValues<E>())
            options.push_back({value, enumName(value), label(value)});
        return new GeneralInputDropdown<E>({.options = options,
                                            .value = enumName(current),
                                            .onChanged = [self, field](std::optional<E> value) {
                                                // A cleared selection carries no value and leaves
                                                // the form as it was.
                                                if (!self || !value)
                                                    return;
                                                TaskCreationFormData form = self->state_.formData;
                                                form.*field = *value;
                                                self->updateCreationState(self->withForm(form));
                                            }});
    };
    auto* priority = enumDropdown(&TaskCreationFormData::priority, &taskPriorityLabel, state_.formData.priority);
    priority->setObjectName(QStringLiteral("priorityDropdown"));
    priorityBox_ = labelled(QStringLiteral("优先级"), priority);
    pair->addWidget(priorityBox_, 1);
    auto* complexity =
        enumDropdown(&TaskCreationFormData::complexity, &taskComplexityLabel, state_.formData.complexity);
    complexity->setObjectName(QStringLiteral("complexityDropdown"));
    complexityBox_ = labelled(QStringLiteral("复杂度"), complexity);
    pair->addWidget(complexityBox_, 1);
    execution->column()->addLayout(pair);
    execution->column()->addWidget(
        new GeneralText({.text = QStringLiteral("执行模型")}, kWizardFieldLabelText, execution));
    advancedCard_ = new AdvancedModelCard(
        state_.formData.useAdvancedModel,
        [self] {
            if (!self)
                return;
            TaskCreationFormData form = self->state_.formData;
            // Flips the value in the form rather than on the card, so the form stays the one
            // source and the card follows it.
            form.useAdvancedModel = !form.useAdvancedModel;
            self->updateCreationState(self->withForm(form));
        },
        execution);
    execution->column()->addWidget(advancedCard_);
    return execution;
}

// Copies the whole held state and swaps the form, so the step, the studios and the loading flags
// go back to the cubit unchanged.
TaskCreationState TaskCreationView::withForm(const TaskCreationFormData& form) const
{
    TaskCreationState next = state_;
    next.formData = form;
    return next;
}

// The way for the view's own changes. The two flags travel beside the state to adopt(), which the
// listener calls during emit(), and say whether the fields and the page have to follow the new
// state.
void TaskCreationView::updateCreationState(TaskCreationState state, bool syncTexts, bool syncPage)
{
    if (!*alive_)
        return;
    syncTexts_ = syncTexts;
    syncPage_ = syncPage;
    params_.creation->emit(std::move(state));
    // Cleared again even if adopt() did not run, so a state that the cubit emits later by itself
    // does not inherit them.
    syncTexts_ = false;
    syncPage_ = false;
}

void TaskCreationView::adopt(const TaskCreationState& next)
{
    // Taking the flags and clearing them in one step keeps a state emitted from inside this method
    // from using them a second time.
    const bool syncTexts = std::exchange(syncTexts_, false);
    const bool syncPage = std::exchange(syncPage_, false);
    // state_ is replaced before anything is synced or rendered, because the handlers and render
    // methods called below read the new values from it.
    const TaskCreationState old = std::exchange(state_, next);
    if (syncTexts
        && (old.formData.title != state_.formData.title || old.formData.description != state_.formData.description))
        syncControllers(state_);
    if (syncPage && old.currentStep != state_.currentStep)
        syncPageToState(state_);
    renderHeader();
    renderInfoStep();
    // Rebuilding the second step is the costly part, so it waits for a change in what it shows.
    // Typing counts, as the summary there repeats the title and description.
    if (old.studios != state_.studios || old.formData != state_.formData || old.isLoadingStudios != state_.isLoadingStudios
        || old.hasMoreStudios != state_.hasMoreStudios || old.isLoadingMoreStudios != state_.isLoadingMoreStudios)
        renderStudioStep();
}

void TaskCreationView::syncControllers(const TaskCreationState& state)
{
    // A field that already shows the text is left alone, so setting it again cannot disturb what
    // the user is typing.
    if (titleField_->text() != state.formData.title) {
        qDebug().noquote() << QStringLiteral("TaskCreationView: Syncing title controller");
        titleField_->controller()->setText(state.formData.title);
    }
    if (descriptionField_->text() != state.formData.description) {
        qDebug().noquote() << QStringLiteral("TaskCreationView: Syncing description controller");
        descriptionField_->controller()->setText(state.formData.description);
    }
}

// Brings the page to the state's step without a slide, the opposite direction of goToPage(), where
// the page moves first and the state follows.
void TaskCreationView::syncPageToState(const TaskCreationState& state)
{
    if (shownPage_ != state.currentStep) {
        qDebug().noquote() << QStringLiteral("TaskCreationView: Jumping to page %1").arg(state.currentStep);
        shownPage_ = state.currentStep;
        // With start and end equal, placePages() gives this page for any progress of the
        // animation.
        pageFrom_ = pageTo_ = shownPage_;
        pageMove_->setValue(1);
        placePages();
    }
    syncControllers(state);
    if (state.currentStep == 1 && params_.creation->needsStudios())
        runDetached(loadStudios());
}

// shownPage_ changes at once, the state's step when the slide is over. Until then the two differ,
// and nextStep() and previousStep() compare both so that a second tap does not start another
// slide.
void TaskCreationView::goToPage(int page)
{
    QPointer<TaskCreationView> self(this);
    pageFrom_ = shownPage_;
    pageTo_ = page;
    shownPage_ = page;
    pageMove_->setValue(0);
    pageMove_->forward([self, page] {
        if (!self)
            return;
        qDebug().noquote() << QStringLiteral("TaskCreationView: Page changed to %1").arg(page);
        // The page is already in place, so the state is sent without page sync, which would
        // otherwise jump to it again.
        if (page != self->state_.currentStep) {
            TaskCreationState next = self->state_;
            next.currentStep = page;
            // The header's buttons and step indicator change here, at the end of the slide,
            // because they are rendered from currentStep.
            self->updateCreationState(next, false, false);
        }
    });
    placePages();
}

// Checks the form, loads the studios if they are needed, and then slides to the second step. The
// load is awaited first, so the new page comes into view with its list.
QCoro::Task<> TaskCreationView::nextStep()
{
    qDebug().noquote() << QStringLiteral("TaskCreationView: nextStep - CurrentStep: %1").arg(state_.currentStep);
    if (state_.currentStep >= 1)
        co_return;
    if (!canGoNext(state_)) {
        const TaskCreationFormData& f = state_.formData;
        qDebug().noquote() << QStringLiteral("TaskCreationView: Validation failed - title: %1 (%2, valid: %3), "
                                             "description: %4 (%5, valid: %6)")
                                  .arg(f.title)
                                  .arg(f.title.trimmed().size())
                                  .arg(taskTitleError(f.title).isEmpty())
                                  .arg(f.description)
                                  .arg(f.description.trimmed().size())
                                  .arg(taskDescriptionError(f.description).isEmpty());
        co_return;
    }
    // These copies live in the coroutine, so they can still be read after the wait if the view has
    // been destroyed meanwhile.
    const std::shared_ptr<bool> alive = alive_;
    QPointer<TaskCreationView> self(this);
    // A failed load shows its own toast and returns normally, so by itself it does not hold back
    // the move to the second step.
    if (params_.creation->needsStudios())
        co_await loadStudios();
    if (!*alive || !self)
        co_return;
    // Everything is checked again, since the user may have edited the form during the wait. It
    // also covers two taps on the button: the first to resume sets shownPage_ to 1, and the second
    // then stops here.
    if (canGoNext(state_) && state_.currentStep == 0 && shownPage_ == 0)
        goToPage(1);
}

void TaskCreationView::previousStep()
{
    // Both have to be past the first page. During the slide back shownPage_ is already 0 while the
    // step is still 1, and another tap does nothing.
    if (state_.currentStep > 0 && shownPage_ > 0)
        goToPage(0);
}

QCoro::Task<> TaskCreationView::loadStudios(bool loadMore)
{
    const std::shared_ptr<bool> alive = alive_;
    QPointer<TaskCreationView> self(this);
    // Holding the cubit here keeps it alive until the load is done, even if the view and its
    // params are destroyed during the wait.
    const std::shared_ptr<TaskCreationCubit> creation = params_.creation;
    auto load = creation->loadStudios(loadMore);
    const std::optional<QString> failure = co_await std::move(load);
    // The result is a failure text, or nothing on success. The new list itself arrives through the
    // listener, so a success needs no work here.
    if (failure && *alive && self)
        showErrorToast(this, QStringLiteral("加载工作室列表失败: ") + *failure);
}

QCoro::Task<> TaskCreationView::createTask()
{
    const std::shared_ptr<bool> alive = alive_;
    QPointer<TaskCreationView> self(this);
    const std::shared_ptr<TaskCreationCubit> creation = params_.creation;
    auto create = creation->createTask();
    const std::optional<QString> failure = co_await std::move(create);
    // `this` is the toast's parent, so it must not be used before both checks have passed. A
    // success is not handled in this method.
    if (failure && *alive && self)
        showErrorToast(this, QStringLiteral("创建任务失败: ") + *failure);
}

// Builds the title row and the step indicator anew for each adopted state, which saves keeping
// buttons in step with currentStep and isCreating.
void TaskCreationView::renderHeader()
{
    // The layout is made on the first call and reused later, so the cast below can count on a
    // QVBoxLayout.
    if (!header_->layout()) {
        auto* column = new QVBoxLayout(header_);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(spaceStep::kMd);
    }
    auto* column = static_cast<QVBoxLayout*>(header_->layout());
    clearLayout(column);
    QPointer<TaskCreationView> self(this);
    auto* top = new QHBoxLayout;
    top->setSpacing(spaceStep::kSm);
    auto* icon = materialIcon(material::kAddBusiness, 22, StudioTaskPalette::of(this).accent, header_);
    top->addWidget(icon);
    top->addWidget(new GeneralText({.text = QStringLiteral("创建新任务")}, kWizardTitleText, header_));
    top->addStretch();
    const bool loading = state_.isCreating;
    const bool next = canGoNext(state_);
    // Makes a button at the end of the top row and returns it, so the create button can be set
    // busy afterwards.
    const auto button = [this, top](const QString& label, bool filled, std::function<void()> onTap, bool enabled) {
        auto* b = new WizardButton(label, filled, std::move(onTap), header_);
        b->setEnabledState(enabled);
        top->addWidget(b);
        return b;
    };
    button(QStringLiteral("取消"), false,
           [self] {
               if (self && self->params_.onCancel) {
                   // The callback is copied first because cancelling may destroy this view, and
                   // params_ with it, while the function is still running.
                   const auto cancel = self->params_.onCancel;
                   cancel();
               }
           },
           true);
    // The first step offers "下一步", which needs a valid form. The second offers the way back and
    // "创建任务".
    if (state_.currentStep == 0) {
        button(QStringLiteral("下一步"), true,
               [self] {
                   if (!self)
                       return;
                   qDebug().noquote() << QStringLiteral("CreationHeader: Next button pressed - CanGoNext: %1, CurrentStep: %2, IsLoading: %3")
                                             .arg(canGoNext(self->state_))
                                             .arg(self->state_.currentStep)
                                             .arg(self->state_.isCreating);
                   runDetached(self->nextStep());
               },
               next && !loading);
    } else {
        button(QStringLiteral("上一步"), false,
               [self] {
                   if (self)
                       self->previousStep();
               },
               true);
        auto* create = button(QStringLiteral("创建任务"), true,
                              [self] {
                                  if (self)
                                      runDetached(self->createTask());
                              },
                              !loading);
        create->setBusy(loading);
    }
    column->addLayout(top);
    auto* steps = new WizardSteps(header_);
    steps->setStep(state_.currentStep);
    column->addWidget(steps);
    // Children added to a visible parent start out hidden, so they are shown here at once. The
    // search stops at direct children: going deeper would also show the ring that an idle button
    // keeps hidden.
    for (QWidget* w : header_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->parent() == header_)
            w->show();
}

// Updates the first step in place. Rebuilding it as the header is rebuilt would take the focus and
// the cursor from the field being typed in.
void TaskCreationView::renderInfoStep()
{
    // The errors are worked out from what the fields show, not from the form in the state.
    titleError_->setText(taskTitleError(titleField_->text()));
    descriptionError_->setText(taskDescriptionError(descriptionField_->text()));
    const auto types = enumValues<TaskType>();
    const auto chips = typeChips_->findChildren<TapArea*>(QStringLiteral("taskTypeChip"));
    // Chip and type are paired by index, as both follow enumValues(). The double bound keeps the
    // loop inside the shorter of the two lists.
    for (qsizetype i = 0; i < chips.size() && i < qsizetype(types.size()); ++i)
        static_cast<TypeChip*>(chips[i])->setChosen(types[std::size_t(i)] == state_.formData.type);
    static_cast<AdvancedModelCard*>(advancedCard_)->setOn(state_.formData.useAdvancedModel);
}

// Replaces the whole second step. The first card shows one of three things, tested in this order:
// the ring while the list loads, a hint when there is no studio, or the grid of choices.
void TaskCreationView::renderStudioStep()
{
    auto* column = static_cast<QVBoxLayout*>(studioPage_->layout());
    clearLayout(column);
    column->setSpacing(kWizardGap);
    const StudioTaskPalette palette = StudioTaskPalette::of(this);

    auto* choose = new WizardCard(QStringLiteral("选择目标工作室"), studioPage_);
    choose->column()->addWidget(
        new GeneralText({.text = QStringLiteral("选择一个工作室来执行这个任务")}, kWizardHintText, choose));
    // Loading comes first, so a reload hides the old list, and an empty list is not reported as
    // having no studios before the answer is in.
    if (state_.isLoadingStudios) {
        auto* ring = new LoadingSpinner(kWizardSpinner, palette.accent, 2.0, choose);
        ring->setObjectName(QStringLiteral("studioLoadingRing"));
        choose->column()->addWidget(ring, 0, Qt::AlignHCenter);
    } else if (state_.studios.isEmpty()) {
        auto* icon = materialIcon(material::kBusiness, kWizardEmptyIcon, palette.secondaryText, choose);
        choose->column()->addWidget(icon, 0, Qt::AlignHCenter);
        choose->column()->addWidget(
            new GeneralText({.text = QStringLiteral("暂无可用的工作室")}, kWizardStrongText, choose), 0,
            Qt::AlignHCenter);
        choose->column()->addWidget(
            new GeneralText({.text = QStringLiteral("请先创建一个工作室")}, kWizardHintText, choose), 0,
            Qt::AlignHCenter);
    } else {
        addStudioChoices(choose->column(), choose);
    }
    column->addWidget(choose);
    column->addWidget(buildSummaryCard());
    column->addStretch();
    // As in the header, widgets added to a page already on screen have to be shown. Showing the
    // two cards brings their children along.
    for (int i = 0; i < column->count(); ++i)
        if (QWidget* w = column->itemAt(i)->widget())
            w->show();
}

// The studios to choose from, in a grid of the window's columns, and under it
// the footer: the spinner, "加载更多工作室" or the end of the list.
void TaskCreationView::addStudioChoices(QVBoxLayout* column, QWidget* choose)
{
    QPointer<TaskCreationView> self(this);
    const StudioTaskPalette palette = StudioTaskPalette::of(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(kWizardStudioGap);
    grid->setVerticalSpacing(kWizardStudioGap);
    const int columns = studioGridColumns(window()->width());
    const int available =
        std::max(kWizardStudiosLeastWidth,
                 (pages_->width() > 0 ? pages_->width() : kWizardPagesFallbackWidth) - 2 * kWizardGap - spaceStep::kSm);
    // The gaps between the columns come off first. With 932 px and 3 columns that is (932 - 32) /
    // 3 = 300, and the height becomes 300 / 1.4, cut to 214.
    const int cardWidth = (available - (columns - 1) * kWizardStudioGap) / columns;
    const int cardHeight = int(cardWidth / kWizardStudioCardRatio);
    for (qsizetype i = 0; i < state_.studios.size(); ++i) {
        const AIStudio& studio = state_.studios[i];
        auto* card = new StudioChoiceCard(
            studio, state_.formData.selectedStudioId == studio.id,
            [self, id = studio.id] {
                if (!self)
                    return;
                qDebug().noquote() << QStringLiteral("TaskCreationView: Studio selected: ") + id;
                TaskCreationFormData form = self->state_.formData;
                form.selectedStudioId = id;
                self->updateCreationState(self->withForm(form));
            },
            choose);
        // Narrow cards would get too flat for their content: a width of 150 gives 107, which is
        // raised to 120.
        card->setFixedHeight(std::max(kWizardStudioCardLeast, cardHeight));
        // Fills row by row: with 3 columns the sixth studio (i = 5) lands in row 1, column 2.
        grid->addWidget(card, int(i / columns), int(i % columns));
    }
    // Equal stretch on all columns, empty ones included, so a single studio keeps one column's
    // width and does not fill the row.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    column->addLayout(grid);
    // StudioListFooter.
    auto* footer = new QWidget(choose);
    footer->setObjectName(QStringLiteral("StudioListFooter"));
    auto* f = new QVBoxLayout(footer);
    f->setContentsMargins(0, spaceStep::k2xl, 0, 0);
    // Tested before hasMoreStudios, so during a load the ring takes the button's place and the
    // next page cannot be asked for twice.
    if (state_.isLoadingMoreStudios) {
        auto* ring = new LoadingSpinner(kWizardSpinner, palette.accent, 2.0, footer);
        ring->setObjectName(QStringLiteral("studioLoadingMoreRing"));
        f->addWidget(ring, 0, Qt::AlignHCenter);
    } else if (state_.hasMoreStudios) {
        f->addWidget(new WizardButton(
                         QStringLiteral("加载更多工作室"), true,
                         [self] {
                             if (self)
                                 runDetached(self->loadStudios(true));
                         },
                         footer),
                     0, Qt::AlignHCenter);
    } else {
        // Reached when nothing is loading and no further page exists.
        f->addWidget(new GeneralText({.text = QStringLiteral("已加载全部工作室")}, kWizardHintText, footer), 0,
                     Qt::AlignHCenter);
    }
    column->addWidget(footer);
}

// "任务配置确认": what the task will be created with.
QWidget* TaskCreationView::buildSummaryCard()
{
    const TaskCreationFormData& form = state_.formData;
    auto* summary = new WizardCard(QStringLiteral("任务配置确认"), studioPage_);
    summary->column()->addWidget(summaryRow(QStringLiteral("标题"), form.title, 1, summary));
    summary->column()->addWidget(summaryRow(QStringLiteral("详情"), form.description, 5, summary));
    auto* chips = new QWidget(summary);
    auto* wrap = new WrapLayout(spaceStep::kSm, spaceStep::kSm, chips);
    // Chip colours are looked up by the number of the enum value, so the order of these
    // enumerations and of the palette's roles belong together.
    wrap->addWidget(taskTintedChip(QStringLiteral("优先级：") + taskPriorityLabel(form.priority),
                                   studioTaskRole::priority(int(form.priority)), QStringLiteral("summaryChip"), chips));
    wrap->addWidget(taskTintedChip(QStringLiteral("复杂度：") + taskComplexityLabel(form.complexity),
                                   studioTaskRole::complexity(int(form.complexity)), QStringLiteral("summaryChip"),
                                   chips));
    wrap->addWidget(taskTintedChip(taskTypeLabel(form.type), studioTaskRole::taskType(int(form.type)),
                                   QStringLiteral("summaryChip"), chips));
    // Exactly one of the two model chips appears, so the standard model is named too and not left
    // to be inferred.
    wrap->addWidget(form.useAdvancedModel ? taskTintedChip(QStringLiteral("高级模型"), studioTaskRole::advancedModel,
                                                           QStringLiteral("summaryChip"), chips)
                                          : taskTintedChip(QStringLiteral("标准模型"), studioTaskRole::standardModel,
                                                           QStringLiteral("summaryChip"), chips));
    summary->column()->addWidget(chips);
    // The row for the studio appears once one is chosen and found in the loaded list. An id that
    // is not in the list adds no row.
    if (form.selectedStudioId)
        for (const AIStudio& studio : std::as_const(state_.studios))
            if (studio.id == *form.selectedStudioId) {
                summary->column()->addWidget(summaryRow(QStringLiteral("执行工作室"), studio.name, 1, summary));
                break;
            }
    return summary;
}

QString TaskCreationView::titleError() const
{
    return titleError_->text();
}

QString TaskCreationView::descriptionError() const
{
    return descriptionError_->text();
}

QWidget* TaskCreationView::headerButton(const QString& label) const
{
    // The buttons are rebuilt with each state, so they are looked up by label on every call; a
    // pointer kept from an earlier call may be stale. Returns null when the current step has no
    // such button.
    for (QWidget* w : header_->findChildren<QWidget*>(QStringLiteral("wizardButton")))
        if (w->property("text").toString() == label && w->parentWidget() == header_)
            return w;
    return nullptr;
}

// Collects the visible texts of the second step, followed by the button labels. These come
// separately because a button paints its label and has no GeneralText for it.
QStringList TaskCreationView::studioStepTexts() const
{
    QStringList texts;
    for (GeneralText* text : studioPage_->findChildren<GeneralText*>())
        if (text->parentWidget() && !text->isHidden())
            texts << text->text();
    for (QWidget* w : studioPage_->findChildren<QWidget*>(QStringLiteral("wizardButton")))
        texts << w->property("text").toString();
    return texts;
}

bool TaskCreationView::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only watched, not consumed, so pages_ still handles its own resize.
    if (watched == pages_ && event->type() == QEvent::Resize)
        placePages();
    return QWidget::eventFilter(watched, event);
}

void TaskCreationView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placePanel();
}

void TaskCreationView::placePanel()
{
    // Starts fast and slows down towards the end; built once and shared by all calls.
    static const QEasingCurve slide = wizardCurve(0.215, 0.61, 0.355, 1.0);
    // The wanted height comes from the window, but the view itself may be lower, and the panel
    // must not be taller than the view.
    const int height = std::min(this->height(), panelHeight(window()->height()));
    // The panel starts a full height below its place and rises to it. With 850 px and an eased
    // value of 0.5 it is still 425 px too low.
    const int offset = int((1.0 - slide.valueForProgress(slide_->value())) * height);
    panel_->setGeometry(0, this->height() - height + offset, width(), height);
    // The effect exists during the opening fade only; afterwards the cast gives null and the panel
    // stays opaque.
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(panel_->graphicsEffect()))
        effect->setOpacity(fade_->value());
    // Needed here too, as moving the panel without changing its size sends pages_ no resize event.
    placePages();
}

void TaskCreationView::placePages()
{
    static const QEasingCurve move = wizardCurve(0.645, 0.045, 0.355, 1.0);
    // A position in pages, 0 for the first step and 1 for the second. Going back, pageTo_ is the
    // smaller one and the same formula runs from 1 down to 0.
    const double at = pageFrom_ + (pageTo_ - pageFrom_) * move.valueForProgress(pageMove_->value());
    const int w = pages_->width();
    const int h = pages_->height();
    if (auto* info = pages_->findChild<QWidget*>(QStringLiteral("infoScroll"), Qt::FindDirectChildrenOnly))
        info->setGeometry(int(-at * w), 0, w, h);
    if (auto* studio = pages_->findChild<QWidget*>(QStringLiteral("studioScroll"), Qt::FindDirectChildrenOnly))
        studio->setGeometry(int((1 - at) * w), 0, w, h);
}

} // namespace mofan
