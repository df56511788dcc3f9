/*
 * The state lives in on_, apart from the checked state of QAbstractButton. A click flips on_ first
 * and then calls onChanged_, so the callback may call setOn() to put the old state back; setOn()
 * reports nothing, so this cannot loop. Painting derives the look from on_ and the theme in force
 * at that moment.
 */
#include "kit/forms/toggle_switch.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr int kKnobInset = 2;

} // namespace

ToggleSwitch::ToggleSwitch(bool on, std::function<void(bool)> onChanged, QWidget* parent)
    : QAbstractButton(parent), on_(on), onChanged_(std::move(onChanged))
{
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        on_ = !on_;
        update();
        if (onChanged_)
            onChanged_(on_);
    });
}

void ToggleSwitch::setOn(bool on)
{
    if (on_ == on)
        return;
    on_ = on;
    update();
}

void ToggleSwitch::setOnColor(const QColor& color)
{
    onColor_ = color;
    update();
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect());
    QPainterPath path;
    path.addRoundedRect(track, track.height() / 2, track.height() / 2);
    const QColor onColor = onColor_.isValid() ? onColor_ : theme.colorScheme().primary;
    p.fillPath(path, on_ ? onColor : theme.appColors.toggleButtonBGColor);
    // The knob is the height less the inset on both sides: 20 - 2 * 2 = 16. QRectF::right() is the
    // true edge, so x is 36 - 2 - 16 = 18 while on and 2 while off.
    const double knob = track.height() - 2 * kKnobInset;
    const double x = on_ ? track.right() - kKnobInset - knob : track.left() + kKnobInset;
    p.setPen(Qt::NoPen);
    p.setBrush(theme.fixedColors.onFilledButton);
    p.drawEllipse(QRectF(x, track.top() + kKnobInset, knob, knob));
}

} // namespace mofan
