/*
 * Shows the current speed mode and flips it on a tap. The constructor, a tap and a palette change
 * all go through display(), which sets the flag and brings icons, label, accessible name and
 * colours in line with it. Changing the flag elsewhere would leave the chip showing the old mode.
 */
#include "instant_creation/topic_assistant/views/topic_speed_chip.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/painters/paint_tinted_chip.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

namespace {

constexpr int kSpeedChipIconSize = 16;
constexpr int kSpeedChipCompactIconSize = 14;
constexpr int kSpeedChipSwitchSize = 12;
constexpr int kSpeedChipPaddingX = spaceStep::kSm;
constexpr int kSpeedChipPaddingY = spaceStep::kXs;
constexpr int kSpeedChipGap = spaceStep::kXs;

} // namespace

TopicSpeedChip::TopicSpeedChip(bool deep, bool compact, std::function<void(bool)> onChanged, QWidget* parent)
    : TapArea({}, parent), deep_(deep), compact_(compact), onChanged_(std::move(onChanged))
{
    setObjectName(QStringLiteral("topicSpeedChip"));
    const int iconSize = compact_ ? kSpeedChipCompactIconSize : kSpeedChipIconSize;
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kSpeedChipPaddingX, kSpeedChipPaddingY, kSpeedChipPaddingX, kSpeedChipPaddingY);
    row->setSpacing(kSpeedChipGap);
    // Both icons stay in the row for good and display() hides one of them. A hidden widget takes
    // no room in the layout, so the chip is spaced as if it had one mode icon.
    fastIcon_ = materialIcon(material::kBolt, iconSize, {}, this);
    deepIcon_ = materialIcon(material::kPsychology, iconSize, {}, this);
    row->addWidget(fastIcon_);
    row->addWidget(deepIcon_);
    label_ = new GeneralText(GeneralText::Params{.fontSize = double(compact_ ? typeStep::kCaption : typeStep::kBodySmall),
                                                 .fontWeight = QFont::DemiBold},
                             this);
    row->addWidget(label_, 0, Qt::AlignVCenter);
    switch_ = materialIcon(material::kSwapHoriz, kSpeedChipSwitchSize, {}, this);
    row->addWidget(switch_);
    // Must come last: it uses the icons and the label made above, and gives the label its first
    // text.
    display(deep_);
}

QString TopicSpeedChip::label() const
{
    return deep_ ? kDeepLabel : kFastLabel;
}

void TopicSpeedChip::display(bool deep)
{
    deep_ = deep;
    const QColor accent = themeOf(this).colors.primary;
    fastIcon_->setVisible(!deep_);
    deepIcon_->setVisible(deep_);
    fastIcon_->setColor(accent);
    deepIcon_->setColor(accent);
    switch_->setColor(accent);
    label_->setText(label());
    label_->setColor(accent);
    setAccessibleName(label());
    update();
}

void TopicSpeedChip::tap()
{
    display(!deep_);
    // Calls a local copy, which stays alive even if the callback destroys this chip. Nothing
    // touches the chip after the call.
    if (auto onChanged = onChanged_)
        onChanged(deep_);
}

void TopicSpeedChip::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    // The accent colour is stored in the icons and the label, so a new palette needs it set again.
    // The mode stays and onChanged_ is not called.
    if (event->type() == QEvent::PaletteChange)
        display(deep_);
}

void TopicSpeedChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side, which keeps a one-pixel outline along the box inside the
    // widget. A height of 24 gives a box of 23 and a radius of 11.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double opacity = isHovered() ? 2 * kTintedChipOpacity : kTintedChipOpacity;
    paintTintedChip(painter, box, themeOf(this).colors.primary, box.height() / 2, opacity);
}

} // namespace mofan
