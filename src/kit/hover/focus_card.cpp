/*
 * A TapArea that mirrors the focus of its FocusNode into hasFocus_, which drives both the drop
 * shadow and the focus parts of paintEvent(). Focus changes go through setCardFocus(), so the
 * effect and the flag stay in step. Mouse taps are left to the base class, while keyPressEvent()
 * turns the activating keys into a tap() of its own.
 */
#include "kit/hover/focus_card.h"

#include "kit/focus/focus_node.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace mofan {

namespace {
constexpr double kBorderWidth = 1.5;
constexpr double kRingWidth = 1.8;
constexpr int kFocusShadowBlur = 8;
} // namespace

// The base class is built first and gets a copy of onTap; params is moved into params_ only after
// that.
FocusCard::FocusCard(Params params, QWidget* parent) : TapArea(params.onTap, parent), params_(std::move(params))
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(params_.minWidth, params_.minHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (params_.child) {
        layout->addWidget(params_.child, 0, Qt::AlignCenter);
        // Presses on the child go to the card, so the whole surface taps as one.
        params_.child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    focusNode_ = new FocusNode(this);
    focusNode_->attach(this);
    connect(focusNode_, &FocusNode::focusChanged, this, [this](bool) { setCardFocus(focusNode_->hasFocus()); });
}

// QWidget's destructor takes the focus away after this one: the card must not
// hear of it then.
FocusCard::~FocusCard()
{
    disconnect(focusNode_, nullptr, this, nullptr);
}

void FocusCard::setCardColors(const QColor& background, const QColor& hover, const QColor& border)
{
    params_.backgroundColor = background;
    params_.hoverColor = hover;
    params_.borderColor = border;
    update();
}

void FocusCard::setCardFocus(bool focus)
{
    if (focus == hasFocus_)
        return;
    hasFocus_ = focus;
    if (focus) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(themeOf(this).colorScheme().shadow);
        shadow->setBlurRadius(kFocusShadowBlur);
        shadow->setOffset(0, 0);
        setGraphicsEffect(shadow);
    } else {
        // Qt deletes the effect it drops, so each gain of focus makes a new one.
        setGraphicsEffect(nullptr);
    }
    update();
}

void FocusCard::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        tap();
        return;
    }
    TapArea::keyPressEvent(event);
}

void FocusCard::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    const double r = params_.borderRadius;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, r, r);
    // The fills are stacked in this order, so the focus overlay lies over the hover colour and
    // that over the background.
    if (params_.backgroundColor.isValid())
        p.fillPath(shape, params_.backgroundColor);
    if (isHovered() && params_.hoverColor.isValid())
        p.fillPath(shape, params_.hoverColor);
    if (hasFocus_)
        p.fillPath(shape, theme.fixedColors.focusOverlay);
    if (params_.borderColor.isValid() && params_.borderColor.alpha() > 0) {
        // A pen is centred on its path, so the path moves inwards by half the pen to stay within
        // the widget: 0.75 px for the border, 0.9 px for the ring. The ring comes last and covers
        // the thinner border.
        const double half = kBorderWidth / 2;
        p.setPen(QPen(params_.borderColor, kBorderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(half, half, -half, -half), r, r);
    }
    if (hasFocus_) {
        const double half = kRingWidth / 2;
        p.setPen(QPen(theme.colorScheme().outline, kRingWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(half, half, -half, -half), r, r);
    }
}

} // namespace mofan
