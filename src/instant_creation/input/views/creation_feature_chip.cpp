/*
 * Builds a switch chip from an icon, a label and an optional badge, and keeps their look in step
 * with two independent conditions. Whether the feature is on sets the colours and weight through
 * restyle(), and whether an action exists sets opacity, cursor and hover through setAction(). The
 * chip paints only its background; the child widgets draw the rest.
 */
#include "instant_creation/input/views/creation_feature_chip.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"
#include "kit/theme/with_opacity.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

namespace {

constexpr int kFeatureChipHeight = 32;
constexpr int kFeatureChipPaddingX = spaceStep::kMd;
constexpr int kFeatureChipIconSize = 16;
constexpr int kFeatureChipGap = spaceStep::kXsPlus + 1;
constexpr double kFeatureChipRadius = 16;
constexpr double kFeatureChipBorder = 1;
constexpr int kFeatureBadgeHeight = 16;
constexpr int kFeatureBadgePaddingX = spaceStep::kXsPlus;

// The small count or mode after a chip's label, white on the primary colour.
class FeatureChipBadge : public GeneralText {
public:
    FeatureChipBadge(QWidget* parent)
        : GeneralText(GeneralText::Params{.fontSize = double(typeStep::kMicro),
                                          .fontWeight = QFont::DemiBold,
                                          .textAlign = Qt::AlignCenter,
                                          .colorOf = [](const AppTheme& theme) { return theme.colors.onPrimary; }},
                      parent)
    {
        setObjectName(QStringLiteral("featureChipBadge"));
        setFixedHeight(kFeatureBadgeHeight);
    }

    QSize sizeHint() const override
    {
        const QSize text = GeneralText::sizeHint();
        // Widens the text's own width by the padding on both sides, so the label stays clear of
        // the rounded ends. The height repeats the fixed height set in the constructor.
        return {text.width() + 2 * kFeatureBadgePaddingX, kFeatureBadgeHeight};
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before the base class paints the text, since a
            // widget can have only one active painter at a time.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(themeOf(this).colors.primary);
            // Half the height as radius gives fully round ends: 8 for a badge 16 high.
            painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        }
        GeneralText::paintEvent(event);
    }
};

} // namespace

// The base class gets an empty callback because tap() is overridden to run action_. The order
// matters: setAction() needs fade_, and restyle() needs the icon and the label, so both calls come
// last.
CreationFeatureChip::CreationFeatureChip(int materialIconCode, const QString& label, QWidget* parent)
    : TapArea({}, parent), label_(label)
{
    setAccessibleName(label);
    setFixedHeight(kFeatureChipHeight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kFeatureChipPaddingX, 0, kFeatureChipPaddingX, 0);
    row->setSpacing(kFeatureChipGap);
    icon_ = materialIcon(materialIconCode, kFeatureChipIconSize, {}, this);
    row->addWidget(icon_);
    text_ = new GeneralText(GeneralText::Params{.text = label, .fontSize = double(typeStep::kBodySmall)}, this);
    row->addWidget(text_, 0, Qt::AlignVCenter);
    badgeText_ = new FeatureChipBadge(this);
    badgeText_->hide();
    row->addWidget(badgeText_, 0, Qt::AlignVCenter);
    // The effect covers the chip together with its children, so one opacity fades background,
    // icon, label and badge alike.
    fade_ = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(fade_);
    setAction({});
    restyle();
}

void CreationFeatureChip::setOn(bool on)
{
    if (on_ == on)
        return;
    on_ = on;
    restyle();
}

void CreationFeatureChip::setBadge(const QString& badge)
{
    badge_ = badge;
    badgeText_->setText(badge);
    // A hidden badge takes no room in the row, so an empty text also removes its gap and the chip
    // shrinks.
    badgeText_->setVisible(!badge.isEmpty());
    badgeText_->updateGeometry();
}

// Passing an empty function switches the chip off: half opacity, arrow cursor and no hover fill.
// Opacity and cursor are set here together with action_, so they cannot disagree with it.
void CreationFeatureChip::setAction(std::function<void()> action)
{
    action_ = std::move(action);
    fade_->setOpacity(action_ ? 1.0 : kInactiveOpacity);
    setCursor(action_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

double CreationFeatureChip::opacity() const
{
    return fade_->opacity();
}

void CreationFeatureChip::tap()
{
    // Runs a copy, so an action that calls setAction() on this same chip does not destroy the
    // function while it is executing.
    if (auto action = action_)
        action();
}

// Hands the colours to the icon and the label, which keep them, so it must run again whenever on_
// or the theme changes. The final update() repaints the background, whose colours are looked up at
// paint time.
void CreationFeatureChip::restyle()
{
    const AppTheme& theme = themeOf(this);
    const QColor color = on_ ? theme.colors.primary : theme.colors.text;
    icon_->setColor(color);
    text_->setColor(color);
    text_->setFontWeight(on_ ? QFont::DemiBold : QFont::Normal);
    update();
}

void CreationFeatureChip::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    // Without this, a palette change would leave the icon and the label in the colours of the
    // earlier theme.
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

void CreationFeatureChip::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (on_) {
        paintTintedChip(painter, box, theme.colors.primary, kFeatureChipRadius, kTintedChipOpacity,
                        kFeatureChipBorder);
        return;
    }
    // The hover fill needs an action as well, so a chip that ignores taps does not react to the
    // pointer. A chip that is on has already returned above and shows no hover.
    const bool hovered = isHovered() && action_;
    painter.setPen(QPen(theme.colors.shader5, kFeatureChipBorder));
    painter.setBrush(hovered ? theme.colors.hoverBG3 : theme.colors.surface);
    painter.drawRoundedRect(box, kFeatureChipRadius, kFeatureChipRadius);
}

} // namespace mofan
